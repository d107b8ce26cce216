#!/usr/bin/env python3
"""Instructions per key of the real mibr, counted by valgrind's cachegrind.

Each key kind is run twice through the script front end (MIBR_KEYS) on the
same document: once with the set-up keys alone and once with the measured
keys after them; the difference, divided by the number of measured keys, is
what one key costs.  Start-up and the end of the run cancel out, and the
count does not depend on how busy the machine is.

The floor is counted the same way with bench/floor/key_floor: laying out
the six rows of the window, laying them out and drawing their glyphs, and
one LCD refresh (of an unchanged image, after a cursor bar and after a
change of every byte).

  key_instructions.py MIBR KEY_FLOOR MIBR_ROOT [--check]

With --check the budgets are tested and the exit status is 1 when one is
missed: every key at most 60k instructions, a 16,000-byte document at most
1.2 times the 1 KB one of its kind, a Space conversion at most 80k.
"""
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

KEY_BUDGET = 60000
SPACE_BUDGET = 80000
GROWTH_BUDGET = 1.2

# Japanese texts are written here as text and stored as Shift-JIS.
SENTENCE_JA = "日本語の文章をかな漢字変換で書いてみます。"
WORDS_EN = ("the quick brown fox jumps over a lazy dog while the editor lays "
            "out every display line of the window ")


def short_lines(size, japanese):
    lines = []
    n = 0
    total = 0
    while True:
        if japanese:
            line = ("%04d" % n).encode() + SENTENCE_JA[: 6 + n % 5].encode("cp932") + b"\r\n"
        else:
            line = ("line %04d of the text" % n).encode() + b"\r\n"
        if total + len(line) > size:
            break
        lines.append(line)
        total += len(line)
        n += 1
    return b"".join(lines)


