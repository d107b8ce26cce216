"""The web page's budgets, measured in headless Chromium (a report, not a test).

- size: mibr.wasm and all the JavaScript of the page (mibr.js, the page's
  scripts and its service worker) before compression; the font and
  dictionary in data/ are counted apart.
- first frame: from the start of navigation to the first LCD frame the
  editor draws, on a first start (font and dictionary fetched into drive
  c:), on later loads (read back from IndexedDB), and on loads from the
  service worker's cache with the server stopped.
- key effect: for each key, the time from its keydown to the last canvas
  frame it drew, and whether that frame was drawn before the browser's next
  animation frame; the same for the key bar's buttons and a soft
  keyboard's text on a phone (from the tap's click, from the text's
  beforeinput).

Run by scripts/web-budgets.sh, which sets what page_session needs.
"""
import functools
import glob
import gzip
import http.server
import os
import shutil
import statistics
import sys
import tempfile
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'browser'))
from page_session import SITE_DIR, Browser, Keys, QuietHandler  # noqa: E402

LOADS = int(os.environ.get('WEB_BENCH_LOADS', '10'))

# Installed once per load: capture listeners run before the page's own.
PROBE = """
window.keyProbe = [];
const probe = (e) => {
  if (e.type === 'click' && !e.target.closest('#key-bar button')) return;
  const entry = {start: performance.now(), framesBefore: Module.mibr.frames, framesAtNextFrame: null};
  window.keyProbe.push(entry);
  requestAnimationFrame(() => { entry.framesAtNextFrame = Module.mibr.frames; entry.end = Module.mibr.lastFrameAt; });
};
for (const type of ['keydown', 'click', 'beforeinput']) window.addEventListener(type, probe, true);
"""


def offline_loads(b):
    """First frames of loads from the service worker's cache, with the
    page's own server (a copy of the page) stopped after the first visit."""
    folder = tempfile.mkdtemp(prefix='mibr-bench-site-')
    site = os.path.join(folder, 'site')
    shutil.copytree(SITE_DIR, site)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), functools.partial(QuietHandler, directory=site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = 'http://127.0.0.1:%d/?doc=BENCH.TXT' % server.server_address[1]
    try:
        b.driver.get(url)
        b.wait_for("document.body.dataset.ready === 'yes'", 'the page to load')
        b.wait_for_rest()
        b.wait_for('navigator.serviceWorker.controller !== null', 'the service worker to take the page')
    finally:
        server.shutdown()
        server.server_close()
    frames = []
    for _ in range(LOADS):
        b.driver.get(url)
        b.wait_for("document.body.dataset.ready === 'yes'", 'the page to load offline')
        b.wait_for_rest()
        frames.append(b.js('return Module.mibr.firstFrameAt;'))
    shutil.rmtree(folder, ignore_errors=True)
    return frames


def probe_results(b):
    b.wait_for('window.keyProbe.every(e => e.framesAtNextFrame !== null)', 'the animation frames')
    return b.js('return window.keyProbe;')


def phone_keys(b):
    """The key bar's buttons tapped and a soft keyboard's text, on a phone."""
    b.phone()
    b.open_document('PHONE.TXT')
    b.js(PROBE)
    b.tap('#lcd')
    for _ in range(3):
        for text in ('nihongo', 'kanji'):
            passed = b.js('return Module.mibr.keyEvents;')
            b.driver.execute_cdp_cmd('Input.insertText', {'text': text})
            b.wait_for('Module.mibr.keyEvents > %d' % passed, 'the text')
            b.wait_for_rest()
            for name in ('Space', 'Space', 'Enter', 'Left', 'Right', 'Home', 'End', 'BS'):
                passed = b.js('return Module.mibr.keyEvents;')
                b.tap('#key-bar button[data-key="%s"]' % name)
                b.wait_for('Module.mibr.keyEvents > %d' % passed, 'the key')
                b.wait_for_rest()
    return probe_results(b)


def within(probe):
    """The keys whose frames were drawn before the next animation frame,
    and their latencies."""
    ok = [p for p in probe if p['framesAtNextFrame'] > p['framesBefore']]
    return ok, [p['end'] - p['start'] for p in ok]


def kb(n):
    return '%.1f KB' % (n / 1024)


def main():
    sizes = {name: os.path.getsize(os.path.join(SITE_DIR, name)) for name in ['mibr.wasm'] + sorted(
        os.path.basename(p) for p in glob.glob(os.path.join(SITE_DIR, '*.js')))}
    data = {name: os.path.getsize(os.path.join(SITE_DIR, 'data', name))
            for name in ('elisa100.fnt', 'jisyo.idx', 'jisyo.dic')}
    total = sum(sizes.values())
    scripts = [n for n in sizes if n != 'mibr.wasm']

    b = Browser()
    try:
        first_start = None
        loads = []
        for i in range(LOADS + 1):
            b.open_document('BENCH.TXT')
            at = b.js('return Module.mibr.firstFrameAt;')
            if i == 0:
                first_start = at
            else:
                loads.append(at)
        b.js(PROBE)
        keys = Keys().press('F10').text('The quick brown fox jumps over the lazy dog. ' * 2)
        keys.press('Enter').press('Up').press('Right').press('Right').press('Down').press('Home')
        keys.press('F10').text('nihongo').press('Space').press('Space').press('Enter')
        b.type(keys)
        probe = probe_results(b)
        offline = offline_loads(b)
    finally:
        b.close()
    p = Browser()
    try:
        phone = phone_keys(p)
    finally:
        p.close()

    ok, latencies = within(probe)
    phone_ok, phone_latencies = within(phone)

    print('| budget | figure | limit |')
    print('|---|---|---|')
    print('| mibr.wasm | %s |  |' % kb(sizes['mibr.wasm']))
    print('| JavaScript: mibr.js, %d page scripts, sw.js | %s |  |'
          % (len([n for n in scripts if n not in ('mibr.js', 'sw.js')]), kb(sum(sizes[n] for n in scripts))))
    print('| **wasm and JavaScript** | **%s** | 400 KB |' % kb(total))
    print('| font and dictionary (data/, apart) | %s |  |' % kb(sum(data.values())))
    readings = os.path.join(SITE_DIR, 'data', 'readings.txt')
    with open(readings, 'rb') as f:
        packed = len(gzip.compress(f.read(), 9))
    print('| kanji reading table (data/readings.txt, apart; fetched at the first composition) | %s (%s gzipped) |  |'
          % (kb(os.path.getsize(readings)), kb(packed)))
    print('| first LCD frame, first start (data fetched) | %.0f ms |  |' % first_start)
    print('| first LCD frame, later loads (median / max of %d) | %.0f / %.0f ms | 1000 ms |'
          % (len(loads), statistics.median(loads), max(loads)))
    print('| first LCD frame, offline from the cache (median / max of %d) | %.0f / %.0f ms | 1000 ms |'
          % (len(offline), statistics.median(offline), max(offline)))
    print('| keys drawn before the next animation frame | %d of %d | all |' % (len(ok), len(probe)))
    print('| keydown to its last frame (median / max) | %.2f / %.2f ms |  |'
          % (statistics.median(latencies), max(latencies)))
    print('| phone: taps and soft-keyboard texts drawn before the next animation frame | %d of %d | all |'
          % (len(phone_ok), len(phone)))
    print('| phone: tap or text to its last frame (median / max) | %.2f / %.2f ms |  |'
          % (statistics.median(phone_latencies), max(phone_latencies)))


if __name__ == '__main__':
    main()
