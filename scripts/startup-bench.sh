#!/usr/bin/env bash
# Start-up of mibr side by side: the usual build (SDL2 loaded only when the
# window starts) against one built without SDL2, each run many times in
# turn with the script and the terminal front end, from start to a quit by
# F3.  Prints the Markdown table of docs/benchmarks.md: median wall time, the ratio
# to the build without SDL2, and the shared objects linked.
#   scripts/startup-bench.sh [RUNS]   (default 300)
# Uses the default font and dictionary (scripts/prepare-resources.sh) in
# MIBR_ROOT, default ~/.local/share/mibr.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-300}
with=${MIBR_BUILD_DIR:-build-run}
without=${with}-nosdl
cmake -S . -B "$with" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIBR_BUILD_TESTS=OFF >/dev/null
cmake -S . -B "$without" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIBR_BUILD_TESTS=OFF -DMIBR_WITH_SDL2=OFF >/dev/null
for b in "$with" "$without"; do cmake --build "$b" -j "$(nproc)" --target mibr mkfont mkdict mkpredict >/dev/null; done
bash scripts/prepare-resources.sh "$with" >/dev/null
python3 - "$runs" "$PWD/$with/editor/mibr" "$PWD/$without/editor/mibr" <<'PY'
import os, pty, statistics, subprocess, sys, tempfile, time

runs = int(sys.argv[1])
builds = {"SDL2 at run time": sys.argv[2], "built without SDL2": sys.argv[3]}
work = tempfile.mkdtemp(prefix="mibr-startup-")
keys = os.path.join(work, "keys")
with open(keys, "w") as f:
    f.write("F3\n")
env = {k: v for k, v in os.environ.items() if not k.startswith("MIBR_")}
if "MIBR_ROOT" in os.environ:
    env["MIBR_ROOT"] = os.environ["MIBR_ROOT"]
env["TERM"] = "xterm"
env["DISPLAY"] = env.get("DISPLAY", "")

def script_run(binary):
    e = dict(env, MIBR_FRONTEND="script", MIBR_KEYS=keys)
    t = time.perf_counter()
    p = subprocess.Popen([binary, "DOC.TXT"], cwd=work, env=e, stdin=subprocess.DEVNULL,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    p.wait()
    return time.perf_counter() - t

def terminal_run(binary):
    # A terminal of 130 x 40 with F3 typed ahead.
    e = dict(env, MIBR_FRONTEND="terminal", COLUMNS="130", LINES="40")
    t = time.perf_counter()
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(work)
        os.execve(binary, [binary, "DOC.TXT"], e)
    os.write(fd, b"\x1bOR")
    while True:
        try:
            if not os.read(fd, 65536):
                break
        except OSError:
            break
    os.waitpid(pid, 0)
    os.close(fd)
    return time.perf_counter() - t

def linked(binary):
    out = subprocess.run([binary], env=dict(env, LD_TRACE_LOADED_OBJECTS="1"), capture_output=True, text=True).stdout
    return len([l for l in out.splitlines() if l.strip()])

results = {}
for front, run in (("script", script_run), ("terminal", terminal_run)):
    times = {b: [] for b in builds}
    for i in range(runs):
        for b, binary in builds.items():
            times[b].append(run(binary))
    for b in builds:
        results[(front, b)] = statistics.median(times[b]) * 1000

print("| front end | build | start to quit (ms, median of %d) | ratio | shared objects linked |" % runs)
print("|---|---|---:|---:|---:|")
for front in ("script", "terminal"):
    base = results[(front, "built without SDL2")]
    for b, binary in builds.items():
        t = results[(front, b)]
        print("| %s | %s | %.2f | %.2f | %d |" % (front, b, t, t / base, linked(binary)))
PY
