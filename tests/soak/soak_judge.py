#!/usr/bin/env python3
"""Judges the figures soak-sampler.exe wrote over a run, and draws them.

    soak_judge.py SOAK.CSV [--png PLOT.PNG]

Prints, per figure, the first and the last quarter of the run and the allowance, and fails
(exit 1) when a figure grew by more than its allowance between the two quarters, or when
Parlino took longer than 250 ms to answer WM_NULL at any moment. Exit 2: the file cannot be
judged (missing, or too few samples). Standard library only: the PNG is written with zlib.
"""
import argparse
import csv
import statistics
import struct
import sys
import zlib

WM_NULL_LIMIT_MS = 250.0
MIN_SAMPLES = 8


class Rule:
    """How one figure is compared: the statistic of each quarter and the growth allowed.

    Memory is compared by the median of each quarter, which steps over the short peaks that
    one busy moment (a burst of notices, a search's result list) gives. Counts of objects are
    compared by their maximum, as a leak of one handle per call shows as a rising ceiling
    while the number open at one moment moves with the calls in progress.
    """

    def __init__(self, statistic, absolute, relative=0.0, why="", ceiling=None):
        self.statistic = statistic
        self.absolute = absolute
        self.relative = relative
        self.why = why
        # A figure bounded by design is judged by its bound instead: the last quarter may reach
        # the ceiling, however low the first quarter was.
        self.ceiling = ceiling

    def allowance(self, first):
        return max(self.absolute, self.relative * first)


RULES = {
    "working_set_kb": Rule(
        statistics.median, 4096, 0.10,
        "Wine counts shared library pages and the system trims the set; a leak shows in"
        " private bytes first"),
    "private_kb": Rule(
        statistics.median, 2048, 0.05,
        "the heap keeps freed blocks for reuse and grows in steps; a leak of a few hundred"
        " bytes per presence notice or one kilobyte per call exceeds it at full length"),
    # Wine reports no private bytes of another process; the heap of the Linux process running
    # Parlino stands in for them (soak-sampler.exe's --exe).
    "linux_rss_anon_kb": Rule(
        statistics.median, 2048, 0.05,
        "as private bytes: the heap keeps freed blocks and grows in steps"),
    "handles": Rule(
        max, 16, 0.0,
        "the windows and threads of the calls in progress at one moment"),
    "gdi_objects": Rule(max, 20, 0.05, "one more dialog open than at the start"),
    "user_objects": Rule(max, 20, 0.05, "one more dialog open than at the start"),
    "threads": Rule(max, 2, 0.0, "the incoming calls dialog's thread and one of Wine's"),
    "windows": Rule(max, 60, 0.0, "one more dialog with its controls open than at the start"),
}
# The link's and the main window's tables: as many more entries as calls and requests can be
# in flight at once; the contact tables hold the contacts and nothing more.
TABLE_RULE = Rule(max, 10, 0.0, "calls and requests in flight at one moment")
# The link remembers the calls Skype reported ended, the last hundred of them
# (SkypeLink::kEndedCallsKept), with their incoming-call marks, so that a late answer about one is
# known as late: these two tables fill up to that over a run's first hundred calls, whatever its
# length, and never pass it with the calls in flight.
ENDED_CALL_TABLES = ("link_calls", "link_incoming_calls")
ENDED_CALL_RULE = Rule(max, 0, 0.0, "the hundred ended calls the link keeps, and calls in flight",
                       ceiling=100 + 10)
FIXED_TABLES = ("link_friends", "link_friend_list")
FIXED_RULE = Rule(max, 0, 0.0, "the contacts do not change during the run")
# Requests of the own profile and of a user's properties are kept by property: at most one
# entry per property there is.
PROPERTY_TABLES = ("link_profile_requests", "link_profile_updates", "link_user_property_requests")
PROPERTY_RULE = Rule(max, 16, 0.0, "one entry per property, whatever the number of requests")
# Written for reading a run, not judged: the depth of the main window's handlers at each sample
# and the running count of its sweeps of finished calls.
NOT_FIGURES = ("seconds", "wm_null_worst_ms", "wm_null_probes", "handler_depth",
               "finished_call_sweeps")
