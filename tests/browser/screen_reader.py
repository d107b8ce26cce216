"""A real screen reader on the page: Orca with Chromium under Xvfb.

Everything runs in a desktop of the test's own: an Xvfb display, one
private D-Bus session holding the accessibility bus, openbox so that focus
moves as on a desktop, speech-dispatcher with an output module that appends
each utterance to a file (no sound device: espeak-ng without one hangs
speech-dispatcher), Orca, and Chromium driven by chromedriver for looking
at the page's state.  Keys go to the desktop through xdotool, as a person
types them, so that Orca hears them too.
"""
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

from page_session import CHROMEDRIVER, CHROMIUM, SITE_URL

PACKAGES = ['orca', 'speech-dispatcher', 'at-spi2-core', 'openbox', 'dbus-x11', 'xvfb', 'xdotool']
PROGRAMS = ['orca', 'speech-dispatcher', 'Xvfb', 'openbox', 'dbus-launch', 'xdotool', 'gsettings',
            '/usr/libexec/at-spi-bus-launcher']


def missing():
    """Why no screen reader can run here, or None."""
    lacking = [p for p in PROGRAMS if not (os.path.isabs(p) and os.access(p, os.X_OK) or shutil.which(p))]
    if lacking:
        return 'Orca cannot run here: %s not installed (Debian: %s)' % (', '.join(lacking), ' '.join(PACKAGES))
    return None


SPEECHD_CONF = '''AddModule "log" "sd_generic" "{conf}/modules-log.conf"
DefaultModule log
DefaultLanguage "en"
AudioOutputMethod "alsa"
AudioALSADevice "null"
'''

# One line per utterance: the time, the language and the text.
MODULE_CONF = '''GenericExecuteSynth "printf '%s [%s] %s\\\\n' \\"$(date +%s.%N)\\" \\"$LANGUAGE\\" \\'$DATA\\' >> {log}"
AddVoice "en" "MALE1" "en"
AddVoice "ja" "MALE1" "ja"
GenericLanguage "en" "en" "utf-8"
GenericLanguage "ja" "ja" "utf-8"
GenericDefaultCharset "utf-8"
GenericStripPunctChars ""
GenericPunctNone ""
GenericPunctSome ""
GenericPunctMost ""
GenericPunctAll ""
'''


