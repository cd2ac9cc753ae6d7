#!/usr/bin/env python3
"""The real window read by the real Orca, keyboard only, as a blind player uses it: each step
presses keys of the X server (xdotool) and waits for what Orca says, read from Orca's debug log (its
"SPEECH OUTPUT" lines, with Orca's own timestamps), and the test asserts the words: the value, not
just that something was said.

Run by run_orca_test.sh, which gives it an X display and a private D-Bus session bus. Everything
else is started here in a folder of its own and ended on every way out: speech-dispatcher with
espeak-ng played through libao's null driver (without a sound device of some kind Orca and
speech-dispatcher hang on the second utterance; through ALSA's null device speech-dispatcher now and
then crashed in its ALSA writes when several tests ran at once), a window manager, the program on the shipped
configuration with one recipe of six reagents added, and Orca with settings of its own, under a
Russian locale built with localedef into the folder (nothing is added to the system, and GSettings
keeps Orca's settings in memory). Orca's own start-up script refuses to run beside another Orca of
the same user, and writes its log through a buffer that holds the last lines back; Orca is started
here through its own modules instead, with a log written line by line, and sees no Orca of the
machine's session, whose buses it does not use.

Every wait is for a condition, with a deadline far beyond need. Arguments: the program, the shipped
configuration, and the file to write the transcript (keys and what Orca said) to."""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

STARTED = time.monotonic()
DEADLINE_SECONDS = int(os.environ.get('QF_ORCA_DEADLINE', '60'))
# How long each piece of work lasts in the steps of a slow machine (the program's QF_WORK_LASTS_MS):
# long enough for the dialog to say its progress more than once at the pace it keeps.
SLOW_WORK_MS = 8000
# What the progress dialog tells a reader as the work runs: the percentage its bar shows.
TOLD_PROGRESS = re.compile(r"уведомление (\d+) %")

SIX_REAGENTS_RECIPE = "Name: Венец бури; ServerType: Классика; TargetItem: Венец бури +1; UpgradeCost: 10\n"
SIX_REAGENTS_ROWS = (
    "\nRecipeName: Венец бури; RegName: Лунный камень; CraftPrcnt: 7; UpgradeCost: 10\n"
    "RegName: Пыль звёздного клёна; CraftPrcnt: 6,5; UpgradeCost: 10\n"
    "RegName: Сок огнецвета; CraftPrcnt: 6; UpgradeCost: 10\n"
    "RegName: Чешуя речного змея; CraftPrcnt: 5,5; UpgradeCost: 9\n"
    "RegName: Янтарная смола; CraftPrcnt: 5; UpgradeCost: 9\n"
    "RegName: Перо грозовой совы; CraftPrcnt: 4,5; UpgradeCost: 8\n"
)

SPEECH_DISPATCHER_CONF = """LogLevel 2
DefaultVolume 100
SymbolsPreproc "char"
SymbolsPreprocFile "gender-neutral.dic"
SymbolsPreprocFile "font-variants.dic"
SymbolsPreprocFile "symbols.dic"
SymbolsPreprocFile "emojis.dic"
SymbolsPreprocFile "orca.dic"
SymbolsPreprocFile "orca-chars.dic"
DefaultLanguage "ru"
AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
"""

# Orca as its start-up script runs it, less the check for other Orcas of the user, with the debug
# log written line by line.
ORCA_LAUNCHER = """import sys
log, prefs = sys.argv[1], sys.argv[2]
sys.argv = ["orca"]
from orca import debug
debug.debugLevel = debug.LEVEL_ALL
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(log, "w", buffering=1, encoding="utf-8")
from orca import orca
manager = orca.getSettingsManager()
manager.activate(prefs, {})
sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())
"""

SPEECH_LINE = re.compile(r"^(\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT: '(.*)$")
# Orca indents the lines that follow the first of a message written with its timestamp.
CONTINUATION = " " * 18