# The memory figures of a run shorter than this are printed and not judged: in its first minutes
# the heap swings by 2 MB from one sample to the next as the windows a user opens come and go,
# more than the calls and notices of a few minutes could leak.
MEMORY_FIGURES = ("working_set_kb", "private_kb", "linux_rss_anon_kb")
MEMORY_RUN_MIN_S = 600


def rule_for(name):
    if name in RULES:
        return RULES[name]
    if name in ENDED_CALL_TABLES:
        return ENDED_CALL_RULE
    if name in FIXED_TABLES:
        return FIXED_RULE
    if name in PROPERTY_TABLES:
        return PROPERTY_RULE
    return TABLE_RULE


def read_samples(path):
    with open(path, newline="", encoding="utf-8") as handle:
        rows = list(csv.DictReader(handle))
    samples = []
    for row in rows:
        try:
            samples.append({key: float(value) for key, value in row.items()})
        except (TypeError, ValueError):
            continue  # a line cut short when the run ended
    return samples


def quarters(samples):
    size = len(samples) // 4
    return samples[:size], samples[-size:]


def judge(samples):
    """The verdict lines and whether the run passed."""
    lines = []
    passed = True
    first, last = quarters(samples)
    span = samples[-1]["seconds"] - samples[0]["seconds"]
    names = [name for name in samples[0] if name not in NOT_FIGURES]
    for name in names:
        before = [s[name] for s in first if s[name] >= 0]
        after = [s[name] for s in last if s[name] >= 0]
        if not before or not after:
            lines.append(f"{name}: not measured")
            continue
        rule = rule_for(name)
        a, b = rule.statistic(before), rule.statistic(after)
        if name in MEMORY_FIGURES and span < MEMORY_RUN_MIN_S:
            lines.append(f"{name}: first quarter {a:g}, last quarter {b:g}, growth {b - a:+g}:"
                         f" not judged in a run under {MEMORY_RUN_MIN_S} s")
            continue
        if rule.ceiling is not None:
            ok = b <= rule.ceiling
            limit = f"at most {rule.ceiling:g}"
        else:
            ok = b - a <= rule.allowance(a)
            limit = f"allowed {rule.allowance(a):g}"
        passed &= ok
        lines.append(f"{name}: first quarter {a:g}, last quarter {b:g}, growth {b - a:+g},"
                     f" {limit} ({rule.why}): {'ok' if ok else 'GREW'}")
    worst = max(samples, key=lambda s: s["wm_null_worst_ms"])
    slow = [s for s in samples if s["wm_null_worst_ms"] > WM_NULL_LIMIT_MS]
    probes = sum(s["wm_null_probes"] for s in samples)
    verdict = "ok" if not slow else "TOO SLOW at " + ", ".join(
        f"{s['seconds']:g} s ({s['wm_null_worst_ms']:g} ms)" for s in slow)
    lines.append(f"wm_null: worst answer {worst['wm_null_worst_ms']:g} ms at"
                 f" {worst['seconds']:g} s over {probes:g} probes; limit {WM_NULL_LIMIT_MS:g} ms:"
                 f" {verdict}")
    passed &= not slow
    if probes == 0:
        lines.append("wm_null: Parlino's main window was never found")
        passed = False
    return lines, passed


