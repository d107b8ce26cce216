"""The mibr page on a phone: touch alone, a soft keyboard's text and an
input method's, the key bar, the page without its server, and the
document list's Delete and Rename.

Run by scripts/browser-tests.sh (see page_test.py).
"""
import functools
import http.server
import os
import shutil
import tempfile
import threading
import time
import unittest

from page_session import SITE_DIR, Browser, CanvasChecks, Keys, NativeMachine, QuietHandler, sjis


# The keys of the key bar, as the key script names them.
KEY_BAR = ['F1', 'F2', 'F3', 'F4', 'F10', 'Esc', 'Tab', 'ShiftTab', 'BS', 'Home', 'Up', 'End', 'PgUp',
           'Left', 'Down', 'Right', 'PgDn', 'Ctrl+C', 'Ctrl+D', 'Ctrl+V', 'Ctrl+T', 'Ctrl+E', 'Ctrl+I',
           'Space', 'Enter']


class OwnServer:
    """A copy of the page on a server of its own, which a test can stop."""

    def __init__(self, under=''):
        """under: the path of the copy on the server ('' the top, 'a/')."""
        self.folder = tempfile.mkdtemp(prefix='mibr-browser-site-')
        self.top = os.path.join(self.folder, 'site')
        self.site = os.path.join(self.top, under)
        shutil.copytree(SITE_DIR, self.site)
        self.server = http.server.ThreadingHTTPServer(
            ('127.0.0.1', 0), functools.partial(QuietHandler, directory=self.top))
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.origin = 'http://127.0.0.1:%d/' % self.server.server_address[1]
        self.url = self.origin + under
        self.running = True

    def deploy_also(self, under):
        """Another copy of the page on the same server; returns its address."""
        shutil.copytree(SITE_DIR, os.path.join(self.top, under))
        return self.origin + under

    def stop(self):
        if self.running:
            self.server.shutdown()
            self.server.server_close()
            self.running = False

    def close(self):
        self.stop()
        shutil.rmtree(self.folder, ignore_errors=True)