class Speech:
    """What Orca has said so far, in order, as (timestamp, text)."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.pending = ""
        self.said = []
        self.last_line_was_speech = False

    def read(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as log:
                log.seek(self.offset)
                chunk = log.read()
                self.offset = log.tell()
        except FileNotFoundError:
            return
        self.pending += chunk
        *lines, self.pending = self.pending.split("\n")
        for line in lines:
            match = SPEECH_LINE.match(line)
            if match:
                text = match.group(2)
                # Orca writes the voice after the closing quote.
                self.said.append((match.group(1), text))
                self.last_line_was_speech = True
            elif self.last_line_was_speech and line.startswith(CONTINUATION) and self.said:
                stamp, text = self.said[-1]
                self.said[-1] = (stamp, text + " " + line.strip())
            else:
                self.last_line_was_speech = False


def clean(text):
    """An utterance as logged, less the closing quote and the voice Orca writes after it."""
    for end in ("'{", "' {", "' voice="):
        at = text.rfind(end)
        if at >= 0:
            return text[:at]
    return text.rstrip("'")


class Session:
    def __init__(self, folder, transcript):
        self.folder = folder
        self.processes = []
        self.speech = Speech(os.path.join(folder, "orca.log"))
        self.transcript = transcript
        self.lines = []

    def start(self, name, command, env=None):
        out = open(os.path.join(self.folder, name + ".out"), "w")
        process = subprocess.Popen(command, env=env, stdout=out, stderr=subprocess.STDOUT,
                                   stdin=subprocess.DEVNULL, start_new_session=True)
        self.processes.append((name, process))
        return process

    def stop_all(self):
        for name, process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.processes = []

    def stop(self, name):
        for index, (started, process) in enumerate(self.processes):
            if started == name:
                process.terminate()
                process.wait(timeout=DEADLINE_SECONDS)
                del self.processes[index]
                return
        raise AssertionError("%s was not started" % name)

    def check_alive(self):
        for name, process in self.processes:
            if process.poll() is not None:
                raise AssertionError("%s ended (status %d); its output:\n%s" % (
                    name, process.returncode, tail(os.path.join(self.folder, name + ".out"))))

    def utterances(self, start=0):
        self.speech.read()
        return [clean(text) for _, text in self.speech.said[start:]]

    def wait_for(self, what, condition, start, seconds=None):
        deadline = time.monotonic() + (seconds or DEADLINE_SECONDS)
        while True:
            said = self.utterances(start)
            if condition(said):
                return said
            self.check_alive()
            if time.monotonic() > deadline:
                raise AssertionError("timed out waiting for %s; Orca said since: %r" % (what, said))
            time.sleep(0.05)

    def step(self, keys, expected, title, forbidden=(), settle=False, any_of=(), deadline=None):
        """Presses keys (xdotool names) and waits until Orca has said every text of expected (each a
        substring of what was said, or a regular expression found in it, in that order). With settle,
        waits a second more and checks that nothing forbidden was said: a later utterance would only be
        missed, never be a failure."""
        start = len(self.utterances())
        if keys:
            for key in keys:
                subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)

        def heard(said):
            whole, at = "\n".join(said), 0
            if any_of and not any(text in whole for text in any_of):
                return False
            for text in expected:
                if isinstance(text, re.Pattern):
                    match = text.search(whole, at)
                    if match is None:
                        return False
                    at = match.end()
                    continue
                at = whole.find(text, at)
                if at < 0:
                    return False
                at += len(text)
            return True

        shown = [text.pattern if isinstance(text, re.Pattern) else text for text in expected]
        said = self.wait_for("%s: %r" % (title, shown), heard, start, deadline)
        if settle:
            time.sleep(1)
            said = self.utterances(start)
        for text in forbidden:
            for utterance in said:
                if text in utterance:
                    raise AssertionError("%s: Orca said %r, which it should not have: %r" % (title, text, said))
        self.lines.append((title, keys, said))
        print("ok  %5.1f s  %s: %s -> %r" % (time.monotonic() - STARTED, title, " ".join(keys) or "-", said))
        return said

    def write_transcript(self):
        with open(self.transcript, "w", encoding="utf-8") as out:
            out.write("# What Orca said, step by step\n\n")
            out.write("Written by `tests/ui/orca/orca_test.py` (CTest `ui_screenreader_orca`) from Orca's own log: "
                      "the keys pressed, then every utterance until the step heard what it waits for.\n\n")
            out.write("| step | keys | Orca said |\n|---|---|---|\n")
            for title, keys, said in self.lines:
                spoken = " / ".join("«%s»" % s.replace("|", "\\|") for s in said)
                out.write("| %s | %s | %s |\n" % (title, " ".join("`%s`" % k for k in keys) or "—", spoken))


def tail(path, lines=40):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return "".join(f.readlines()[-lines:])
    except OSError:
        return ""


# What each helper wrote last, printed when the test fails, so that the failure says why: a
# speech-dispatcher that died, an Orca that stopped hearing the program, or the program's own warnings.
LOGS = ("speech-dispatcher/speech-dispatcher.log", "speech-dispatcher/espeak-ng.log", "speech-dispatcher.out",
        "orca.out", "orca.log", "openbox.out", "quillforge.out")
# speech-dispatcher writes every voice of every language it is told of; they say nothing of a failure.
VOICE_LINE = re.compile(r"LINE here:\|200-")


def print_logs(folder, lines=40):
    for name in LOGS:
        path = os.path.join(folder, name)
        try:
            with open(path, encoding="utf-8", errors="replace") as f:
                kept = [line for line in f if not VOICE_LINE.search(line)]
        except OSError:
            continue
        print("---- the last lines of %s:" % name)
        print("".join(kept[-lines:]).rstrip("\n"))


def make_locale(folder):
    """A Russian UTF-8 locale of the test's own: Orca speaks Russian, and its voice is Russian, where
    the locale is."""
    locales = os.path.join(folder, "locale")
    os.mkdir(locales)
    subprocess.run(["localedef", "-i", "ru_RU", "-f", "UTF-8", os.path.join(locales, "ru_RU.UTF-8")],
                   check=True, stdout=subprocess.DEVNULL)
    return locales


def write_config(folder, shipped):
    with open(shipped, encoding="utf-8") as f:
        text = f.read()
    text = text.replace("[Recipes]\n", "[Recipes]\n" + SIX_REAGENTS_RECIPE, 1)
    if "[Recipes]\n" + SIX_REAGENTS_RECIPE not in text:
        raise AssertionError("the shipped configuration has no [Recipes] line to add to")
    text = text.rstrip("\n") + "\n" + SIX_REAGENTS_ROWS
    os.makedirs(os.path.join(folder, "app", "configs"))
    with open(os.path.join(folder, "app", "configs", "config.ini"), "w", encoding="utf-8") as f:
        f.write(text)


def main(program, shipped_config, transcript):
    folder = tempfile.mkdtemp(prefix="quillforge-orca-")
    session = Session(folder, transcript)
    try:
        home = os.path.join(folder, "home")
        runtime = os.path.join(folder, "runtime")
        for path in (home, runtime, os.path.join(folder, "orca-prefs"), os.path.join(folder, "speech-dispatcher")):
            os.makedirs(path)
        os.chmod(runtime, 0o700)
        # speech-dispatcher plays the voice through libao, whose built-in null driver takes the sound
        # at once and touches no audio device (see SPEECH_DISPATCHER_CONF).
        with open(os.path.join(home, ".libao"), "w") as f:
            f.write("default_driver=null\n")
        locales = make_locale(folder)
        write_config(folder, shipped_config)
        executable = os.path.join(folder, "app", "quillforge")
        shutil.copy(program, executable)

        config_dir = os.path.join(folder, "speech-dispatcher", "conf")
        shutil.copytree("/etc/speech-dispatcher", config_dir)
        with open(os.path.join(config_dir, "speechd.conf"), "w") as f:
            f.write(SPEECH_DISPATCHER_CONF)
        socket = os.path.join(runtime, "speechd.sock")
        env = dict(os.environ)
        for name in list(env):
            if name.startswith("LC_") or name in ("LANGUAGE", "SPEECHD_ADDRESS"):
                del env[name]
        env.update(HOME=home, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"), XDG_CACHE_HOME=os.path.join(home, ".cache"),
                   GSETTINGS_BACKEND="memory", LOCPATH=locales, LANG="ru_RU.UTF-8", LANGUAGE="ru",
                   LC_ALL="ru_RU.UTF-8", SPEECHD_ADDRESS="unix_socket:" + socket, NO_AT_BRIDGE="0")

        session.start("speech-dispatcher",
                      ["speech-dispatcher", "--run-single", "--timeout", "0", "--communication-method",
                       "unix_socket", "--socket-path", socket, "--config-dir", config_dir,
                       "--log-dir", os.path.join(folder, "speech-dispatcher"),
                       "--pid-file", os.path.join(folder, "speech-dispatcher", "pid")], env)
        deadline = time.monotonic() + DEADLINE_SECONDS
        while not os.path.exists(socket):
            session.check_alive()
            if time.monotonic() > deadline:
                raise AssertionError("speech-dispatcher made no socket")
            time.sleep(0.05)

        # With a window manager the window is given the keyboard and activated, as on a desktop.
        session.start("openbox", ["openbox"], env)
        launcher = os.path.join(folder, "orca_launcher.py")
        with open(launcher, "w") as f:
            f.write(ORCA_LAUNCHER)
        session.start("orca", ["/usr/bin/python3", launcher, session.speech.path, os.path.join(folder, "orca-prefs")],
                      env)

        # The window comes once Orca listens, as a program started from a desktop with Orca on.
        session.step([], ["Чтение с экрана включено"], "Orca starts")
        app_env = dict(env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
        session.start("quillforge", [executable], app_env)
        run_steps(session)
        # The program again, as on a slow machine: every piece of work lasts seconds.
        session.stop("quillforge")
        session.start("quillforge", [executable], dict(app_env, QF_WORK_LASTS_MS=str(SLOW_WORK_MS)))
        run_slow_work_steps(session)
        return 0
    except BaseException:
        session.stop_all()
        print_logs(folder)
        raise
    finally:
        session.stop_all()
        if session.lines:
            session.write_transcript()
        if os.environ.get("QF_KEEP_ORCA_FOLDER"):
            print("kept", folder)
        else:
            shutil.rmtree(folder, ignore_errors=True)


def run_steps(s):
    s.step([], ["рамка"], "the window is active")

    s.step(["Tab"], ["Тип сервера", "Классика"], "Tab onto the server type")
    s.step(["Down"], ["Ускоренный"], "Down chooses the next server type")
    s.step(["Up"], ["Классика"], "Up chooses it back")
    s.step(["F4"], ["Классика"], "F4 opens the list on the current entry")
    s.step(["Escape"], ["Тип сервера"], "Escape closes the list")
    s.step(["Tab"], ["Рецепт", "Венец бури"], "Tab onto the recipe")
    s.step(["Cyrillic_pe"], ["Посох странника"], "a letter narrows the recipes to the names with it: the one chosen")
    s.step(["Escape"], ["Посох странника"], "Escape lists every recipe again, the chosen one kept")
    s.step(["Up"], ["Венец бури"], "Up chooses the first recipe again")
    s.step(["Tab"], ["Реагент: Лунный камень", "%: 7", "Наибольшее количество реагента «Лунный камень»"], "Tab onto the limits: the current cell")
    s.step(["3"], ["3"], "typing a limit")
    s.step(["Tab"], ["Есть", "Сколько единиц реагента «Лунный камень» уже есть"], "Tab while typing: the next cell")
    s.step(["shift+Tab"], ["Максимальное количество", "3", "Наибольшее количество реагента «Лунный камень»"],
           "Shift+Tab back to the limit typed")
    # Every cell says its description, and the field its own.
    for _ in range(20):
        said = s.step(["Tab"], [], "Tab through the editor",
                      any_of=["Наибольшее количество", "Сколько единиц", "Цена единицы", "Прогресс предмета"])
        if any("Прогресс предмета" in u for u in said):
            break
    s.step(["8", "5"], ["5"], "typing 85")
    s.step(["shift+Tab"], ["Перо грозовой совы"], "Shift+Tab back into the limits: its last cell")
    s.step(["Tab"], ["Сколько % уже есть", "85"], "Tab onto the field: its whole text")
    s.step(["Return"], ["Вариантов: 49, из них неоптимальных: 45 (скрыты)"], "Enter calculates: the line below the grid")
    s.step(["Tab"], ["Считать!"], "Tab onto the button")
    s.step(["Tab"], ["Варианты", "Количество: 3", "Стоимость: 27", "Потери %: 0", "Янтарная смола: 3",
                    "Перо грозовой совы: 0"],
           "Tab onto the grid: the first row, every column with its name")
    s.step(["Down"], ["Количество: 3", "Стоимость: 26", "Чешуя речного змея: 1", "Перо грозовой совы: 1"], "Down reads the second row")
    s.step(["Tab"], ["Показывать неоптимальные варианты"], "Tab onto the box")
    s.step(["space"], ["отмечено", "Вариантов: 49, из них неоптимальных: 45 (показаны)"],
           "Space ticks the box: the changed line")
    s.step(["shift+Tab"], ["Количество: 3", "Стоимость: 27"], "Shift+Tab back into the grid: its first row again")
    s.step(["ctrl+End"], ["Количество: 4", "Стоимость: 33", "Потери %: 4", "Лунный камень: 0", "Чешуя речного змея: 1",
                          "Янтарная смола: 0", "Перо грозовой совы: 3", "Неоптимальный вариант"],
           "Ctrl+End: the last row, scrolled out columns too, and why it is non-optimal")
    s.step(["Left"], ["Янтарная смола", "0"], "Left: the column and its value, the reason not again",
           forbidden=["Неоптимальный"], settle=True)
    # Orca says nothing as the menu opens, and a key that comes before it shows goes to the grid: Down
    # until the menu's first entry is said (a Down that reached the grid moves within its column).
    s.step(["shift+F10"], ["F10"], "Shift+F10 opens the grid's menu")
    for attempt in range(10):
        try:
            s.step(["Down"], ["Копировать"], "Down: the menu's first entry", deadline=5)
            break
        except AssertionError:
            if attempt == 9:
                raise
    s.step(["Cyrillic_u"], ["Список упорядочен по столбцу «Янтарная смола», по возрастанию.", "Вариантов: 49"],
           "У sorts by the current column: the new order")


def told_progress(said):
    return [int(match.group(1)) for match in map(TOLD_PROGRESS.fullmatch, said) if match]


def run_slow_work_steps(s):
    s.step([], ["рамка"], "a slow machine: the window again")
    s.step(["Tab"], ["Тип сервера", "Классика"], "Tab onto the server type")
    s.step(["Tab"], ["Рецепт", "Венец бури"], "Tab onto the recipe")
    s.step(["Tab"], ["Реагент: Лунный камень"], "Tab onto the limits")
    for _ in range(20):
        said = s.step(["Tab"], [], "Tab on to the field",
                      any_of=["Наибольшее количество", "Сколько единиц", "Цена единицы", "Прогресс предмета"])
        if any("Прогресс предмета" in u for u in said):
            break
    said = s.step(["Return"], ["Расчёт вариантов... диалог", TOLD_PROGRESS, "Расчёт вариантов... диалог", TOLD_PROGRESS,
                               "Вариантов: 26 485, из них неоптимальных: 23 782 (скрыты)"],
                  "Enter calculates: the dialog says how far the work has got as it goes, then the line below the grid")
    told = told_progress(said)
    # A telling once the bar has moved a tenth further, and no more often: never a flood.
    if told != sorted(set(told)) or any(b - a < 10 for a, b in zip(told, told[1:])) or len(told) > 11:
        raise AssertionError("the progress told was %r, not rising a tenth at a time" % told)
    s.step(["Return"], ["Расчёт вариантов... диалог", TOLD_PROGRESS], "Enter calculates again: the dialog says its progress")
    s.step(["Escape"], ["Расчёт остановлен.", "Вариантов: 26 485"], "Escape stops the work: the line below the grid says so")


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
