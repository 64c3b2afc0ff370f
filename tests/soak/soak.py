#!/usr/bin/env python3
"""Random play through the headless runner, in every video configuration.

Usage: soak.py BUILD_DIR EVENTS [--seed S] [--keep DIR]

BUILD_DIR holds ninegrid-sim (meant to be the sanitizer build) and
ninegrid.dat. A seeded generator writes scripts of random input: clicks
anywhere (on and off the board, either button), presses and releases that
need not pair up, moves, waits, and every key but ESC, sometimes a key and a
click in the same step. The puzzle library holds nearly solved puzzles
(nearly_solved.txt beside this file, one empty cell each) and now and then
the script tries every digit in each of their empty cells, so wins happen.

The events are shared out over the six configurations: VGA and CGA-only
machines, without and with /cga, each with and without /nodbuf. Every run
must end with status 3 (the script used up while the game waits for input)
and no sanitizer report, leave a saved game of exactly 163 bytes if any and
no other new file, and the first run of each configuration is played twice
to check that the same seed gives the same final shot. In the second run of
each configuration the saved game is a directory, so every save fails; the
directory must stay as it was. Prints events per
second. Exit status 1 when any check fails.
"""
import argparse
import concurrent.futures
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
CONFIGURATIONS = [
    ("vga", [], []),
    ("vga-nodbuf", [], ["/nodbuf"]),
    ("vga-cga", [], ["/cga"]),
    ("vga-cga-nodbuf", [], ["/cga", "/nodbuf"]),
    ("cga-only", ["--cga-only"], []),
    ("cga-only-nodbuf", ["--cga-only"], ["/nodbuf"]),
]
EVENTS_PER_RUN = 2500
SAVE_SIZE = 163
ENDED = "script ended while the game was waiting for input"
NAMED_KEYS = ["SPACE", "ENTER", "BACKSPACE", "TAB", "UP", "DOWN", "LEFT", "RIGHT", "HOME",
              "END", "PGUP", "PGDN", "INS", "DEL"] + ["F%d" % n for n in range(1, 13)]
PRINTABLE = [chr(c) for c in range(0x21, 0x7F)]


def read_library():
    with open(os.path.join(HERE, "nearly_solved.txt")) as f:
        lines = [line.strip() for line in f if line.strip()]
    blanks = sorted({p for line in lines for p, c in enumerate(line) if c == "."})
    return lines, blanks


def library_bytes(lines):
    out = bytearray()
    for line in lines:
        nibbles = [0 if c == "." else int(c) for c in line] + [0]
        out += bytes(nibbles[i] << 4 | nibbles[i + 1] for i in range(0, 82, 2))
    return bytes(out)


def cell_centre(position):
    row, column = divmod(position, 9)
    return 90 + 21 * column + column // 3 + 11, 17 + 18 * row + row // 3 + 9


def random_key(rng):
    roll = rng.random()
    if roll < 0.35:
        return rng.choice("123456789")
    if roll < 0.55:
        return rng.choice(["c", "n", "SPACE", "F1", "F5", "F7", "C", "N"])
    if roll < 0.75:
        return rng.choice(NAMED_KEYS)
    return rng.choice(PRINTABLE)


def random_point(rng):
    roll = rng.random()
    if roll < 0.45:
        x, y = cell_centre(rng.randrange(81))
        return x + rng.randint(-11, 11), y + rng.randint(-9, 9)
    if roll < 0.6:
        return 45 + rng.randint(-12, 12), 20 * rng.randint(1, 9) - 1 + rng.randint(-9, 9)
    return rng.randrange(320), rng.randrange(200)


def random_event(rng):
    roll = rng.random()
    button = rng.choice(["left", "left", "right"])
    x, y = random_point(rng)
    if roll < 0.45:
        return "click %d %d %s" % (max(0, min(319, x)), max(0, min(199, y)), button)
    if roll < 0.75:
        return "key " + random_key(rng)
    if roll < 0.82:
        verb = rng.choice(["press", "release"])
        return "%s %s %d %d" % (verb, button, max(0, min(319, x)), max(0, min(199, y)))
    if roll < 0.86:
        return "move %d %d" % (rng.randrange(320), rng.randrange(200))
    if roll < 0.92:
        return "wait %d" % rng.choice([0, 10, 100, 600, 1500, 3000])
    # A key and a click in the same step: a key the game takes drops the
    # release read in the same pass. (The script cannot write the key ';'
    # before " ; ".)
    key = random_key(rng)
    while key == ";":
        key = random_key(rng)
    return "key %s ; click %d %d %s" % (key, rng.randrange(320), rng.randrange(200), button)


def solve_attempt(blanks):
    """Tries every digit in every cell that is empty in some puzzle of the
    library, as laid in either way round: a fresh puzzle is then solved."""
    lines = []
    for digit in range(1, 10):
        lines.append("key %d" % digit)
        for p in sorted(set(blanks) | {80 - b for b in blanks}):
            lines.append("click %d %d left" % cell_centre(p))
    return lines


