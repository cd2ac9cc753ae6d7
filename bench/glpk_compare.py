#!/usr/bin/env python3
"""The cheapest variant of a craft: quillforge-cli beside GLPK's glpsol, whole processes, in one run.

For each case the checker is asked `calc --sort cost --top 1` and glpsol is handed the same integer
programme as a CPLEX LP file: counts 0 <= c_i <= L_i with N <= sum c_i * p_i < N + p_min, minimising
sum c_i * price_i. Percentages are turned into integer units of the most decimal places any of them
(or N) has, as the calculation itself does, so neither side rounds. glpsol's optimum must equal the
cost of our first row, and that row must satisfy the model; either failing stops the run. Then
hyperfine times both commands, exactly as checked, and one table shows the means and the ratio
(glpsol's time over ours: above 1, ours is ahead).

BUILD_DIR holds quillforge-cli itself or in bin/ (default build/release/bin). The files written,
config.ini, one .lp per case and hyperfine's JSON, stay in --work DIR when given.
"""

import argparse
import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
from dataclasses import dataclass
from decimal import Decimal
from pathlib import Path

SERVER = "Bench"


@dataclass(frozen=True)
class Recipe:
    name: str
    # As config.ini writes them, strongest first; the last is the weakest.
    prcnts: tuple[str, ...]
    # Per unit, the stronger the dearer; -1 is the recipe's own price.
    prices: tuple[int, ...]
    price: int = 10


@dataclass(frozen=True)
class Case:
    recipe: Recipe
    done: str = "0"

    @property
    def name(self):
        return f"{self.recipe.name}, from {self.done} %"


# The price per percent rises and falls from one reagent to the next, as in players' recipes, so the
# cheapest variant mixes reagents instead of taking the strongest alone. One reagent of "twelve, 1 place"
# costs the recipe's price (-1), which the model has to read the same way.
TEN_1 = Recipe("ten, 1 place",
               ("10", "7,5", "5", "3,5", "2,5", "1,5", "1", "0,7", "0,4", "0,3"),
               (420, 300, 215, 133, 104, 57, 44, 26, 17, 11))
TEN_2 = Recipe("ten, 2 places",
               ("9,75", "7,25", "5,5", "3,75", "2,25", "1,35", "0,95", "0,6", "0,35", "0,15"),
               (400, 283, 232, 142, 95, 52, 41, 22, 15, 6))
TWELVE_1 = Recipe("twelve, 1 place",
                  ("12", "9", "7,5", "6", "4,5", "3", "2,2", "1,5", "1", "0,7", "0,4", "0,2"),
                  (500, 350, 322, 228, 190, 111, 95, 58, -1, 26, 17, 8),
                  price=43)
TWELVE_2 = Recipe("twelve, 2 places",
                  ("11,5", "8,75", "7,25", "5,6", "4,15", "3,3",
                   "2,45", "1,8", "1,15", "0,75", "0,45", "0,25"),
                  (475, 340, 305, 211, 176, 125, 105, 68, 49, 28, 19, 10))
SIX = Recipe("six", ("1", "0,7", "0,5", "0,3", "0,2", "0,1"), (50, 31, 26, 11, 9, 4))

CASES = (
    Case(TEN_1),
    Case(TEN_1, "37,5"),
    Case(TEN_2),
    Case(TWELVE_1),
    Case(TWELVE_2),
    Case(TWELVE_2, "62,35"),
    Case(SIX),
)


def decimal_of(text):
    return Decimal(text.replace(",", "."))


def places_of(value):
    """Decimal places that carry a digit: 7,50 has one, as the calculation counts them."""
    return max(0, -value.normalize().as_tuple().exponent)