class PhoneTest(CanvasChecks, unittest.TestCase):
    def setUp(self):
        self.browser = Browser()
        self.browser.phone()
        self.native = NativeMachine()

    def tearDown(self):
        self.browser.close()
        self.native.close()

    def state(self):
        return self.browser.js("return document.getElementById('state').textContent")

    def tap_key(self, name):
        """Taps a key of the key bar and waits until the editor has taken it."""
        b = self.browser
        passed = b.js('return Module.mibr.keyEvents;')
        b.tap('#key-bar button[data-key="%s"]' % name)
        b.wait_for('Module.mibr.keyEvents > %d' % passed, 'the page to pass %s on' % name)
        b.wait_for_rest()

    def soft_type(self, text, composing=None):
        """Text as a soft keyboard commits it; with composing, an input
        method's composition is shown first."""
        b = self.browser
        passed = b.js('return Module.mibr.keyEvents;')
        if composing:
            b.driver.execute_cdp_cmd('Input.imeSetComposition', {
                'text': composing, 'selectionStart': len(composing), 'selectionEnd': len(composing)})
        b.driver.execute_cdp_cmd('Input.insertText', {'text': text})
        b.wait_for('Module.mibr.keyEvents > %d' % passed, 'the page to pass the text on')
        b.wait_for_rest()
        # The field keeps nothing of it but the line the cursor is on, as
        # the page put it there: nothing can be typed twice.
        self.assertEqual(b.js("return document.getElementById('keys-in').value.replace(/^\\n/, '')"),
                         b.js("return Module.mibr.speechState().line"))

    def test_touch_alone_types_converts_and_saves(self):
        b = self.browser
        b.open_document('MEMO.TXT')
        # A tap on the LCD gives the focus to a field a phone's keyboard
        # types into, with the keyboard's own corrections off.
        b.tap('#lcd')
        field = b.js("""const f = document.activeElement;
            return {tag: f.tagName, id: f.id, editable: !f.disabled && !f.readOnly,
                    attrs: ['autocapitalize', 'autocorrect', 'autocomplete', 'spellcheck'].map(a => f.getAttribute(a))};""")
        self.assertEqual(field['tag'], 'TEXTAREA')
        self.assertTrue(field['editable'])
        self.assertEqual(field['attrs'], ['off', 'off', 'off', 'false'])
        self.assertIn('Not saved yet.', self.state())
        self.assertNotIn('Stored in this browser.', self.state())

        # Romaji from the soft keyboard, converted with the key bar's Space.
        keys = Keys().text('kanji').press('Space').press('Enter')
        native = self.native.run('MEMO.TXT', keys)
        self.soft_type('kanji')
        self.tap_key('Space')
        self.tap_key('Enter')
        self.assertCanvasShows(native['pixels'], 'romaji typed on a soft keyboard, Space and Enter tapped')
        # The key bar leaves the focus on the field (the keyboard stays open).
        self.assertEqual(b.js('return document.activeElement.id'), 'keys-in')

        # An input method's committed 日本 goes in as its Shift-JIS bytes,
        # as the native editor takes them typed at once; the soft keyboard's
        # Enter and Backspace are Enter and BS.
        keys.script += ['{ key:00:93 key:00:FA key:00:96 key:00:7B }', 'Enter', '"x"', 'BS', 'F2', '"y"']
        self.native.run('MEMO.TXT', keys, snap=False)
        saved = self.native.read('MEMO.TXT')
        self.assertTrue(saved.endswith(sjis('日本') + b'\r\n'), saved)
        self.soft_type('日本', composing='にほん')
        b.driver.execute_cdp_cmd('Input.dispatchKeyEvent', {'type': 'keyDown', 'key': 'Enter', 'code': 'Enter',
                                                            'windowsVirtualKeyCode': 13, 'text': '\r'})
        b.driver.execute_cdp_cmd('Input.dispatchKeyEvent', {'type': 'keyUp', 'key': 'Enter', 'code': 'Enter',
                                                            'windowsVirtualKeyCode': 13})
        b.wait_for_rest()
        self.soft_type('x')
        b.js("""document.getElementById('keys-in').dispatchEvent(
            new InputEvent('beforeinput', {inputType: 'deleteContentBackward', cancelable: true}));""")
        b.wait_for_rest()
        self.tap_key('F2')
        self.soft_type('y')
        b.wait_until_stored()
        self.assertEqual(bytes(b.js("return Array.from(Module.mibr.readDocument('MEMO.TXT'));")), saved)
        self.assertIn('Stored in this browser.', self.state())
        # The screen's text copy: the document rows and the status row as
        # text, in Japanese, not a live region (what is announced has
        # regions of its own), its line-end marks hidden from a reader.
        region = b.js("""const r = document.getElementById('lcd-text');
            return {live: r.getAttribute('aria-live'), lang: r.closest('[lang]').lang,
                    hidden: Array.from(r.querySelectorAll('[aria-hidden=true]')).map(m => m.textContent),
                    rows: Array.from(r.children).map(c => c.textContent)};""")
        self.assertIsNone(region['live'])
        self.assertEqual(region['lang'], 'ja')
        self.assertEqual(region['hidden'], ['¶', '¶'])
        self.assertEqual(len(region['rows']), 7)
        # Each line with the LCD's line-end mark, the second one empty; the
        # status row is blank after the save.
        self.assertEqual(region['rows'], ['漢字日本¶', '¶', '', '', '', '', ''])

    def test_a_key_of_the_bar_comes_after_what_is_being_composed(self):
        # A phone's keyboard may hold romaji as a composition until the word
        # ends: the key bar's Space must convert them, not come first.
        keys = Keys().text('kanji').press('Space')
        native = self.native.run('MEMO.TXT', keys)
        b = self.browser
        b.open_document('MEMO.TXT')
        b.tap('#lcd')
        b.driver.execute_cdp_cmd('Input.imeSetComposition', {'text': 'kanji', 'selectionStart': 5, 'selectionEnd': 5})
        self.tap_key('Space')
        self.assertCanvasShows(native['pixels'], 'the composition typed before Space')
        self.assertEqual(b.js("return document.getElementById('keys-in').value"), '')
        self.assertEqual(b.js('return document.activeElement.id'), 'keys-in')

    def test_a_character_without_shift_jis_is_left_out_and_said(self):
        b = self.browser
        b.open_document('MEMO.TXT')
        b.tap('#lcd')
        self.tap_key('F10')
        self.soft_type('a\U0001F600b')  # an emoji has no Shift-JIS form
        self.assertIn('1 character has no Shift-JIS form',
                      b.js("return document.getElementById('input-note').textContent"))
        self.tap_key('F2')
        self.soft_type('y')
        b.wait_until_stored()
        self.assertEqual(bytes(b.js("return Array.from(Module.mibr.readDocument('MEMO.TXT'));")), b'ab')

    def test_copy_text_puts_the_document_on_the_clipboard_as_utf8(self):
        b = self.browser
        b.driver.execute_cdp_cmd('Browser.grantPermissions',
                                 {'permissions': ['clipboardReadWrite', 'clipboardSanitizedWrite']})
        b.open_document('MEMO.TXT')
        b.tap('#lcd')
        self.tap_key('F10')
        self.soft_type('ab\n')
        # A phone's wave dash is the editor's 8160h, which UTF-8 files
        # write as the full-width tilde.
        self.soft_type('日本〜', composing='にほん〜')
        # Not saved: the text copied is the one being edited.
        b.tap('#copy-text')
        b.wait_for("document.getElementById('input-note').textContent.startsWith('The document is on')", 'the copy')
        clip = b.driver.execute_async_script(
            "const done = arguments[arguments.length - 1]; navigator.clipboard.readText().then(done, (e) => done('! ' + e));")
        self.assertEqual(clip, 'ab\n日本～')
        # A byte that no Unicode character stands for stops it, with the
        # conversion's reason.
        b.type(Keys().alt_keypad(128))
        b.tap('#copy-text')
        b.wait_for("document.getElementById('input-note').textContent.startsWith('Not copied')", 'the refusal')
        self.assertIn('line 2', b.js("return document.getElementById('input-note').textContent"))

    def test_the_key_bar_fits_a_thumb_and_keeps_the_lcd_in_view(self):
        b = self.browser
        b.open_document('MEMO.TXT')
        bar = b.js("""const bar = document.getElementById('key-bar');
            return {hidden: bar.hidden, keys: Array.from(bar.querySelectorAll('button')).map(k => {
              const r = k.getBoundingClientRect();
              return {name: k.dataset.key, w: r.width, h: r.height, right: r.right};
            })};""")
        self.assertFalse(bar['hidden'], 'shown on a touch screen by default')
        self.assertEqual(sorted(k['name'] for k in bar['keys']), sorted(KEY_BAR))
        for k in bar['keys']:
            self.assertGreaterEqual(min(k['w'], k['h']), 40, k)
            self.assertLessEqual(k['right'], 390, k)
        lcd = b.js("return document.getElementById('lcd').getBoundingClientRect().toJSON();")
        # A phone's keyboard takes the lower half of the screen or less.
        self.assertGreaterEqual(lcd['top'], 0)
        self.assertLessEqual(lcd['bottom'], 844 / 2)
        self.assertLessEqual(lcd['right'], 390)
        self.assertEqual(b.js("return document.getElementById('lcd').getAttribute('role')"), 'img')
        self.assertTrue(b.js("return document.getElementById('lcd').getAttribute('aria-label')"))
        shot = os.environ.get('MIBR_PHONE_SCREENSHOT')
        if shot:
            b.tap('#lcd')
            self.soft_type('nihongo')
            self.tap_key('Space')
            b.driver.save_screenshot(shot)

    def test_each_key_of_the_bar_is_the_key_it_names(self):
        # Each key but F3 (which ends the run) tapped in the main loop after
        # a kana, against the same keys from the native key script.
        names = [n for n in KEY_BAR if n != 'F3']
        keys = Keys()
        for n in names:
            keys.text('ka').press('Enter')
            keys.script.append(n)
            if n == 'F2':
                keys.text('n')
            if n == 'F1':
                keys.press('Esc')
        native = self.native.run('MEMO.TXT', keys)
        self.assertIsNotNone(native['pixels'], native)
        b = self.browser
        b.open_document('MEMO.TXT')
        b.tap('#lcd')
        for n in names:
            self.soft_type('ka')
            self.tap_key('Enter')
            self.tap_key(n)
            if n == 'F2':
                self.soft_type('n')
            if n == 'F1':
                self.tap_key('Esc')
        self.assertCanvasShows(native['pixels'], 'every key of the key bar')

    def test_a_reload_without_the_server_opens_and_edits_the_document(self):
        server = OwnServer()
        try:
            b = self.browser
            first = Keys().press('F10').text('offline memo').press('Enter').press('F2').text('y')
            self.native.run('MEMO.TXT', first, snap=False)
            reopened = self.native.run('MEMO.TXT', Keys())
            b.driver.get(server.url + '?doc=MEMO.TXT')
            b.wait_for("document.body.dataset.ready === 'yes'", 'the page to load')
            b.wait_for_rest()
            b.type(first)
            b.wait_until_stored()
            # Once the service worker has cached the page, the server goes.
            b.wait_for('navigator.serviceWorker.controller !== null', 'the service worker to take the page')
            cached = b.driver.execute_async_script("""
                const done = arguments[arguments.length - 1];
                caches.keys().then(async (names) => {
                  const mine = names.filter((n) => n.startsWith('mibr '));
                  const c = await caches.open(mine[0]);
                  done({names: mine, urls: (await c.keys()).map((r) => new URL(r.url).pathname)});
                });""")
            self.assertEqual(len(cached['names']), 1, cached)
            for path in ('/', '/mibr.wasm', '/mibr.js', '/data/jisyo.dic', '/data/elisa100.fnt', '/licences.html',
                         '/LICENSE.txt'):
                self.assertIn(path, cached['urls'])
            server.stop()
            b.driver.get(server.url + '?doc=MEMO.TXT')
            b.wait_for("document.body.dataset.ready === 'yes'", 'the page to load without its server')
            b.wait_for_rest()
            self.assertCanvasShows(reopened['pixels'], 'the saved document, offline')
            # And it still edits and saves.
            more = Keys().press('F10').text('more').press('F2').text('y')
            b.type(more)
            b.wait_until_stored()
            self.native.run('MEMO.TXT', more, snap=False)
            self.assertEqual(bytes(b.js("return Array.from(Module.mibr.readDocument('MEMO.TXT'));")),
                             self.native.read('MEMO.TXT'))
        finally:
            server.close()

    def test_a_new_build_replaces_the_cache_but_not_the_learned_dictionary(self):
        server = OwnServer()
        try:
            b = self.browser
            learn = Keys().press('F4').text('kanji').press('Space').press('Space').press('Enter')
            b.driver.get(server.url + '?doc=MEMO.TXT')
            b.wait_for("document.body.dataset.ready === 'yes'", 'the page to load')
            b.wait_for_rest()
            b.type(learn)
            b.wait_until_stored()
            learned = b.file_digest('/mibr/c/dic/jisyo.dic')
            b.wait_for('navigator.serviceWorker.controller !== null', 'the service worker to take the page')
            names = b.driver.execute_async_script(
                "const done = arguments[arguments.length - 1]; caches.keys().then(done);")
            # A rebuild: another page and another service worker.
            index = os.path.join(server.site, 'index.html')
            with open(index, 'a') as f:
                f.write('<!-- rebuilt -->\n')
            sw = os.path.join(server.site, 'sw.js')
            with open(sw) as f:
                text = f.read()
            with open(sw, 'w') as f:
                f.write(text.replace("const cacheName = cachePrefix + '", "const cacheName = cachePrefix + 'rebuilt"))
            b.driver.get(server.url + '?doc=MEMO.TXT')
            b.wait_for_rest()
            now = names
            end = time.time() + 30
            while time.time() < end:
                now = b.driver.execute_async_script(
                    "const done = arguments[arguments.length - 1]; caches.keys().then(done);")
                if len(now) == 1 and now[0].startswith('mibr %s rebuilt' % server.url):
                    break
                time.sleep(0.2)
            self.assertEqual(len(now), 1, now)
            self.assertTrue(now[0].startswith('mibr %s rebuilt' % server.url), now)
            self.assertNotIn(now[0], names)
            self.assertEqual(b.file_digest('/mibr/c/dic/jisyo.dic'), learned)
        finally:
            server.close()

    def test_two_deployments_on_one_site_keep_each_their_own_offline_copy(self):
        # The second copy lies inside the first's folder, where the first's
        # worker also answers until the second's own takes over.
        server = OwnServer('one/')
        try:
            b = self.browser
            two = server.deploy_also('one/two/')
            names = []
            for url in (server.url, two):
                b.driver.get(url + '?doc=MEMO.TXT')
                b.wait_for("document.body.dataset.ready === 'yes'", 'the page at ' + url + ' to load')
                b.wait_for_rest()
                end = time.time() + 30
                while time.time() < end:
                    names = b.driver.execute_async_script(
                        "const done = arguments[arguments.length - 1]; caches.keys().then(done);")
                    if any(n.startswith('mibr %s ' % url) for n in names):
                        break
                    time.sleep(0.2)
            own = lambda url: [n for n in names if n.startswith('mibr %s ' % url)]
            self.assertEqual(len(own(server.url)), 1, names)
            self.assertEqual(len(own(two)), 1, names)
            # Once the second worker is activated its cleaning is done (the
            # activate event's work comes first): the first's cache is left.
            end = time.time() + 30
            while time.time() < end and not b.driver.execute_async_script("""
                    const done = arguments[arguments.length - 1];
                    navigator.serviceWorker.getRegistration(arguments[0]).then(
                      (r) => done(!!(r && r.active && r.active.state === 'activated')));""", two):
                time.sleep(0.2)
            names = b.driver.execute_async_script(
                "const done = arguments[arguments.length - 1]; caches.keys().then(done);")
            self.assertEqual(len(own(server.url)), 1, names)
            self.assertEqual(len(own(two)), 1, names)
        finally:
            server.close()

    def test_delete_and_rename(self):
        b = self.browser
        b.open()
        for name, content in (('A.TXT', sjis('あ\r\n')), ('B.TXT', b'b\r\n')):
            b.js("return Module.mibr.writeDocument(arguments[0], new Uint8Array(arguments[1])).then(() => 0);",
                 name, list(content))
        b.js('showDocuments();')
        b.wait_until_stored()

        def listed():
            return b.js("return Array.from(document.querySelectorAll('#document-list a')).map(a => a.textContent);")

        def said():
            return b.js("return document.getElementById('upload-state').textContent")

        def press(action, name, answer):
            b.js("window.prompt = () => arguments[0]; window.confirm = () => arguments[0];"
                 "document.querySelector('#document-list button[data-action=\"%s\"][data-name=\"%s\"]').click();"
                 % (action, name), answer)
            b.wait_until_stored()

        self.assertEqual(listed(), ['A.TXT', 'B.TXT'])
        # Refused with the editor's reason, or because the name is taken.
        press('rename', 'A.TXT', 'TOOLONGNAME.TXT')
        self.assertIn('Invalid filename [TOOLONGNAME.TXT]', said())
        press('rename', 'A.TXT', 'b.txt')
        self.assertIn('B.TXT already exists', said())
        press('rename', 'A.TXT', None)   # cancelled
        self.assertEqual(listed(), ['A.TXT', 'B.TXT'])
        press('rename', 'A.TXT', 'NOTE.TXT')
        self.assertEqual(listed(), ['B.TXT', 'NOTE.TXT'])
        self.assertEqual(bytes(b.js("return Array.from(Module.mibr.readDocument('NOTE.TXT'));")), sjis('あ\r\n'))
        press('delete', 'B.TXT', False)  # asked, and the answer is no
        self.assertEqual(listed(), ['B.TXT', 'NOTE.TXT'])
        press('delete', 'B.TXT', True)
        self.assertEqual(listed(), ['NOTE.TXT'])
        # Both outlast a reload.
        b.open()
        self.assertEqual(listed(), ['NOTE.TXT'])

        # The document open in the editor is left alone.
        b.open_document('NOTE.TXT')
        press('delete', 'NOTE.TXT', True)
        self.assertIn('open in the editor', said())
        press('rename', 'NOTE.TXT', 'X.TXT')
        self.assertIn('open in the editor', said())
        self.assertEqual(listed(), ['NOTE.TXT'])


if __name__ == '__main__':
    unittest.main()
