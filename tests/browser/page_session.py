"""Driving the mibr page in headless Chromium, and the native mibr beside it.

Keys are written once and given to both: as DOM key events dispatched
through the DevTools protocol to the page, and as a key script (MIBR_KEYS)
to the native script front end.  The page's canvas is read back pixel by
pixel and compared with the native LCD image (PBM).
"""
import http.server
import os
import shutil
import subprocess
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

SITE_URL = os.environ.get('MIBR_SITE_URL', 'http://127.0.0.1:8000/')
SITE_DIR = os.environ['MIBR_SITE_DIR']          # the page folder (its data/ holds font and dictionary)
NATIVE_MIBR = os.environ['MIBR_NATIVE_BINARY']  # the Linux build of the editor
CHROMIUM = os.environ.get('MIBR_CHROMIUM', '/usr/bin/chromium')
CHROMEDRIVER = os.environ.get('MIBR_CHROMEDRIVER', '/usr/bin/chromedriver')

# DevTools modifier bits.
ALT, CTRL, META, SHIFT = 1, 2, 4, 8

NAMED = {  # key script name: (DOM key, DOM code, Windows virtual key code)
    'Enter': ('Enter', 'Enter', 13), 'Space': (' ', 'Space', 32), 'BS': ('Backspace', 'Backspace', 8),
    'Tab': ('Tab', 'Tab', 9), 'Esc': ('Escape', 'Escape', 27),
    'Left': ('ArrowLeft', 'ArrowLeft', 37), 'Up': ('ArrowUp', 'ArrowUp', 38),
    'Right': ('ArrowRight', 'ArrowRight', 39), 'Down': ('ArrowDown', 'ArrowDown', 40),
    'Home': ('Home', 'Home', 36), 'End': ('End', 'End', 35),
    'PgUp': ('PageUp', 'PageUp', 33), 'PgDn': ('PageDown', 'PageDown', 34),
}
for n in range(1, 11):
    NAMED['F%d' % n] = ('F%d' % n, 'F%d' % n, 111 + n)

SHIFTED = '~!@#$%^&*()_+{}|:"<>?'
UNSHIFTED = '`1234567890-=[]\\;\',./'
PUNCT_CODES = {'`': 'Backquote', '-': 'Minus', '=': 'Equal', '[': 'BracketLeft', ']': 'BracketRight',
               '\\': 'Backslash', ';': 'Semicolon', "'": 'Quote', ',': 'Comma', '.': 'Period',
               '/': 'Slash', ' ': 'Space'}


def char_event(c):
    """The DOM key-down of one printable ASCII character on a US keyboard."""
    shift = c.isupper() or c in SHIFTED
    base = UNSHIFTED[SHIFTED.index(c)] if c in SHIFTED else c.lower()
    if base.isalpha():
        code = 'Key' + base.upper()
    elif base.isdigit():
        code = 'Digit' + base
    else:
        code = PUNCT_CODES[base]
    return {'type': 'keyDown', 'key': c, 'code': code, 'text': c, 'modifiers': SHIFT if shift else 0,
            'windowsVirtualKeyCode': ord(base.upper()) if base.isalnum() else 0}


class Keys:
    """A key sequence, kept both as a key script and as DOM events."""

    def __init__(self):
        self.script = []
        self.events = []   # lists of DevTools Input.dispatchKeyEvent parameters, one list per key

    def text(self, s):
        for c in s:
            self.script.append('"%s"' % c.replace('\\', '\\\\').replace('"', '\\"'))
            down = char_event(c)
            up = dict(down, type='keyUp')
            up.pop('text')
            self.events.append([down, up])
        return self

    def press(self, name):
        key, code, vk = NAMED[name]
        self.script.append(name)
        down = {'type': 'rawKeyDown', 'key': key, 'code': code, 'windowsVirtualKeyCode': vk, 'modifiers': 0}
        self.events.append([down, dict(down, type='keyUp')])
        return self

    def ctrl(self, letter):
        """Ctrl with a letter key."""
        self.script.append('Ctrl+' + letter.upper())
        down = {'type': 'rawKeyDown', 'key': letter.lower(), 'code': 'Key' + letter.upper(),
                'windowsVirtualKeyCode': ord(letter.upper()), 'modifiers': CTRL}
        self.events.append([down, dict(down, type='keyUp')])
        return self

    def alt_keypad(self, number):
        """Alt held, the digits of number on the keypad, Alt released."""
        self.script.append('key:00:%02X' % (number % 256))
        alt = {'key': 'Alt', 'code': 'AltLeft', 'windowsVirtualKeyCode': 18}
        seq = [dict(alt, type='rawKeyDown', modifiers=ALT)]
        for d in str(number):
            # With NumLock off the keypad reports its navigation keys; the
            # digit is in the code.
            k = {'key': d, 'code': 'Numpad' + d, 'windowsVirtualKeyCode': 96 + int(d), 'modifiers': ALT}
            seq += [dict(k, type='rawKeyDown'), dict(k, type='keyUp')]
        seq.append(dict(alt, type='keyUp', modifiers=0))
        self.events.append(seq)
        return self

    def script_text(self):
        return ' '.join(self.script) + '\n'