@dataclass(frozen=True)
class Model:
    """The integer programme of one case, in units of 10^-places percent."""

    places: int
    needed: int
    prcnts: tuple[int, ...]
    prices: tuple[int, ...]
    limits: tuple[int, ...]

    @staticmethod
    def of(case):
        needed = Decimal(100) - decimal_of(case.done)
        prcnts = [decimal_of(p) for p in case.recipe.prcnts]
        places = max(places_of(v) for v in [needed, *prcnts])
        units = [int(v.scaleb(places)) for v in prcnts]
        needed_units = int(needed.scaleb(places))
        if needed_units <= 0 or min(units) <= 0:
            sys.exit(f"{case.name}: the benchmark's model wants a craft still to do and positive percentages")
        # Every limit automatic: the fewest units of the weakest reagent that complete the craft alone.
        limit = -(-needed_units // units[-1])
        prices = tuple(case.recipe.price if p == -1 else p for p in case.recipe.prices)
        return Model(places, needed_units, tuple(units), prices, (limit,) * len(units))

    @property
    def most(self):
        # A variant wastes less than one unit of the weakest reagent.
        return self.needed + self.prcnts[-1] - 1

    def lp_text(self, title):
        def terms(coefficients):
            parts = [f"{c} c{i + 1}" for i, c in enumerate(coefficients)]
            # Short lines: the format is free, and a reader need not take long ones.
            return "\n   + ".join(" + ".join(parts[i:i + 6]) for i in range(0, len(parts), 6))

        names = " ".join(f"c{i + 1}" for i in range(len(self.prcnts)))
        bounds = "\n".join(f" 0 <= c{i + 1} <= {limit}" for i, limit in enumerate(self.limits))
        return (f"\\ {title}; totals in units of 10^-{self.places} %\n"
                f"Minimize\n cost: {terms(self.prices)}\n"
                f"Subject To\n completes: {terms(self.prcnts)} >= {self.needed}\n"
                f" wastes_less: {terms(self.prcnts)} <= {self.most}\n"
                f"Bounds\n{bounds}\nGeneral\n {names}\nEnd\n")

    def check(self, counts, cost):
        """Why a variant with these counts and this cost is no solution of the model, or None."""
        if len(counts) != len(self.prcnts):
            return f"{len(counts)} counts for {len(self.prcnts)} reagents"
        if any(not 0 <= c <= limit for c, limit in zip(counts, self.limits)):
            return f"counts {counts} outside 0..{self.limits[0]}"
        total = sum(c * p for c, p in zip(counts, self.prcnts))
        if not self.needed <= total <= self.most:
            return f"total {total} outside {self.needed}..{self.most}"
        if sum(c * p for c, p in zip(counts, self.prices)) != cost:
            return f"cost {cost} is not the sum of the counts' prices"
        return None


def config_text(recipes):
    reagents = max(len(r.prcnts) for r in recipes)
    lines = ["[Main]", "FormatName=quillforge_ini", "FormatVersion=1", "", "[Reagents]"]
    lines += [f"Name: R{i + 1:02}; IcoName: r{i + 1:02}" for i in range(reagents)]
    lines += ["", "[Recipes]"]
    lines += [f"Name: {r.name}; ServerType: {SERVER}; TargetItem: {r.name} +1; UpgraderItem: Scroll; "
              f"UpgradeCost: {r.price}" for r in recipes]
    lines += ["", "[RecipesRegs]"]
    for r in recipes:
        for i, (prcnt, price) in enumerate(zip(r.prcnts, r.prices)):
            head = f"RecipeName: {r.name}; " if i == 0 else ""
            lines.append(f"{head}RegName: R{i + 1:02}; CraftPrcnt: {prcnt}; CritPrcnt: 0; "
                         f"UpgradeCost: {price}")
        lines.append("")
    return "\n".join(lines)


def run(command):
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"failed ({result.returncode}): {shlex.join(command)}\n{result.stdout}{result.stderr}")
    return result.stdout


def our_first_row(command):
    lines = run(command).splitlines()
    if len(lines) < 2:
        sys.exit(f"no variant from: {shlex.join(command)}")
    header, row = lines[0].split("\t"), lines[1].split("\t")
    # The reagents' columns sit between the loss and the non-optimal mark.
    counts = [int(v) for v in row[header.index("loss") + 1:header.index("bad")]]
    return int(row[header.index("cost")]), counts


def glpsol_optimum(command, solution):
    # Not one left by an earlier run in the same --work folder.
    solution.unlink(missing_ok=True)
    run(command)
    for line in solution.read_text().splitlines():
        # s mip ROWS COLS STATUS OBJECTIVE; status o is an integer optimum.
        fields = line.split()
        if fields[:2] == ["s", "mip"]:
            if fields[4] != "o":
                sys.exit(f"glpsol found no integer optimum (status {fields[4]}): {shlex.join(command)}")
            value = Decimal(fields[5])
            if value != value.to_integral_value():
                sys.exit(f"glpsol's optimum {value} is no whole price")
            return int(value)
    sys.exit(f"no MIP solution line in {solution}")


def time_both(ours, glpsol, export, runs):
    command = ["hyperfine", "-N", "--warmup", "3", "--style", "none", "--export-json", str(export),
               "-n", "ours", "-n", "glpsol", shlex.join(ours), shlex.join(glpsol)]
    if runs:
        command[1:1] = ["--runs", str(runs)]
    run(command)
    results = {r["command"]: r for r in json.loads(export.read_text())["results"]}
    return results["ours"], results["glpsol"]