def paragraphs(size, japanese):
    """Paragraphs of 1,500 bytes (the last one cut at size)."""
    unit = SENTENCE_JA.encode("cp932") if japanese else WORDS_EN.encode()
    out = b""
    while len(out) < size:
        para = (unit * (1500 // len(unit) + 1))[:1498]
        if japanese and len(para) % 2:
            para = para[:-1]
        out += para + b"\r\n"
    out = out[:size]
    if japanese and len(out) % 2:
        out = out[:-1]
    return out


# The large documents leave room under the 16,000-byte limit for what the
# measured keys insert.
BIG = 15400

DOCUMENTS = [
    ("short lines", "1 KB", lambda: short_lines(1000, False)),
    ("short lines", "16 KB", lambda: short_lines(BIG, False)),
    ("1,500-byte paragraphs", "1 KB", lambda: paragraphs(1000, False)),
    ("1,500-byte paragraphs", "16 KB", lambda: paragraphs(BIG, False)),
    ("Japanese short lines", "1 KB", lambda: short_lines(1000, True)),
    ("Japanese short lines", "16 KB", lambda: short_lines(BIG, True)),
    ("Japanese paragraphs", "1 KB", lambda: paragraphs(1000, True)),
    ("Japanese paragraphs", "16 KB", lambda: paragraphs(BIG, True)),
]

# The cursor starts on row 2, column 10: inside a paragraph, with lines
# above and below it in the window.
PLACE = ["Down", "Down"] + ["Right"] * 10
KANA_OFF = ["F10"]

# name, set-up keys, measured keys (one key kind, or a pair that comes back
# to where it started)
KINDS = [
    ("Right/Left", KANA_OFF + PLACE, ["Right", "Left"] * 10),
    ("Down/Up", KANA_OFF + PLACE, ["Down", "Up"] * 10),
    ("PgDn/PgUp", KANA_OFF + PLACE, ["PgDn", "PgUp"] * 5),
    ("type x", KANA_OFF + PLACE, ['"x"'] * 20),
    ("Backspace", KANA_OFF + PLACE, ["BS"] * 20),
    ("Enter", KANA_OFF + PLACE, ["Enter"] * 10),
    ("Space conversion", PLACE + ['"kanji"'], ["Space"]),
    ("line paste (Ctrl+V)", KANA_OFF + PLACE + ["Ctrl+C"], ["Ctrl+V"] * 10),
    ("kana key", PLACE, ['"k"', '"a"'] * 5),
    ("kana key, prediction on", PLACE, ['"k"', '"a"'] * 5),
]
# Kinds run with prediction (F5) on, remembered as a user's earlier run
# left it.
PREDICTION_ON = {"kana key, prediction on"}


def instructions(binary, args, env, cwd):
    # Valgrind counts every round of a string instruction: glibc's memmove
    # would be counted a byte at a time where it uses rep movsb, and is kept
    # to its vector loops instead, as a processor runs it.
    env = dict(env, GLIBC_TUNABLES="glibc.cpu.x86_rep_movsb_threshold=100000000")
    r = subprocess.run(
        ["valgrind", "--tool=cachegrind", "--cache-sim=no", "--cachegrind-out-file=/dev/null",
         binary] + args,
        cwd=cwd, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
        stderr=subprocess.PIPE, text=True)
    m = re.search(r"I\s+refs:\s+([\d,]+)", r.stderr)
    if not m:
        sys.exit("valgrind gave no count for %s %s:\n%s" % (binary, args, r.stderr[-2000:]))
    return int(m.group(1).replace(",", ""))


def prediction_root(root, work):
    """A machine root beside root whose drives are root's, with prediction
    remembered on."""
    own = os.path.join(work, "root")
    os.makedirs(os.path.join(own, "c", "dic"))
    os.symlink(os.path.join(root, "c", "font"), os.path.join(own, "c", "font"))
    for name in os.listdir(os.path.join(root, "c", "dic")):
        if name.lower().startswith("jisyo."):
            os.symlink(os.path.join(root, "c", "dic", name), os.path.join(own, "c", "dic", name))
    with open(os.path.join(own, "c", "dic", "predict.cfg"), "w") as f:
        f.write("1")
    return own


def run_keys(mibr, root, doc, keys, prediction=False):
    with tempfile.TemporaryDirectory(prefix="mibr-keycost-") as work:
        if prediction:
            root = prediction_root(root, work)
        with open(os.path.join(work, "DOC.TXT"), "wb") as f:
            f.write(doc)
        with open(os.path.join(work, "keys"), "w") as f:
            f.write("\n".join(keys) + "\n")
        env = {k: v for k, v in os.environ.items() if not k.startswith("MIBR_")}
        env.update(MIBR_ROOT=root, MIBR_FRONTEND="script", MIBR_KEYS=os.path.join(work, "keys"))
        return instructions(mibr, ["DOC.TXT"], env, work)


def key_cost(mibr, root, doc, setup, measured, prediction=False):
    base = run_keys(mibr, root, doc, setup, prediction)
    full = run_keys(mibr, root, doc, setup + measured, prediction)
    return (full - base) / len(measured)


def floor_cost(key_floor, part, doc_path, base_part="none"):
    base = instructions(key_floor, [base_part, doc_path], dict(os.environ), None)
    with_part = instructions(key_floor, [part, doc_path], dict(os.environ), None)
    reps = 100
    return (with_part - base) / reps


def k(n):
    return "%.1fk" % (n / 1000.0)


def main():
    args = [a for a in sys.argv[1:] if a != "--check"]
    check = "--check" in sys.argv[1:]
    if len(args) != 3:
        sys.exit(__doc__)
    mibr, key_floor, root = (os.path.abspath(a) for a in args)
    docs = [(kind, size, make()) for kind, size, make in DOCUMENTS]
    jobs = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=int(os.environ.get("JOBS", "6"))) as pool:
        for di, (_, _, doc) in enumerate(docs):
            for ki, (name, setup, measured) in enumerate(KINDS):
                jobs[(di, ki)] = pool.submit(key_cost, mibr, root, doc, setup, measured, name in PREDICTION_ON)
        with tempfile.TemporaryDirectory(prefix="mibr-floor-") as work:
            floor_doc = os.path.join(work, "floor.txt")
            with open(floor_doc, "wb") as f:
                f.write(paragraphs(16000, False))
            # A refresh after a change is counted less the change itself.
            parts = {"layout": "none", "glyphs": "none", "refresh": "none",
                     "refresh-bar": "bar", "refresh-whole": "whole"}
            floors = {part: pool.submit(floor_cost, key_floor, part, floor_doc, base)
                      for part, base in parts.items()}
            floors = {p: f.result() for p, f in floors.items()}
        cost = {key: job.result() for key, job in jobs.items()}

    print("| document | size | " + " | ".join(name for name, _, _ in KINDS) + " |")
    print("|---|---|" + "---:|" * len(KINDS))
    for di, (kind, size, _) in enumerate(docs):
        print("| %s | %s | " % (kind, size) + " | ".join(k(cost[(di, ki)]) for ki in range(len(KINDS))) + " |")
    print()
    print("| floor | instructions |")
    print("|---|---:|")
    print("| lay out the 6 rows | %s |" % k(floors["layout"]))
    print("| lay out and draw the 6 rows (156 glyphs) | %s |" % k(floors["glyphs"]))
    print("| one LCD refresh (2,048 register/value pairs), image unchanged | %s |" % k(floors["refresh"]))
    print("| one LCD refresh, after a cursor bar drawn or erased | %s |" % k(floors["refresh-bar"]))
    print("| one LCD refresh, every byte of the image changed | %s |" % k(floors["refresh-whole"]))

    missed = []
    for di, (kind, size, _) in enumerate(docs):
        for ki, (name, _, _) in enumerate(KINDS):
            c = cost[(di, ki)]
            budget = SPACE_BUDGET if name.startswith("Space") else KEY_BUDGET
            if c > budget:
                missed.append("%s on %s, %s: %s > %s" % (name, kind, size, k(c), k(budget)))
            if size != "1 KB":
                small = cost[(di - 1, ki)]
                if small > 0 and c > GROWTH_BUDGET * small:
                    missed.append("%s on %s: 16 KB %s > %.1f x 1 KB %s"
                                  % (name, kind, k(c), GROWTH_BUDGET, k(small)))
    if missed:
        print()
        print("Budgets missed:")
        for m in missed:
            print("- " + m)
    if check and missed:
        sys.exit(1)


if __name__ == "__main__":
    main()
