#!/usr/bin/env python3
"""Instructions per key of mibr's terminal front end beside nano and vim.

Every editor runs under valgrind's callgrind in a pseudo-terminal of 80 x 24
(TERM=xterm-256color) on the same document.  The set-up keys are typed one
at a time, each once the editor has answered the one before; then the counts
are zeroed (callgrind_control -z), the measured keys typed the same way, and
the counts dumped: the dump holds the measured keys alone, without start-up
or end.  Keys are sent as the terminal would, in the cursor-key mode the
editor asked for.

Start to quit is counted too: the whole run under cachegrind, from start to
a quit typed ahead (dynamic linking included), on a new document and on one
of 16,000 bytes; and the same runs timed without valgrind, mibr and nano in
turn, many times, medians compared.

  terminal_instructions.py MIBR MIBR_ROOT [RUNS]   (RUNS default 200)
"""
import concurrent.futures
import fcntl
import glob
import os
import pty
import re
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from key_instructions import short_lines, paragraphs  # noqa: E402

COLS, ROWS = 80, 24
TERM = "xterm-256color"
# Room under the 16,000-byte limit for what the measured keys insert.
BIG = 15400

DOCUMENTS = [
    ("short lines", "1 KB", lambda: short_lines(1000, False)),
    ("short lines", "16 KB", lambda: short_lines(BIG, False)),
    ("paragraphs", "1 KB", lambda: paragraphs(1000, False)),
    ("paragraphs", "16 KB", lambda: paragraphs(BIG, False)),
]

# name, measured keys; every kind starts on the document's third line.
KINDS = [
    ("Right", ["Right"] * 20),
    ("Down", ["Down"] * 20),
    ("typing", ["x"] * 20),
    ("Enter", ["Enter"] * 10),
    ("PgDn", ["PgDn"] * 5),
]

# The editors: command (the document's name appended), the keys that set up
# a kind, the key that quits an unchanged document.
EDITORS = {
    "mibr": {
        "command": lambda mibr: [mibr],
        "env": {"MIBR_FRONTEND": "terminal", "MIBR_TERMINAL": "text"},
        "setup": lambda kind: ["F10", "Down", "Down"],
        "quit": "F3",
    },
    "nano": {
        "command": lambda mibr: ["nano", "--ignorercfiles"],
        "env": {},
        "setup": lambda kind: ["Down", "Down"],
        "quit": "Ctrl+X",
    },
    # nano wrapping long lines into screen rows as mibr does: the like for
    # like on paragraphs (not timed).
    "nano -S": {
        "command": lambda mibr: ["nano", "--ignorercfiles", "--softwrap"],
        "env": {},
        "setup": lambda kind: ["Down", "Down"],
        "quit": None,
    },
    "vim": {
        "command": lambda mibr: ["vim", "-u", "NONE", "-N", "-n", "-i", "NONE"],
        "env": {},
        "setup": lambda kind: ["Down", "Down"] + (["i"] if kind in ("typing", "Enter") else []),
        "quit": None,  # not timed
    },
}


def key_bytes(key, application_cursor):
    arrows = {"Up": "A", "Down": "B", "Right": "C", "Left": "D"}
    if key in arrows:
        return ("\x1bO" if application_cursor else "\x1b[") + arrows[key]
    return {"Enter": "\r", "PgDn": "\x1b[6~", "PgUp": "\x1b[5~", "F3": "\x1bOR", "F10": "\x1b[21~",
            "Ctrl+X": "\x18"}.get(key, key)


