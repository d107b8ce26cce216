"""The web page's budgets, measured in headless Chromium (a report, not a test).

- size: mibr.wasm and the JavaScript of the page (mibr.js, page.js) before
  compression; the font and dictionary in data/ are counted apart.
- first frame: from the start of navigation to the first LCD frame the
  editor draws, on a first start (font and dictionary fetched into drive
  c:) and on later loads (read back from IndexedDB).
- key effect: for each key, the time from its keydown to the last canvas
  frame it drew, and whether that frame was drawn before the browser's next
  animation frame.

Run by scripts/web-budgets.sh, which sets what page_session needs.
"""
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'browser'))
from page_session import SITE_DIR, Browser, Keys  # noqa: E402

LOADS = int(os.environ.get('WEB_BENCH_LOADS', '10'))

# Installed once per load: a capture listener runs before the page's own.
PROBE = """
window.keyProbe = [];
window.addEventListener('keydown', () => {
  const entry = {start: performance.now(), framesBefore: Module.mibr.frames, framesAtNextFrame: null};
  window.keyProbe.push(entry);
  requestAnimationFrame(() => { entry.framesAtNextFrame = Module.mibr.frames; entry.end = Module.mibr.lastFrameAt; });
}, true);
"""


def kb(n):
    return '%.1f KB' % (n / 1024)


def main():
    sizes = {name: os.path.getsize(os.path.join(SITE_DIR, name)) for name in ('mibr.wasm', 'mibr.js', 'page.js')}
    data = {name: os.path.getsize(os.path.join(SITE_DIR, 'data', name))
            for name in ('elisa100.fnt', 'jisyo.idx', 'jisyo.dic')}
    total = sum(sizes.values())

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
        b.wait_for('window.keyProbe.every(e => e.framesAtNextFrame !== null)', 'the animation frames')
        probe = b.js('return window.keyProbe;')
    finally:
        b.close()

    # A key whose frames were drawn before the next animation frame shows
    # its effect in that frame.
    within = [p for p in probe if p['framesAtNextFrame'] > p['framesBefore']]
    latencies = [p['end'] - p['start'] for p in within]

    print('| budget | figure | limit |')
    print('|---|---|---|')
    print('| mibr.wasm | %s |  |' % kb(sizes['mibr.wasm']))
    print('| mibr.js + page.js | %s |  |' % kb(sizes['mibr.js'] + sizes['page.js']))
    print('| **wasm and JavaScript** | **%s** | 400 KB |' % kb(total))
    print('| font and dictionary (data/, apart) | %s |  |' % kb(sum(data.values())))
    print('| first LCD frame, first start (data fetched) | %.0f ms |  |' % first_start)
    print('| first LCD frame, later loads (median / max of %d) | %.0f / %.0f ms | 1000 ms |'
          % (len(loads), statistics.median(loads), max(loads)))
    print('| keys drawn before the next animation frame | %d of %d | all |' % (len(within), len(probe)))
    print('| keydown to its last frame (median / max) | %.2f / %.2f ms |  |'
          % (statistics.median(latencies), max(latencies)))


if __name__ == '__main__':
    main()
