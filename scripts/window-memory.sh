#!/usr/bin/env bash
# The window front end under Xvfb on a 16,000-byte document: the time from
# the start to the first frame the LCD completes (median of RUNS runs) and
# the peak resident memory (VmHWM) once it is shown.  Prints the table of docs/benchmarks.md.
#   scripts/window-memory.sh [RUNS]   (default 20)
# Uses the default font and dictionary (scripts/prepare-resources.sh) in a
# folder of the build, MIBR_BUILD_DIR (default build-bench).
# SDL_FRAMEBUFFER_ACCELERATION=1 in the environment measures the window
# presented through OpenGL instead.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}
build=${MIBR_BUILD_DIR:-build-bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "${JOBS:-8}" --target mibr mkfont mkdict mkpredict >/dev/null
root="$(cd "$build" && pwd)/key-instructions-root"
MIBR_ROOT="$root" bash scripts/prepare-resources.sh "$build" >/dev/null
python3 - "$runs" "$build/editor/mibr" "$root" <<'PY'
import os, signal, statistics, subprocess, sys, tempfile, time

runs, binary, root = int(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3]
work = tempfile.mkdtemp(prefix="mibr-window-")
line = b"abcdefghijklmnopqrstuvwxy\r\n"
with open(os.path.join(work, "DOC.TXT"), "wb") as f:
    f.write((line * (16000 // len(line) + 1))[:16000])
r, w = os.pipe()
xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                        pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
os.close(w)
display = b""
while not display.endswith(b"\n"):
    chunk = os.read(r, 16)
    if not chunk:
        sys.exit("Xvfb did not start")
    display += chunk
os.close(r)
env = {k: v for k, v in os.environ.items() if not k.startswith("MIBR_")}
env.update(DISPLAY=":" + display.decode().strip(), MIBR_ROOT=root, MIBR_FRONTEND="window")
firsts, peaks = [], []
try:
    for i in range(runs):
        trace = os.path.join(work, "trace%d" % i)
        e = dict(env, MIBR_TRACE=trace)
        t0 = time.perf_counter()
        p = subprocess.Popen([binary, "DOC.TXT"], cwd=work, env=e, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        while True:
            try:
                with open(trace) as f:
                    if "frame" in f.read():
                        break
            except FileNotFoundError:
                pass
            if p.poll() is not None:
                sys.exit("mibr ended before its first frame")
            time.sleep(0.0005)
        firsts.append(time.perf_counter() - t0)
        time.sleep(0.3)   # the window painted, the front end idle
        with open("/proc/%d/status" % p.pid) as f:
            hwm = [l for l in f if l.startswith("VmHWM:")][0]
        peaks.append(int(hwm.split()[1]) / 1024.0)
        p.send_signal(signal.SIGTERM)
        p.wait()
finally:
    xvfb.terminate()
    xvfb.wait()
gl = os.environ.get("SDL_FRAMEBUFFER_ACCELERATION", "")
print("| window (%s) | start to first frame, median (ms) | peak resident (MB) |" %
      ("SDL_FRAMEBUFFER_ACCELERATION=" + gl if gl else "default"))
print("|---|---:|---:|")
print("| 16,000-byte document under Xvfb | %.1f | %.1f |" % (statistics.median(firsts) * 1000, max(peaks)))
PY