# ---- the native editor -------------------------------------------------------

class NativeMachine:
    """A machine root with the page's font and dictionary on drive c:."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix='mibr-browser-native-')
        c = os.path.join(self.root, 'c')
        os.makedirs(os.path.join(c, 'font'))
        os.makedirs(os.path.join(c, 'dic'))
        data = os.path.join(SITE_DIR, 'data')
        shutil.copy(os.path.join(data, 'elisa100.fnt'), os.path.join(c, 'font'))
        shutil.copy(os.path.join(data, 'jisyo.idx'), os.path.join(c, 'dic'))
        shutil.copy(os.path.join(data, 'jisyo.dic'), os.path.join(c, 'dic'))
        self.c = c

    def run(self, doc, keys, snap=True):
        """Runs the editor on doc with the keys; the LCD image when it next
        waits for a key (snap), exit status and standard output."""
        shot = os.path.join(self.root, 'snap.pbm')
        if os.path.exists(shot):
            os.remove(shot)
        script = os.path.join(self.root, 'keys.txt')
        with open(script, 'w') as f:
            f.write(keys.script_text() + (' snap:%s\n' % shot if snap else ''))
        # Under LANG=C the native editor makes a new document in Shift-JIS
        # with CR LF, as the page does.
        env = dict(os.environ, MIBR_ROOT=self.root, MIBR_FRONTEND='script', MIBR_KEYS=script, LANG='C')
        for name in ('MIBR_SCREEN', 'LC_ALL', 'LC_CTYPE'):
            env.pop(name, None)
        p = subprocess.run([NATIVE_MIBR, doc], cwd=self.c, env=env, capture_output=True, timeout=60)
        pixels = read_pbm(shot) if snap and os.path.exists(shot) else None
        return {'status': p.returncode, 'out': p.stdout, 'pixels': pixels}

    def read(self, name):
        with open(os.path.join(self.c, name), 'rb') as f:
            return f.read()

    def close(self):
        shutil.rmtree(self.root, ignore_errors=True)


def read_pbm(path):
    """A plain PBM (P1, 240 x 64) as a string of 15360 '0'/'1'."""
    with open(path) as f:
        tokens = f.read().split()
    assert tokens[0] == 'P1' and tokens[1:3] == ['240', '64'], tokens[:3]
    return ''.join(tokens[3:])


# ---- the page ------------------------------------------------------------------

class Browser:
    """A headless Chromium with a profile of its own (its own IndexedDB)."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix='mibr-browser-profile-')
        self.downloads = tempfile.mkdtemp(prefix='mibr-browser-downloads-')
        opts = webdriver.ChromeOptions()
        opts.binary_location = CHROMIUM
        for a in ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
                  '--disable-background-networking', '--disable-component-update', '--disable-sync',
                  '--disable-dev-shm-usage', '--user-data-dir=' + self.profile, '--window-size=1100,800']:
            opts.add_argument(a)
        if os.geteuid() == 0:
            opts.add_argument('--no-sandbox')
        opts.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=opts)
        self.driver.execute_cdp_cmd('Browser.setDownloadBehavior',
                                    {'behavior': 'allow', 'downloadPath': self.downloads})

    def phone(self):
        """From now on a phone: a 390 x 844 CSS-pixel touch screen at three
        device pixels a CSS pixel, without mouse or hardware keyboard."""
        self.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                                    {'width': 390, 'height': 844, 'deviceScaleFactor': 3, 'mobile': True})
        self.driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})
        self.driver.execute_cdp_cmd('Emulation.setEmitTouchEventsForMouse', {'enabled': True,
                                                                            'configuration': 'mobile'})

    def tap(self, selector):
        """A finger's tap at the middle of the element."""
        box = self.js("const r = document.querySelector(arguments[0]).getBoundingClientRect();"
                      "return [r.left + r.width / 2, r.top + r.height / 2];", selector)
        point = [{'x': box[0], 'y': box[1]}]
        self.driver.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': 'touchStart', 'touchPoints': point})
        self.driver.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': 'touchEnd', 'touchPoints': []})

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def wait_for(self, condition, what, timeout=20):
        end = time.time() + timeout
        while time.time() < end:
            if self.js('return !!(' + condition + ');'):
                return
            time.sleep(0.05)
        raise AssertionError('page: timed out waiting for ' + what + '; state: ' +
                             str(self.js("return document.getElementById('state').textContent + ' / ' + "
                                         "document.getElementById('console').textContent")))

    def open(self, query=''):
        self.driver.get(SITE_URL + query)
        self.wait_for("document.body.dataset.ready === 'yes'", 'the page to load')

    def open_document(self, name):
        self.open('?doc=' + name)
        self.wait_for_rest()

    def wait_for_rest(self):
        """Until the editor waits for a key (or has ended)."""
        self.wait_for("document.body.dataset.ended !== undefined || "
                      "(Module.mibr.running && Module.mibr.atRest)", 'the editor to wait for a key')

    def wait_until_stored(self):
        self.wait_for("document.body.dataset.stored === 'yes' && Module.mibr.storing === 0",
                      'the drives to be stored')

    def type(self, keys):
        """Types each key and waits until the editor has taken it."""
        passed = self.js('return Module.mibr.keyEvents;')
        for seq in keys.events:
            for event in seq:
                self.driver.execute_cdp_cmd('Input.dispatchKeyEvent', event)
            passed += len(seq)
            self.wait_for('Module.mibr.keyEvents >= %d || document.body.dataset.ended !== undefined' % passed,
                          'the page to pass the key on')
            self.wait_for_rest()

    def canvas(self):
        """The canvas as '0'/'1' per pixel (1 = ink), with the number of
        pixels that are neither ink nor ground colour."""
        return self.js("""
            const c = document.getElementById('lcd');
            const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            const ground = [0xB8, 0xC4, 0xA8], ink = [0x24, 0x2C, 0x24];
            let bits = '', other = 0;
            for (let i = 0; i < d.length; i += 4) {
              const isInk = d[i] === ink[0] && d[i+1] === ink[1] && d[i+2] === ink[2];
              const isGround = d[i] === ground[0] && d[i+1] === ground[1] && d[i+2] === ground[2];
              if (!isInk && !isGround) other++;
              bits += isInk ? '1' : '0';
            }
            return {bits: bits, other: other, width: c.width, height: c.height};""")

    def file_digest(self, path):
        """SHA-256 (hex) of a file of the page's drives."""
        return self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            crypto.subtle.digest('SHA-256', FS.readFile(arguments[0])).then((d) =>
              done(Array.from(new Uint8Array(d)).map((b) => b.toString(16).padStart(2, '0')).join('')));""",
            path)

    def console_text(self):
        return self.js("return document.getElementById('console').textContent")

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)
            shutil.rmtree(self.downloads, ignore_errors=True)


def describe(bits):
    """A pixel string drawn as text rows, for failure messages."""
    return '\n'.join(bits[y * 240:(y + 1) * 240].replace('0', '.').replace('1', '#') for y in range(64))


def sjis(text):
    return text.encode('cp932')


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    """Serves a folder without a log line per request."""

    def log_message(self, *args):
        pass


class CanvasChecks:
    """For test cases with self.browser: the canvas against a native LCD."""

    def assertCanvasShows(self, expected_bits, what):
        c = self.browser.canvas()
        self.assertEqual(c['other'], 0, 'pixels in neither glass colour')
        if c['bits'] != expected_bits:
            self.fail('%s: the canvas differs from the native LCD\n-- page:\n%s\n-- native:\n%s'
                      % (what, describe(c['bits']), describe(expected_bits)))
