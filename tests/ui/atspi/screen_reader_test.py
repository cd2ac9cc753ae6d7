#!/usr/bin/env python3
"""Drives the real window the way a screen reader does, through AT-SPI: finds each control by its
role and name, reads the limits, types the percentage, presses "Считать!", hears the line below the
grid announce itself, reads the first row, the header and the line, toggles the box, sorts by a
header's press, sorts with real keys of the X server (xdotool: a click on a cell, Shift+F10 and the
menu's letters), sets a limit and a stock through their editable text and calculates again, plans two crafts on the
page "План крафта" by the keyboard alone and reads the plan's answer against quillforge-cli plan, and
leaves through the "Файл" menu.

Run by run_screen_reader_test.sh, which gives it an X display and a private D-Bus session bus, and
with QF_WINDOW_MANAGER set, a window manager on that display. Every wait is for a condition, with a
deadline far beyond need: nothing depends on how fast the machine is."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

import pyatspi
from gi.repository import GLib

CONFIG = (
    "[Main]\r\nFormatName=quillforge_ini\r\nFormatVersion=1\r\n"
    "[Recipes]\r\nName: Меч; ServerType: Classic; UpgradeCost: 20\r\n"
    "[RecipesRegs]\r\n"
    "RecipeName: Меч; RegName: B; CraftPrcnt: 5; UpgradeCost: -1\r\n"
    "RecipeName: Меч; RegName: A; CraftPrcnt: 6; UpgradeCost: 30\r\n"
)
DEADLINE_SECONDS = 120

# libatspi gives up on a call after 0.8 s once a program has run 15 s, and then reports no error: a
# count reads -1 and a row reads as empty. A busy window (a sanitizer build on a loaded machine) is
# slow, not wrong, so every call may wait as long as any condition does.
pyatspi.setTimeout(DEADLINE_SECONDS * 1000, DEADLINE_SECONDS * 1000)


PROGRAM = None


# What AT-SPI reported, as a screen reader hears it: objects coming into view (role, name, showing)
# and objects taking the focus (role, name). A menu is a popup, which is no child of the program's
# object: a reader follows it by the focus of its entries.
SHOWINGS = []
FOCUSED = []
# The objects themselves that took the focus, for what their parents say (a table's cell).
FOCUSED_OBJECTS = []


def heard_showing(event):
    try:
        SHOWINGS.append((event.source.getRole(), event.source.name, event.detail1))
    except Exception:  # an object that went away meanwhile
        pass


def heard_focus(event):
    try:
        if event.detail1 == 1:
            FOCUSED.append((event.source.getRole(), event.source.name))
            FOCUSED_OBJECTS.append(event.source)
    except Exception:
        pass


def press_for_focus(key, role_names, name):
    """Presses key and waits until an object of one of role_names named name takes the focus after it."""
    start = len(FOCUSED)
    xdotool("key", key)
    try:
        wait_for("the focus on %r" % name, lambda: any(r in role_names and n == name for r, n in FOCUSED[start:]))
    except AssertionError:
        print("focus after %s: %r; shown: %r" % (key, FOCUSED[start:], SHOWINGS[-6:]))
        raise


def tab_to(what, matches, key="Tab"):
    """Presses key (Tab, as a player goes through the window) until the object that takes the focus
    matches, and returns it; a control Tab never reaches is a fault of the window."""
    for _ in range(30):
        start = len(FOCUSED_OBJECTS)
        xdotool("key", key)
        wait_for("the focus moved by %s" % key, lambda: len(FOCUSED_OBJECTS) > start)
        for obj in FOCUSED_OBJECTS[start:]:
            try:
                if matches(obj):
                    return obj
            except Exception:  # gone meanwhile
                pass
    raise AssertionError("%s never reached %s; focus went to %r" % (key, what, FOCUSED[-30:]))


def in_table(name):
    """Whether an object is a cell of the table named name."""
    return lambda obj: obj.getRole() == pyatspi.ROLE_TABLE_CELL and obj.parent.name == name


def named(role, name):
    return lambda obj: obj.getRole() == role and obj.name == name


def open_menu(key):
    """Presses key and waits for a menu to show. Qt's bridge holds each key until the bus has seen it
    and only then hands it on, to the widget that was to have it when it came: a key pressed before
    the menu shows would go to the window under it."""
    start = len(SHOWINGS)
    xdotool("key", key)
    wait_for("a menu shown", lambda: any(r == pyatspi.ROLE_POPUP_MENU and shown for r, _, shown in SHOWINGS[start:]))


def pump_events():
    """Lets the events that arrived from the bus reach their listeners."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, condition):
    deadline = time.monotonic() + DEADLINE_SECONDS
    while True:
        pump_events()
        if PROGRAM is not None and PROGRAM.poll() is not None:
            raise AssertionError("the program ended (status %d) while waiting for %s" % (PROGRAM.returncode, what))
        try:
            value = condition()
        except Exception:  # an object that went away while the window changed: look again
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.05)