def find_cli(build):
    for folder in (build, build / "bin"):
        if (folder / "quillforge-cli").is_file():
            return folder / "quillforge-cli"
    sys.exit(f"no quillforge-cli in {build} or {build / 'bin'}: build it with "
             "`cmake --preset release && cmake --build --preset release`")


def first_line(command):
    try:
        return subprocess.run(command, capture_output=True, text=True).stdout.splitlines()[0]
    except (OSError, IndexError):
        return "?"


def main():
    source = Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", nargs="?", type=Path, metavar="BUILD_DIR",
                        default=source / "build/release/bin",
                        help="the folder of quillforge-cli or its bin/ (default build/release/bin)")
    parser.add_argument("--case", action="append", default=[], metavar="NAME",
                        help="run only the cases whose name holds this text (repeatable)")
    parser.add_argument("--work", type=Path, metavar="DIR",
                        help="keep config.ini, the models and the timings here")
    parser.add_argument("--markdown", type=Path, metavar="FILE", help="write the table here as well")
    parser.add_argument("--runs", type=int, metavar="N",
                        help="runs per command instead of hyperfine's own choice")
    args = parser.parse_args()

    cli = find_cli(args.build)
    cases = [c for c in CASES if not args.case or any(part in c.name for part in args.case)]
    if not cases:
        sys.exit("no case matches; the cases are:\n  " + "\n  ".join(c.name for c in CASES))

    load_before = os.getloadavg()
    work = args.work or Path(tempfile.mkdtemp(prefix="quillforge-glpk-"))
    work.mkdir(parents=True, exist_ok=True)
    try:
        config = work / "config.ini"
        config.write_text(config_text(list(dict.fromkeys(c.recipe for c in cases))), encoding="utf-8")

        rows = []
        for n, case in enumerate(cases, 1):
            model = Model.of(case)
            lp = work / f"case{n}.lp"
            lp.write_text(model.lp_text(case.name))
            solution = work / f"case{n}.sol"
            ours = [str(cli), "calc", "--config", str(config), "--server", SERVER, "--recipe",
                    case.recipe.name, "--done", case.done, "--sort", "cost", "--top", "1", "--format", "tsv"]
            glpsol = ["glpsol", "--lp", str(lp), "-w", str(solution)]

            cost, counts = our_first_row(ours)
            wrong = model.check(counts, cost)
            if wrong:
                sys.exit(f"{case.name}: our first row {counts} is no solution of the model: {wrong}")
            optimum = glpsol_optimum(glpsol, solution)
            if optimum != cost:
                sys.exit(f"{case.name}: MISMATCH: our cheapest variant costs {cost}, glpsol's optimum is "
                         f"{optimum}\n  ours:   {shlex.join(ours)}\n  glpsol: {shlex.join(glpsol)}")

            mine, theirs = time_both(ours, glpsol, work / f"case{n}.json", args.runs)
            ratio = theirs["mean"] / mine["mean"]
            print(f"{case.name}: cost {cost}; ours {mine['mean'] * 1e3:.2f} ms, glpsol "
                  f"{theirs['mean'] * 1e3:.2f} ms", file=sys.stderr)
            rows.append((case.name, cost, mine, theirs, ratio))
    except BaseException:
        # The message names the files: they stay for a look.
        print(f"the files are kept in {work}", file=sys.stderr)
        raise
    if not args.work:
        shutil.rmtree(work)

    def ms(result):
        return f"{result['mean'] * 1e3:.2f} ± {result['stddev'] * 1e3:.2f}"

    def load(averages):
        return " ".join(f"{v:.2f}" for v in averages)

    table = [f"{len(os.sched_getaffinity(0))} CPUs (nproc), load average {load(load_before)} before, "
             f"{load(os.getloadavg())} after; {first_line(['glpsol', '--version'])}; "
             f"{first_line(['hyperfine', '--version'])}; mean ± σ of whole processes",
             "",
             "| case | cheapest | ours ms | glpsol ms | ratio |",
             "|---|---|---|---|---|"]
    table += [f"| {name} | {cost} | {ms(mine)} | {ms(theirs)} | {ratio:.2f} |"
              for name, cost, mine, theirs, ratio in rows]
    print("\n".join(table))
    if args.markdown:
        args.markdown.write_text("\n".join(table) + "\n")


if __name__ == "__main__":
    main()