class Desktop:
    """Xvfb, a private D-Bus session, the accessibility bus, openbox,
    speech-dispatcher logging to a file, Orca, and Chromium."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix='mibr-orca-')
        self.procs = []
        self.driver = None
        self.dbus_pid = None
        home = os.path.join(self.root, 'home')
        runtime = os.path.join(self.root, 'run')
        config = os.path.join(home, '.config')
        data = os.path.join(home, '.local', 'share')
        for d in (home, config, data, os.path.join(home, '.cache')):
            os.makedirs(d, exist_ok=True)
        os.makedirs(runtime, mode=0o700)
        self.spoken = os.path.join(self.root, 'spoken.txt')
        self.orca_log = os.path.join(self.root, 'orca.txt')
        open(self.spoken, 'w').close()
        speechd = os.path.join(config, 'speech-dispatcher')
        os.makedirs(speechd)
        with open(os.path.join(speechd, 'speechd.conf'), 'w') as f:
            f.write(SPEECHD_CONF.format(conf=speechd))
        with open(os.path.join(speechd, 'modules-log.conf'), 'w') as f:
            f.write(MODULE_CONF.format(log=self.spoken))
        self.env = {
            'PATH': os.environ.get('PATH', '/usr/bin:/bin'), 'HOME': home, 'XDG_RUNTIME_DIR': runtime,
            'XDG_CONFIG_HOME': config, 'XDG_DATA_HOME': data, 'XDG_CACHE_HOME': os.path.join(home, '.cache'),
            'LANG': 'C.UTF-8', 'LC_ALL': 'C.UTF-8', 'GTK_MODULES': 'gail:atk-bridge', 'NO_AT_BRIDGE': '0',
            'ACCESSIBILITY_ENABLED': '1',
        }
        try:
            self._start()
        except BaseException:
            self.close()
            raise

    def _spawn(self, args, **kw):
        p = subprocess.Popen(args, env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             start_new_session=True, **kw)
        self.procs.append(p)
        return p

    def _start(self):
        # The display: Xvfb picks a free number and writes it to the pipe.
        r, w = os.pipe()
        xvfb = subprocess.Popen(['Xvfb', '-displayfd', str(w), '-screen', '0', '1280x900x24', '-nolisten', 'tcp'],
                                pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                start_new_session=True)
        self.procs.append(xvfb)
        os.close(w)
        number = b''
        while not number.endswith(b'\n'):
            chunk = os.read(r, 16)
            if not chunk:
                raise RuntimeError('Xvfb did not start')
            number += chunk
        os.close(r)
        self.env['DISPLAY'] = ':' + number.decode().strip()
        # One private session bus for everything that follows.
        out = subprocess.run(['dbus-launch', '--sh-syntax'], env=self.env, capture_output=True, text=True,
                             check=True).stdout
        for name in ('DBUS_SESSION_BUS_ADDRESS', 'DBUS_SESSION_BUS_PID'):
            m = re.search(name + r"='?([^';\n]+)'?;", out)
            self.env[name] = m.group(1)
        self.dbus_pid = int(self.env['DBUS_SESSION_BUS_PID'])
        subprocess.run(['gsettings', 'set', 'org.gnome.desktop.interface', 'toolkit-accessibility', 'true'],
                       env=self.env, capture_output=True)
        self._spawn(['/usr/libexec/at-spi-bus-launcher', '--launch-immediately'])
        self._spawn(['openbox'])
        time.sleep(1.0)
        # Orca with its own defaults; its greeting shows that speech works.
        self._spawn(['orca', '--replace', '--debug-file=' + self.orca_log])
        if not self._wait_for_speech('Screen reader on', 30):
            try:
                with open(self.orca_log, errors='replace') as f:
                    tail = f.read()[-2000:]
            except FileNotFoundError:
                tail = '(no debug file)'
            raise RuntimeError('Orca said nothing within 30 s; the end of its debug file:\n' + tail)
        self._start_chromium()

    def _wait_for_speech(self, text, timeout):
        end = time.time() + timeout
        while time.time() < end:
            if any(text in h for h in self.heard_since(0)):
                return True
            time.sleep(0.2)
        return False

    def _start_chromium(self):
        self.profile = os.path.join(self.root, 'chromium')
        opts = webdriver.ChromeOptions()
        opts.binary_location = CHROMIUM
        for a in ['--force-renderer-accessibility', '--no-first-run', '--disable-gpu', '--disable-quic',
                  '--disable-background-networking', '--disable-component-update', '--disable-sync',
                  '--disable-dev-shm-usage', '--password-store=basic', '--user-data-dir=' + self.profile,
                  '--window-position=0,0', '--window-size=1200,860', '--lang=en-US']:
            opts.add_argument(a)
        if os.geteuid() == 0:
            opts.add_argument('--no-sandbox')
        opts.add_experimental_option('excludeSwitches', ['enable-automation'])
        service = Service(CHROMEDRIVER, env=self.env)
        self.driver = webdriver.Chrome(service=service, options=opts)

    # ---- the page -------------------------------------------------------------
    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def wait_for(self, condition, what, timeout=20):
        end = time.time() + timeout
        while time.time() < end:
            if self.js('return !!(' + condition + ');'):
                return
            time.sleep(0.05)
        raise AssertionError('page: timed out waiting for ' + what)

    def last_mode(self):
        """Orca's last word on its mode: 'Focus mode' or 'Browse mode'."""
        modes = [h for h in self.heard_since(0) if h in ('Focus mode', 'Browse mode')]
        return modes[-1] if modes else None

    # ---- keys and speech --------------------------------------------------------
    def mark(self):
        with open(self.spoken, 'rb') as f:
            return len(f.read())

    def heard_since(self, mark):
        with open(self.spoken, 'rb') as f:
            f.seek(mark)
            text = f.read().decode('utf-8', 'replace')
        out = []
        for line in text.splitlines():
            parts = line.split(' ', 2)
            if len(parts) == 3:
                out.append(parts[2].replace('\u200b', '').strip())
        return [t for t in out if t]

    def settle(self, mark, quiet=0.8, timeout=6.0):
        """What was spoken since mark, once speech has been quiet a while."""
        end = time.time() + timeout
        last, since = self.mark(), time.time()
        time.sleep(0.3)
        while time.time() < end:
            now = self.mark()
            if now != last:
                last, since = now, time.time()
            elif time.time() - since >= quiet:
                break
            time.sleep(0.05)
        return self.heard_since(mark)

    def key(self, *keys, quiet=0.8):
        """Presses each key (xdotool names) and returns what was heard."""
        m = self.mark()
        for k in keys:
            subprocess.run(['xdotool', 'key', '--delay', '120', k], env=self.env, check=True)
            time.sleep(0.15)
        return self.settle(m, quiet)

    def type(self, text, quiet=0.8):
        m = self.mark()
        subprocess.run(['xdotool', 'type', '--delay', '150', text], env=self.env, check=True)
        return self.settle(m, quiet)

    def close(self):
        if self.driver:
            try:
                self.driver.quit()
            except Exception:
                pass
        for p in reversed(self.procs):
            try:
                os.killpg(p.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        for p in reversed(self.procs):
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(p.pid, signal.SIGKILL)
        # speech-dispatcher, spawned by Orca into a session of its own.
        pidfile = os.path.join(self.env['XDG_RUNTIME_DIR'], 'speech-dispatcher', 'pid', 'speech-dispatcher.pid')
        try:
            with open(pidfile) as f:
                os.kill(int(f.read().strip()), signal.SIGTERM)
        except (OSError, ValueError):
            pass
        if self.dbus_pid:
            try:
                os.kill(self.dbus_pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        shutil.rmtree(self.root, ignore_errors=True)