class Pty:
    """An editor in a pseudo-terminal, and the cursor-key mode it asked for."""

    def __init__(self, argv, env, cwd):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(cwd)
            os.execvpe(argv[0], argv, env)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
        self.application_cursor = False

    def answer(self, first_wait, quiet=0.15):
        """Reads what the editor writes until it has been quiet a while."""
        got = False
        deadline = time.time() + first_wait
        while True:
            wait = quiet if got else max(0.01, deadline - time.time())
            r, _, _ = select.select([self.fd], [], [], wait)
            if not r:
                if got or time.time() >= deadline:
                    return
                continue
            try:
                data = os.read(self.fd, 65536)
            except OSError:
                return
            if not data:
                return
            got = True
            for m in re.finditer(rb"\x1b\[\?1([hl])", data):
                self.application_cursor = m.group(1) == b"h"

    def key(self, key, first_wait=3.0):
        os.write(self.fd, key_bytes(key, self.application_cursor).encode())
        self.answer(first_wait)

    def kill(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        os.waitpid(self.pid, 0)
        os.close(self.fd)


def editor_env(editor, root):
    env = {k: v for k, v in os.environ.items() if not k.startswith("MIBR_")}
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    env.update(TERM=TERM, LC_ALL="C.UTF-8", MIBR_ROOT=root, COLUMNS=str(COLS), LINES=str(ROWS))
    env.update(EDITORS[editor]["env"])
    # Valgrind counts every round of a string instruction: glibc's memmove
    # is kept to its vector loops, as a processor runs it.
    env["GLIBC_TUNABLES"] = "glibc.cpu.x86_rep_movsb_threshold=100000000"
    return env


def key_cost(mibr, root, editor, doc, kind, measured):
    with tempfile.TemporaryDirectory(prefix="mibr-terminal-keys-") as work:
        with open(os.path.join(work, "DOC.TXT"), "wb") as f:
            f.write(doc)
        out = os.path.join(work, "callgrind.out")
        argv = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out] + \
            EDITORS[editor]["command"](mibr) + ["DOC.TXT"]
        p = Pty(argv, editor_env(editor, root), work)
        try:
            p.answer(60.0, quiet=0.5)
            for k in EDITORS[editor]["setup"](kind):
                p.key(k)
            subprocess.run(["callgrind_control", "-z", str(p.pid)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            for k in measured:
                p.key(k)
            subprocess.run(["callgrind_control", "-d", str(p.pid)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        finally:
            p.kill()
        dumps = [f for f in glob.glob(out + ".*") if re.search(r"\.\d+$", f)]
        if len(dumps) != 1:
            sys.exit("no dump of %s on %s" % (editor, kind))
        with open(dumps[0]) as f:
            m = re.search(r"^summary:\s+(\d+)", f.read(), re.M)
        return int(m.group(1)) / len(measured)


def start_to_quit(argv, env, cwd, quit_key):
    """A run from start to the quit typed ahead; its wall time."""
    t = time.perf_counter()
    p = Pty(argv, env, cwd)
    os.write(p.fd, key_bytes(quit_key, False).encode())
    while True:
        try:
            if not os.read(p.fd, 65536):
                break
        except OSError:
            break
    os.waitpid(p.pid, 0)
    os.close(p.fd)
    return time.perf_counter() - t


def start_instructions(mibr, root, editor, doc):
    with tempfile.TemporaryDirectory(prefix="mibr-terminal-start-") as work:
        if doc is not None:
            with open(os.path.join(work, "DOC.TXT"), "wb") as f:
                f.write(doc)
        argv = ["valgrind", "--tool=cachegrind", "--cache-sim=no", "--cachegrind-out-file=/dev/null",
                "--log-file=" + os.path.join(work, "log")] + EDITORS[editor]["command"](mibr) + ["DOC.TXT"]
        start_to_quit(argv, editor_env(editor, root), work, EDITORS[editor]["quit"])
        with open(os.path.join(work, "log")) as f:
            m = re.search(r"I\s+refs:\s+([\d,]+)", f.read())
        return int(m.group(1).replace(",", ""))


def start_times(mibr, root, doc, runs):
    """Median wall time of mibr and of nano, run in turn."""
    times = {"mibr": [], "nano": []}
    with tempfile.TemporaryDirectory(prefix="mibr-terminal-time-") as work:
        for i in range(runs):
            for editor in ("mibr", "nano") if i % 2 == 0 else ("nano", "mibr"):
                path = os.path.join(work, "DOC.TXT")
                if doc is None:
                    if os.path.exists(path):
                        os.remove(path)
                else:
                    with open(path, "wb") as f:
                        f.write(doc)
                argv = EDITORS[editor]["command"](mibr) + ["DOC.TXT"]
                times[editor].append(start_to_quit(argv, editor_env(editor, root), work, EDITORS[editor]["quit"]))
    return {e: statistics.median(t) for e, t in times.items()}


def k(n):
    return "%.1fk" % (n / 1000.0)


def m(n):
    return "%.2fM" % (n / 1e6)


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    mibr, root = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    runs = int(sys.argv[3]) if len(sys.argv) == 4 else 200
    editors = [e for e in EDITORS if e == "mibr" or shutil.which(EDITORS[e]["command"]("")[0])]
    docs = [(kind, size, make()) for kind, size, make in DOCUMENTS]
    big = short_lines(16000, False)
    with concurrent.futures.ThreadPoolExecutor(max_workers=int(os.environ.get("JOBS", "6"))) as pool:
        jobs = {(e, di, ki): pool.submit(key_cost, mibr, root, e, doc, kind, keys)
                for e in editors for di, (_, _, doc) in enumerate(docs) for ki, (kind, keys) in enumerate(KINDS)}
        starts = {(e, d): pool.submit(start_instructions, mibr, root, e, doc)
                  for e in editors if EDITORS[e]["quit"] for d, doc in (("new", None), ("16,000 bytes", big))}
        cost = {key: job.result() for key, job in jobs.items()}
        start_cost = {key: job.result() for key, job in starts.items()}
    timed = {d: start_times(mibr, root, doc, runs) for d, doc in (("new", None), ("16,000 bytes", big))}

    print("| document | size | key | " + " | ".join(editors) + " | mibr / nano |")
    print("|---|---|---|" + "---:|" * (len(editors) + 1))
    for di, (kind, size, _) in enumerate(docs):
        for ki, (name, _) in enumerate(KINDS):
            row = [k(cost[(e, di, ki)]) for e in editors]
            ratio = cost[("mibr", di, ki)] / cost[("nano", di, ki)] if "nano" in editors else 0
            print("| %s | %s | %s | %s | %.2f |" % (kind, size, name, " | ".join(row), ratio))
    print()
    print("| start to quit | mibr | nano | mibr / nano |")
    print("|---|---:|---:|---:|")
    for d in ("new", "16,000 bytes"):
        a, b = start_cost[("mibr", d)], start_cost.get(("nano", d), 0)
        print("| instructions, %s document | %s | %s | %.2f |" % (d, m(a), m(b), a / b if b else 0))
    for d in ("new", "16,000 bytes"):
        a, b = timed[d]["mibr"], timed[d]["nano"]
        print("| median wall time, %s document | %.2f ms | %.2f ms | %.2f |" % (d, a * 1e3, b * 1e3, a / b))
    print()
    print("Opening 16,000 bytes over a new document: %s instructions (mibr), %s (nano)." % (
        m(start_cost[("mibr", "16,000 bytes")] - start_cost[("mibr", "new")]),
        m(start_cost.get(("nano", "16,000 bytes"), 0) - start_cost.get(("nano", "new"), 0))))


if __name__ == "__main__":
    main()