def make_script(seed, events, blanks, shot):
    rng = random.Random(seed)
    lines = []
    while len(lines) < events:
        if rng.random() < 0.002:
            lines += solve_attempt(blanks)
        else:
            lines.append(random_event(rng))
    lines = lines[:events]
    lines.append("shot " + shot)
    return "\n".join(lines) + "\n", len(lines)


def run_once(sim, dat, library, configuration, seed, events, blanks, work, blocked):
    """One run in a fresh program directory; answers (events, failures,
    final shot bytes). blocked: the saved game is a directory, so that every
    save fails."""
    name, sim_options, game_options = configuration
    rng = random.Random(seed)
    clock = "%02d:%02d:%02d" % (rng.randrange(24), rng.randrange(60), rng.randrange(60))
    run_dir = tempfile.mkdtemp(prefix="%s-%d-" % (name, seed), dir=work)
    program_dir = os.path.join(run_dir, "program")
    os.mkdir(program_dir)
    shutil.copy(dat, os.path.join(program_dir, "ninegrid.dat"))
    with open(os.path.join(program_dir, "ninegrid.lev"), "wb") as f:
        f.write(library)
    save = os.path.join(program_dir, "ninegrid.sav")
    if blocked:
        os.mkdir(save)
    shot = os.path.join(run_dir, "final.png")
    script, steps = make_script(seed, events, blanks, shot)
    script_path = os.path.join(run_dir, "script.txt")
    with open(script_path, "w") as f:
        f.write(script)

    command = [sim, "--script", script_path, "--exe-dir", program_dir, "--time", clock]
    command += sim_options + ["--"] + game_options
    done = subprocess.run(command, capture_output=True, text=True, errors="replace")
    where = "%s seed %d (script %s)" % (name, seed, script_path)
    failures = []
    if done.returncode != 3:
        failures.append("%s: exit status %d, not 3" % (where, done.returncode))
    if done.stderr.strip() != ENDED:
        failures.append("%s: unexpected standard error:\n%s" % (where, done.stderr[-3000:]))
    files = sorted(os.listdir(program_dir))
    stray = [f for f in files if f not in ("ninegrid.dat", "ninegrid.lev", "ninegrid.sav")]
    if stray:
        failures.append("%s: stray files %s" % (where, stray))
    if blocked and (not os.path.isdir(save) or os.listdir(save)):
        failures.append("%s: the blocking directory did not stay as it was" % where)
    elif not blocked and os.path.exists(save) and os.path.getsize(save) != SAVE_SIZE:
        failures.append("%s: saved game of %d bytes" % (where, os.path.getsize(save)))
    picture = b""
    if os.path.exists(shot):
        with open(shot, "rb") as f:
            picture = f.read()
    else:
        failures.append("%s: no final shot" % where)
    if not failures:
        shutil.rmtree(run_dir)
    return steps, failures, picture


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build_dir")
    parser.add_argument("events", type=int)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--keep", help="directory for the runs (kept when a run fails)")
    args = parser.parse_args()

    sim = os.path.join(args.build_dir, "ninegrid-sim")
    dat = os.path.join(args.build_dir, "ninegrid.dat")
    lines, blanks = read_library()
    library = library_bytes(lines)
    work = args.keep or tempfile.mkdtemp(prefix="ninegrid-soak-")
    os.makedirs(work, exist_ok=True)

    # Each configuration gets its share of the events, in at least two runs
    # of up to EVENTS_PER_RUN; the first run of each is also played a second time,
    # and in the second every save fails.
    jobs = []
    share = max(1, args.events // len(CONFIGURATIONS))
    per_run = min(EVENTS_PER_RUN, (share + 1) // 2) or 1
    for index, configuration in enumerate(CONFIGURATIONS):
        left = share
        run = 0
        while left > 0:
            events = min(per_run, left)
            seed = args.seed * 100003 + index * 1009 + run
            jobs.append((configuration, seed, events, run == 0, run == 1))
            left -= events
            run += 1

    started = time.monotonic()
    total = 0
    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 1) as pool:
        futures = []
        for configuration, seed, events, twice, blocked in jobs:
            for _ in range(2 if twice else 1):
                futures.append((configuration, seed, pool.submit(
                    run_once, sim, dat, library, configuration, seed, events, blanks, work,
                    blocked)))
        shots = {}
        for configuration, seed, future in futures:
            steps, run_failures, picture = future.result()
            total += steps
            failures += run_failures
            key = (configuration[0], seed)
            if key in shots and shots[key] != picture:
                failures.append("%s seed %d: the same seed gave another final shot" % key)
            shots[key] = picture
    seconds = time.monotonic() - started

    print("soak: %d events in %d runs over %d configurations, %.1f s, %.0f events/s"
          % (total, len(futures), len(CONFIGURATIONS), seconds, total / seconds))
    for failure in failures:
        print("soak: FAILED " + failure, file=sys.stderr)
    if not args.keep and not failures:
        shutil.rmtree(work)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