# A 3x5 pixel font for the labels (upper-case shapes; the labels are written in lower case).
GLYPHS = {
    "a": ".#.#.#####.##.#", "b": "##.#.###.#.###.", "c": ".###..#..#...##",
    "d": "##.#.##.##.###.", "e": "####..##.#..###", "f": "####..##.#..#..",
    "g": ".###..#.##.#.##", "h": "#.##.#####.##.#", "i": "###.#..#..#.###",
    "j": "..#..#..##.#.#.", "k": "#.##.###.#.##.#", "l": "#..#..#..#..###",
    "m": "#.########.##.#", "n": "##.#.##.##.##.#", "o": ".#.#.##.##.#.#.",
    "p": "##.#.###.#..#..", "q": ".#.#.##.###..##", "r": "##.#.###.#.##.#",
    "s": ".###...#...###.", "t": "###.#..#..#..#.", "u": "#.##.##.##.####",
    "v": "#.##.##.##.#.#.", "w": "#.##.########.#", "x": "#.##.#.#.#.##.#",
    "y": "#.##.#.#..#..#.", "z": "###..#.#.#..###", "0": "####.##.##.####",
    "1": ".#.##..#..#.###", "2": "##...#.#.#..###", "3": "##...#.#...###.",
    "4": "#.##.####..#..#", "5": "####..##...###.", "6": ".###..####.####",
    "7": "###..#.#..#..#.", "8": "####.#####.####", "9": "####.####..###.",
    "_": "............###", ".": ".............#.", "-": "......###......",
    ":": "....#.....#....", " ": "...............", "/": "..#..#.#.#..#..",
    "(": ".#.#..#..#...#.", ")": ".#...#..#..#.#.", "+": "....#.###.#....",
}


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = bytearray(b"\xff" * (width * height * 3))

    def dot(self, x, y, color):
        if 0 <= x < self.width and 0 <= y < self.height:
            at = (y * self.width + x) * 3
            self.pixels[at:at + 3] = bytes(color)

    def line(self, x0, y0, x1, y1, color):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for k in range(steps + 1):
            self.dot(round(x0 + (x1 - x0) * k / steps), round(y0 + (y1 - y0) * k / steps), color)

    def text(self, x, y, words, color=(0, 0, 0), scale=2):
        for char in words.lower():
            glyph = GLYPHS.get(char, GLYPHS[" "]).ljust(15, ".")
            for k, cell in enumerate(glyph[:15]):
                if cell == "#":
                    for dx in range(scale):
                        for dy in range(scale):
                            self.dot(x + (k % 3) * scale + dx, y + (k // 3) * scale + dy, color)
            x += 4 * scale

    def png(self):
        raw = b"".join(b"\x00" + bytes(self.pixels[y * self.width * 3:(y + 1) * self.width * 3])
                       for y in range(self.height))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def plot(samples, path):
    """One panel per figure that moved, and WM_NULL with its limit; quarters marked."""
    names = ["wm_null_worst_ms"] + [
        name for name in samples[0] if name not in NOT_FIGURES and
        len({s[name] for s in samples}) > 1]
    width, panel, left, right = 1000, 90, 10, 10
    canvas = Canvas(width, panel * len(names) + 10)
    start, end = samples[0]["seconds"], samples[-1]["seconds"]
    span = max(end - start, 1e-9)

    def x_of(seconds):
        return left + round((seconds - start) / span * (width - left - right - 1))

    for index, name in enumerate(names):
        top = 10 + index * panel
        values = [s[name] for s in samples]
        low = min(min(values), 0) if name == "wm_null_worst_ms" else min(values)
        high = max(max(values), WM_NULL_LIMIT_MS * 1.2) if name == "wm_null_worst_ms" else max(values)
        high = high if high > low else low + 1
        plot_top, plot_bottom = top + 16, top + panel - 8

        def y_of(value):
            return plot_bottom - round((value - low) / (high - low) * (plot_bottom - plot_top))

        for quarter in (1, 2, 3):
            x = x_of(start + span * quarter / 4)
            canvas.line(x, plot_top, x, plot_bottom, (200, 200, 200))
        canvas.line(left, plot_bottom, width - right, plot_bottom, (160, 160, 160))
        if name == "wm_null_worst_ms":
            y = y_of(WM_NULL_LIMIT_MS)
            canvas.line(left, y, width - right, y, (220, 0, 0))
        points = [(x_of(s["seconds"]), y_of(s[name])) for s in samples]
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            canvas.line(x0, y0, x1, y1, (0, 70, 180))
        canvas.text(left, top + 2, f"{name}  {low:g} to {high:g}  over {span:.0f} s")
    with open(path, "wb") as handle:
        handle.write(canvas.png())


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("csv")
    parser.add_argument("--png")
    options = parser.parse_args(argv)
    try:
        samples = read_samples(options.csv)
    except OSError as error:
        print(f"soak: cannot read {options.csv}: {error}")
        return 2
    if len(samples) < MIN_SAMPLES:
        print(f"soak: {len(samples)} samples in {options.csv}, at least {MIN_SAMPLES} needed")
        return 2
    lines, passed = judge(samples)
    for line in lines:
        print("soak: " + line)
    if options.png:
        plot(samples, options.png)
        print(f"soak: plot in {options.png}")
    print("soak: " + ("passed" if passed else "FAILED"))
    return 0 if passed else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