def expect(what, actual, expected):
    if actual != expected:
        raise AssertionError("%s: %r, expected %r" % (what, actual, expected))
    print("ok  %s: %r" % (what, actual))


def walk(node):
    """Every object below node; tables are not entered (their cells are read through the table)."""
    for child in node:
        if child is None:
            continue
        yield child
        if child.getRole() != pyatspi.ROLE_TABLE:
            yield from walk(child)


def find(app, roles, name=None, description=None):
    for obj in walk(app):
        if obj.getRole() in roles and (name is None or obj.name == name) and (
            description is None or obj.description == description
        ):
            return obj
    return None


def must_find(app, roles, name=None, description=None):
    return wait_for(
        "%s %r" % ([pyatspi.Accessible.getRoleName(r) if False else r for r in roles], name),
        lambda: find(app, roles, name, description),
    )


def do_action(obj, *names):
    action = obj.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() in [n.lower() for n in names]:
            action.doAction(i)
            return
    raise AssertionError("%s has no action %s" % (obj.name, names))


def labelled_by(obj):
    for relation in obj.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            return [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return []


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def click(obj):
    """A real click of the X server's pointer in the middle of obj."""
    box = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xdotool("mousemove", "--sync", str(box.x + box.width // 2), str(box.y + box.height // 2))
    xdotool("click", "1")


def count(what, value):
    """A count read from the program; -1 is libatspi's word for a call that failed."""
    if value < 0:
        raise AssertionError("reading %s failed" % what)
    return value


def row(table, r):
    return [table.getAccessibleAt(r, c).name for c in range(count("the columns", table.nColumns))]


def cli_plan(cli, config, *args):
    """What the checker, quillforge-cli plan, answers for the same crafts and stock."""
    result = subprocess.run([cli, "plan", "--config", config, *args], check=True, capture_output=True,
                            encoding="utf-8")
    return result.stdout.rstrip("\n")


def walk_plan_page(app, cli, config):
    """The plan page by the keyboard alone: two crafts added from the calculator page, the page
    switched to, the plan calculated by its button, a stock typed into its table and calculated by
    Enter; each answer read and compared with the checker's, and every control named in Russian."""
    done = must_find(app, [pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY], name="Сколько % уже есть")
    crafts = must_find(app, [pyatspi.ROLE_TABLE], name="Крафты плана")
    # The calculator's inputs as they stand: 90 %, at most one A.
    tab_to("Добавить в план", named(pyatspi.ROLE_PUSH_BUTTON, "Добавить в план"))
    xdotool("key", "space")
    wait_for("the first craft in the plan", lambda: crafts.queryTable().nRows == 1)
    done.queryEditableText().setTextContents("80")
    xdotool("key", "space")
    wait_for("the second craft in the plan", lambda: crafts.queryTable().nRows == 2)
    expect("the plan's crafts", [row(crafts.queryTable(), r) for r in range(2)],
           [["Classic/Меч", "90", "1 0"], ["Classic/Меч", "80", "1 0"]])
    print("ok  two crafts added with the space bar on «Добавить в план»")

    # Ctrl+Tab goes to the next page, as in any tabbed window.
    xdotool("key", "ctrl+Tab")
    wait_for("the plan page shown", lambda: crafts.getState().contains(pyatspi.STATE_SHOWING))
    print("ok  Ctrl+Tab showed the page «План крафта»")

    # Every control of the page is named in Russian; a table's headers too.
    # The page's controls are children of its panel, not of its tab.
    page = crafts.parent
    russian = lambda text: any("а" <= c.lower() <= "я" or c in "ёЁ" for c in text)
    controls = [o for o in walk(page) if o.getRole() in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TABLE,
                                                         pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_LABEL)]
    expect("the page's controls", sorted(o.name for o in controls if o.getRole() != pyatspi.ROLE_LABEL),
           sorted(["Крафты плана", "Убрать из плана", "Запас на весь план", "Рассчитать план", "Ответ плана"]))
    for o in controls:
        if not russian(o.name) or (o.getRole() != pyatspi.ROLE_LABEL and not russian(o.description)):
            raise AssertionError("%r is not named and described in Russian: %r" % (o.name, o.description))
        if o.getRole() == pyatspi.ROLE_TABLE:
            table = o.queryTable()
            headers = [table.getColumnHeader(c).name for c in range(count("the columns", table.nColumns))]
            if not all(russian(h) for h in headers):
                raise AssertionError("headers of %r: %r" % (o.name, headers))
    print("ok  every control of the plan page has a Russian name and description")

    answer = must_find(app, [pyatspi.ROLE_TEXT], name="Ответ плана")
    tab_to("Рассчитать план", named(pyatspi.ROLE_PUSH_BUTTON, "Рассчитать план"))
    xdotool("key", "space")
    expected = cli_plan(cli, config, "--craft", "Classic/Меч@90", "--limit", "1", "--limit", "0",
                        "--craft", "Classic/Меч@80", "--limit", "1", "--limit", "0")
    wait_for("the plan's answer", lambda: answer.queryText().getText(0, -1).startswith("Крафт 1"))
    text = answer.queryText().getText(0, -1)
    expect("the plan's total", text.splitlines()[-1], "Итого: единиц 6, докупить на 120.")
    expect("the plan's answer as the checker's", text, expected)

    # Two A in stock, typed into the stock table's "Есть" and put in by Enter, which calculates.
    tab_to("the stock table", in_table("Запас на весь план"), key="shift+Tab")
    stock = must_find(app, [pyatspi.ROLE_TABLE], name="Запас на весь план").queryTable()
    names = [stock.getAccessibleAt(r, 0).name for r in range(count("the stock's rows", stock.nRows))]
    xdotool("key", "ctrl+Home", "Right", *(["Down"] * names.index("A")))
    wait_for("the stock of A current", lambda: stock.getAccessibleAt(names.index("A"), 1).getState().contains(
        pyatspi.STATE_FOCUSED))
    xdotool("key", "2", "Return")
    expected = cli_plan(cli, config, "--craft", "Classic/Меч@90", "--limit", "1", "--limit", "0",
                        "--craft", "Classic/Меч@80", "--limit", "1", "--limit", "0", "--have", "A=2")
    wait_for("the plan's answer with the stock", lambda: answer.queryText().getText(0, -1) == expected)
    text = answer.queryText().getText(0, -1)
    expect("the plan's total with the stock", text.splitlines()[-1], "Итого: единиц 6, докупить на 80.")
    print("ok  the answer with two A in stock is the checker's")

    xdotool("key", "ctrl+Tab")
    wait_for("the calculator page again", lambda: not crafts.getState().contains(pyatspi.STATE_SHOWING))


def main(program, cli):
    folder = tempfile.mkdtemp(prefix="quillforge-atspi-")
    process = None
    try:
        os.mkdir(os.path.join(folder, "configs"))
        with open(os.path.join(folder, "configs", "config.ini"), "w", encoding="utf-8", newline="") as f:
            f.write(CONFIG)
        executable = os.path.join(folder, "quillforge")
        shutil.copy(program, executable)
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
        process = subprocess.Popen([executable], env=env)
        global PROGRAM
        PROGRAM = process

        pyatspi.Registry.registerEventListener(heard_showing, "object:state-changed:showing")
        pyatspi.Registry.registerEventListener(heard_focus, "object:state-changed:focused")
        desktop = pyatspi.Registry.getDesktop(0)
        app = wait_for(
            "the program on the accessibility bus",
            lambda: next((a for a in desktop if a is not None and a.name == "quillforge"), None),
        )
        print("ok  found the program on the accessibility bus")

        # Qt on Linux names a drop-down list by its selected entry.
        must_find(app, [pyatspi.ROLE_COMBO_BOX], name="Classic")
        must_find(app, [pyatspi.ROLE_COMBO_BOX], name="Меч")

        limits = must_find(app, [pyatspi.ROLE_TABLE], name="Ограничения реагентов").queryTable()
        # Name, %, limit, stock, price.
        expect("limits", [row(limits, r) for r in range(count("the limits", limits.nRows))],
               [["A", "6", "0", "", "30"], ["B", "5", "0", "", "20"]])
        expect("a %'s description", limits.getAccessibleAt(0, 1).description,
               "Сколько процентов даёт единица реагента «A», как записано в config.ini.")
        expect(
            "a limit's description",
            limits.getAccessibleAt(0, 2).description,
            "Наибольшее количество реагента «A»: 0 — выбирает калькулятор, -1 — не использовать.",
        )
        expect(
            "a stock's description",
            limits.getAccessibleAt(0, 3).description,
            "Сколько единиц реагента «A» уже есть: их не нужно покупать, стоимость считает только недостающие. "
            "Пусто — нет ни одной.",
        )
        expect("a price's description", limits.getAccessibleAt(0, 4).description,
               "Цена единицы реагента «A» для этого расчёта; в файл не записывается. Пусто — как в config.ini.")

        done = must_find(app, [pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY], name="Сколько % уже есть")
        done.queryEditableText().setTextContents("90")
        expect("percentage typed", done.queryText().getText(0, -1), "90")

        do_action(must_find(app, [pyatspi.ROLE_PUSH_BUTTON], name="Считать!"), "Press")
        answer = must_find(app, [pyatspi.ROLE_NOTIFICATION], description="Итог расчёта")
        wait_for("the answer", lambda: answer.name.startswith("Вариантов"))
        expect("line below the grid", answer.name, "Вариантов: 3, из них неоптимальных: 2 (скрыты)")
        # What a reader speaks when the calculation ends: a notification showing with the line.
        wait_for("the answer announced", lambda: (pyatspi.ROLE_NOTIFICATION, answer.name, 1) in SHOWINGS)
        print("ok  the finished calculation announced itself: %r" % answer.name)

        # Typing another percentage leaves the answer for 90 on view: the line says so, then no more
        # once the field says 90 again.
        done.queryEditableText().setTextContents("72")
        wait_for("the line about other inputs", lambda: answer.name.startswith("Ответ для 90 %; ввод изменён"))
        print("ok  line with other inputs: %r" % answer.name)
        done.queryEditableText().setTextContents("90")
        wait_for("the line for the inputs", lambda: answer.name == "Вариантов: 3, из них неоптимальных: 2 (скрыты)")

        grid_object = must_find(app, [pyatspi.ROLE_TABLE], name="Варианты")
        grid = grid_object.queryTable()
        expect(
            "header",
            [grid.getColumnHeader(c).name for c in range(count("the columns", grid.nColumns))],
            ["Количество", "Стоимость", "Потери %", "A", "B"],
        )
        expect(
            "sorted column's description",
            grid.getColumnHeader(0).description,
            "Список упорядочен по этому столбцу, по возрастанию.",
        )
        expect("first row", row(grid, 0), ["2", "40", "0", "0", "2"])

        box = must_find(app, [pyatspi.ROLE_CHECK_BOX], name="Показывать неоптимальные варианты")
        do_action(box, "Toggle")
        wait_for("the box ticked", lambda: box.getState().contains(pyatspi.STATE_CHECKED))
        wait_for("the non-optimal rows", lambda: answer.name.endswith("(показаны)"))
        grid = grid_object.queryTable()
        expect("rows with the non-optimal", count("the rows", grid.nRows), 3)
        expect("second row", row(grid, 1), ["2", "50", "1", "1", "1"])
        # A cell's text, which Orca reads, names its column (a non-optimal row's reason is said once
        # as the row is entered: tests/ui/orca).
        expect("a cell's text", grid.getAccessibleAt(1, 1).queryText().getText(0, -1), "Стоимость: 50")

        # Sorting by a header's action: by cost, then the other way; the grid and the header's
        # description follow.
        grid = grid_object.queryTable()
        do_action(grid.getColumnHeader(1), "Press", "Click")
        wait_for("the order by cost", lambda: grid_object.queryTable().getColumnHeader(1).description
                 == "Список упорядочен по этому столбцу, по возрастанию.")
        expect("first row by cost", row(grid_object.queryTable(), 0), ["2", "40", "0", "0", "2"])
        do_action(grid_object.queryTable().getColumnHeader(1), "Press", "Click")
        wait_for("the order by cost, descending", lambda: grid_object.queryTable().getColumnHeader(1).description
                 == "Список упорядочен по этому столбцу, по убыванию.")
        expect("rows by cost, descending", [row(grid_object.queryTable(), r) for r in range(3)],
               [["2", "60", "2", "2", "0"], ["2", "50", "1", "1", "1"], ["2", "40", "0", "0", "2"]])

        # The keyboard of the X server: a click on a cell of A's column makes it the current cell,
        # Shift+F10 opens the grid's menu (a reader hears its entries as the arrows reach them) and
        # its letter У sorts by that column.
        cell = grid_object.queryTable().getAccessibleAt(0, 3)
        click(cell)
        wait_for("the clicked row selected", lambda: cell.getState().contains(pyatspi.STATE_SELECTED))
        open_menu("shift+F10")
        press_for_focus("Down", [pyatspi.ROLE_MENU_ITEM], "Копировать")
        xdotool("key", "Cyrillic_u")
        wait_for("the order by A from the keyboard", lambda: grid_object.queryTable().getColumnHeader(3).description
                 == "Список упорядочен по этому столбцу, по возрастанию.")
        print("ok  Shift+F10, У sorted by the current cell's column")
        # The menu's "Упорядочить по" names every column: П opens it on its first, the arrow goes to the cost.
        open_menu("shift+F10")
        press_for_focus("Cyrillic_pe", [pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_MENU_ITEM], "Количество")
        press_for_focus("Down", [pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_MENU_ITEM], "Стоимость")
        xdotool("key", "Return")
        wait_for("the order by cost from the menu", lambda: grid_object.queryTable().getColumnHeader(1).description
                 == "Список упорядочен по этому столбцу, по возрастанию.")
        expect("rows by cost", [row(grid_object.queryTable(), r) for r in range(3)],
               [["2", "40", "0", "0", "2"], ["2", "50", "1", "1", "1"], ["2", "60", "2", "2", "0"]])
        # Alt and the underlined letter, while the window has the keyboard: Alt+Ф opens "Файл" on its
        # first entry.
        press_for_focus("alt+Cyrillic_ef", [pyatspi.ROLE_MENU_ITEM], "Перечитать config.ini")
        xdotool("key", "Escape", "Escape")
        print("ok  Alt+Ф opened the file menu")

        # A limit set through the cell's editable text, then "Считать!".
        cell = limits.getAccessibleAt(0, 2)
        cell.queryEditableText().setTextContents("1")
        wait_for("the limit in the editor", lambda: limits.getAccessibleAt(0, 2).name == "1")
        print("ok  limit of A set to 1")
        do_action(must_find(app, [pyatspi.ROLE_PUSH_BUTTON], name="Считать!"), "Press")
        wait_for("the answer with the limit", lambda: answer.name == "Вариантов: 2, из них неоптимальных: 1 (показаны)")
        print("ok  line below the grid: %r" % answer.name)
        expect("rows with the limit", [row(grid_object.queryTable(), r) for r in range(count("the rows", grid_object.queryTable().nRows))],
               [["2", "40", "0", "0", "2"], ["2", "50", "1", "1", "1"]])

        # A stock set the same way: one unit of A in stock, and (1, 1) costs only its B.
        cell = limits.getAccessibleAt(0, 3)
        cell.queryEditableText().setTextContents("1")
        wait_for("the stock in the editor", lambda: limits.getAccessibleAt(0, 3).name == "1")
        print("ok  stock of A set to 1")
        do_action(must_find(app, [pyatspi.ROLE_PUSH_BUTTON], name="Считать!"), "Press")
        wait_for("the answer with the stock", lambda: answer.name == "Вариантов: 2, из них неоптимальных: 0")
        print("ok  line below the grid: %r" % answer.name)
        expect("rows with the stock", [row(grid_object.queryTable(), r) for r in range(count("the rows", grid_object.queryTable().nRows))],
               [["2", "40", "0", "0", "2"], ["2", "20", "1", "1", "1"]])

        # A price of B's set the same way: its cell says what the file has, and every cost follows it.
        cell = limits.getAccessibleAt(1, 4)
        cell.queryEditableText().setTextContents("35")
        wait_for("the price in the editor", lambda: limits.getAccessibleAt(1, 4).name == "35")
        expect("a changed price's description", limits.getAccessibleAt(1, 4).description,
               "Цена единицы реагента «B» для этого расчёта; в файл не записывается. Пусто — как в config.ini. "
               "Изменена, в config.ini: 20.")
        do_action(must_find(app, [pyatspi.ROLE_PUSH_BUTTON], name="Считать!"), "Press")
        wait_for("the rows with the price", lambda: row(grid_object.queryTable(), 0) == ["2", "70", "0", "0", "2"])
        expect("rows with the price", [row(grid_object.queryTable(), r) for r in range(count("the rows", grid_object.queryTable().nRows))],
               [["2", "70", "0", "0", "2"], ["2", "35", "1", "1", "1"]])
        print("ok  price of B set to 35")
        # Emptied, the cell has the file's price again, and the answer its costs.
        cell.queryEditableText().setTextContents("")
        wait_for("the file's price back", lambda: limits.getAccessibleAt(1, 4).name == "20")
        expect("the price's description again", limits.getAccessibleAt(1, 4).description,
               "Цена единицы реагента «B» для этого расчёта; в файл не записывается. Пусто — как в config.ini.")
        do_action(must_find(app, [pyatspi.ROLE_PUSH_BUTTON], name="Считать!"), "Press")
        wait_for("the rows with the file's price", lambda: row(grid_object.queryTable(), 0) == ["2", "40", "0", "0", "2"])
        print("ok  price of B emptied: the file's 20 again")

        # A window too busy to answer at once (here: stopped for 2 s) is waited for, not misread.
        os.kill(process.pid, signal.SIGSTOP)
        threading.Timer(2.0, os.kill, (process.pid, signal.SIGCONT)).start()
        expect("first row of a busy window", row(grid_object.queryTable(), 0), ["2", "40", "0", "0", "2"])

        walk_plan_page(app, cli, os.path.join(folder, "configs", "config.ini"))

        # "О программе..." pressed returns at once (libatspi would wait for the dialog to close), and
        # the dialog is there to be read and closed.
        do_action(must_find(app, [pyatspi.ROLE_MENU_ITEM], name="О программе..."), "Press", "Click")
        about = must_find(app, [pyatspi.ROLE_DIALOG], name="О программе")
        do_action(must_find(about, [pyatspi.ROLE_PUSH_BUTTON], name="Закрыть"), "Press")
        wait_for("the dialog closed", lambda: find(app, [pyatspi.ROLE_DIALOG], name="О программе") is None)
        print("ok  О программе... opened and closed")


        do_action(must_find(app, [pyatspi.ROLE_MENU_ITEM], name="Выход"), "Press", "Click")
        PROGRAM = None
        code = process.wait(timeout=DEADLINE_SECONDS)
        process = None
        expect("exit status after Выход", code, 0)
        return 0
    finally:
        if process is not None:
            process.kill()
            process.wait()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
