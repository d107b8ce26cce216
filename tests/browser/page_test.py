"""The mibr page in headless Chromium, against the native editor.

Run by scripts/browser-tests.sh, which builds the page, serves it on the
loopback and sets MIBR_SITE_URL, MIBR_SITE_DIR and MIBR_NATIVE_BINARY.
"""
import functools
import hashlib
import http.server
import os
import shutil
import tempfile
import threading
import time
import unittest

from page_session import SITE_DIR, Browser, CanvasChecks, Keys, NativeMachine, QuietHandler, sjis


LEAVING_ASKS = """const e = new Event('beforeunload', {cancelable: true});
    window.dispatchEvent(e);
    return e.defaultPrevented;"""


class PageTest(CanvasChecks, unittest.TestCase):
    def setUp(self):
        self.browser = Browser()
        self.native = NativeMachine()

    def tearDown(self):
        self.browser.close()
        self.native.close()

    def assertCanvasShows(self, expected_bits, what):
        c = self.browser.canvas()
        self.assertEqual((c['width'], c['height']), (240, 64))
        super().assertCanvasShows(expected_bits, what)

    def test_typing_draws_what_the_native_editor_shows(self):
        keys = (Keys().text('nihongo').press('Space').press('Enter')
                .press('F10').text(' Tab:"q" ').alt_keypad(177).alt_keypad(182).press('Enter')
                .press('F10').text('kanji').press('Space').press('Space'))
        native = self.native.run('MEMO.TXT', keys)
        self.assertIsNotNone(native['pixels'], native)
        self.browser.open_document('MEMO.TXT')
        # ?doc= opens the document with the keyboard on the LCD's field.
        self.assertEqual(self.browser.js('return document.activeElement.id'), 'keys-in')
        self.browser.type(keys)
        self.assertCanvasShows(native['pixels'], 'romaji, conversion, ASCII and Alt+keypad bytes')
        # Unsaved changes: leaving the page asks first.
        self.assertTrue(self.browser.js(LEAVING_ASKS))
        # The canvas is shown at a whole factor of device pixels.
        scale = self.browser.js("""const c = document.getElementById('lcd');
            return c.getBoundingClientRect().width * devicePixelRatio / 240;""")
        self.assertEqual(scale, int(scale))
        self.assertGreaterEqual(scale, 2)

    def test_the_help_screen_and_line_keys_draw_as_natively(self):
        help_screen = Keys().press('F1')
        native_help = self.native.run('MEMO.TXT', help_screen)
        then = (Keys().press('F1').press('Esc').press('F10').text('line one').press('Enter').press('Up')
                .ctrl('c').press('Down').ctrl('v').ctrl('v').ctrl('i'))
        native_then = self.native.run('MEMO.TXT', then)
        b = self.browser
        b.open_document('MEMO.TXT')
        host_line = "document.getElementById('host-line').textContent"
        # The host's line names the keys, and while the help is up says
        # what its rows mean in English.
        b.wait_for(host_line + ".endsWith('F1 help  F2 save  F3 quit  F10 \u304b\u306a/direct')", 'the key names')
        b.type(help_screen)
        self.assertCanvasShows(native_help['pixels'], 'the help screen')
        b.wait_for(host_line + ".includes('Help (any key goes back): F2 save, F3 quit, F4 learning, ')",
                   'the help in English')
        b.type(Keys().press('Esc').press('F10').text('line one').press('Enter').press('Up')
               .ctrl('c').press('Down').ctrl('v').ctrl('v').ctrl('i'))
        self.assertCanvasShows(native_then['pixels'], 'Ctrl+C, Ctrl+V and Ctrl+I')

    def test_a_saved_document_and_the_learned_order_outlast_a_reload(self):
        # F4 turns learning on; the second candidate of かんじ is taken and
        # so moves to the front of its line in jisyo.dic.
        first = (Keys().press('F4').text('kanji').press('Space').press('Space').press('Enter')
                 .press('F10').text(' memo').press('Enter').press('F10').press('F2').text('y'))
        second = Keys().press('End').text('kanji').press('Space')
        native_first = self.native.run('MEMO.TXT', first, snap=False)
        saved = self.native.read('MEMO.TXT')
        self.assertIn(b' memo\r\n', saved)
        native_second = self.native.run('MEMO.TXT', second)
        # Without the learning the second session would show another candidate.
        fresh = NativeMachine()
        try:
            unlearned = fresh.run('NEW.TXT', Keys().text('kanji').press('Space'))
        finally:
            fresh.close()
        self.assertNotEqual(unlearned['pixels'], native_second['pixels'])
        self.assertEqual(native_first['status'], 2, native_first)  # the script ran out

        b = self.browser
        b.open_document('MEMO.TXT')
        b.type(first)
        b.wait_until_stored()
        self.assertEqual(bytes(b.js("return Array.from(Module.mibr.readDocument('MEMO.TXT'));")), saved)
        b.driver.refresh()
        b.wait_for("document.body.dataset.ready === 'yes'", 'the page to load again')
        b.wait_for_rest()
        # The stored dictionary is the one used: the page's is not fetched again.
        fetched = b.js("return performance.getEntriesByType('resource').map(e => e.name).join(' ');")
        self.assertIn('mibr.wasm', fetched)
        self.assertNotIn('jisyo.dic', fetched)
        b.type(second)
        self.assertCanvasShows(native_second['pixels'], 'the reloaded document with the learned candidate')

        # Download gives the saved bytes exactly.
        b.js("document.querySelector('#document-list button[data-name=\"MEMO.TXT\"]').click();")
        path = os.path.join(b.downloads, 'MEMO.TXT')
        end = time.time() + 20
        while not os.path.exists(path) and time.time() < end:
            time.sleep(0.1)
        time.sleep(0.2)
        with open(path, 'rb') as f:
            self.assertEqual(f.read(), saved)

    def test_saving_again_replaces_the_document_as_the_native_editor_does(self):
        keys = (Keys().press('F10').text('first').press('Enter').press('F2').text('y')
                .text('second').press('F2').text('y'))
        self.native.run('MEMO.TXT', keys, snap=False)
        native_files = sorted(n for n in os.listdir(self.native.c)
                              if os.path.isfile(os.path.join(self.native.c, n)))
        b = self.browser
        b.open_document('MEMO.TXT')
        b.type(keys)
        b.wait_until_stored()
        self.assertFalse(b.js(LEAVING_ASKS))  # all saved: nothing to ask
        page_files = b.js("return Module.mibr.listDocuments().map(d => d.name);")
        self.assertEqual(page_files, native_files)
        for name in native_files:
            self.assertEqual(bytes(b.js("return Array.from(Module.mibr.readDocument(arguments[0]));", name)),
                             self.native.read(name), name)

    def test_a_new_build_of_the_page_keeps_the_learned_dictionary(self):
        # A copy of the page on a server of its own stands in for the page
        # before and after a rebuild that brings another dictionary.
        copy = os.path.join(tempfile.mkdtemp(prefix='mibr-browser-site-'), 'site')
        shutil.copytree(SITE_DIR, copy)
        server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), functools.partial(QuietHandler, directory=copy))
        threading.Thread(target=server.serve_forever, daemon=True).start()
        url = 'http://127.0.0.1:%d/' % server.server_address[1]
        try:
            learn = Keys().press('F4').text('kanji').press('Space').press('Space').press('Enter')
            self.native.run('MEMO.TXT', learn, snap=False)
            with open(os.path.join(self.native.c, 'dic', 'jisyo.dic'), 'rb') as f:
                learned = hashlib.sha256(f.read()).hexdigest()
            with open(os.path.join(copy, 'data', 'jisyo.dic'), 'rb') as f:
                built = f.read()
            self.assertNotEqual(hashlib.sha256(built).hexdigest(), learned)

            b = self.browser
            b.driver.get(url + '?doc=MEMO.TXT')
            b.wait_for("document.body.dataset.ready === 'yes'", 'the page to load')
            b.wait_for_rest()
            b.type(learn)
            b.wait_until_stored()
            self.assertEqual(b.file_digest('/mibr/c/dic/jisyo.dic'), learned)

            for name, content in (('jisyo.dic', built + b'\n'), ('jisyo.idx', b'')):
                with open(os.path.join(copy, 'data', name), 'wb') as f:
                    f.write(content)
            b.driver.get(url + '?doc=MEMO.TXT')
            b.wait_for("document.body.dataset.ready === 'yes'", 'the rebuilt page to load')
            b.wait_for_rest()
            self.assertEqual(b.file_digest('/mibr/c/dic/jisyo.dic'), learned)
        finally:
            server.shutdown()
            server.server_close()
            shutil.rmtree(os.path.dirname(copy), ignore_errors=True)

    def test_an_uploaded_file_opens_as_its_bytes(self):
        content = sjis('日本語のメモ\r\nASCII line\r\n半角ｶﾅ\r\n')
        upload = os.path.join(self.native.root, 'UP.TXT')
        with open(upload, 'wb') as f:
            f.write(content)
        with open(os.path.join(self.native.c, 'UP.TXT'), 'wb') as f:
            f.write(content)
        native = self.native.run('UP.TXT', Keys().press('Down'))

        b = self.browser
        b.open()
        b.driver.find_element('id', 'upload').send_keys(upload)
        b.wait_for("document.querySelector('#document-list a') && "
                   "document.querySelector('#document-list a').textContent === 'UP.TXT'", 'the upload')
        b.wait_until_stored()
        self.assertEqual(bytes(b.js("return Array.from(Module.mibr.readDocument('UP.TXT'));")), content)
        b.js("document.querySelector('#document-list a').click();")
        b.wait_for("location.search === '?doc=UP.TXT' && document.body.dataset.ready === 'yes'", 'the document')
        b.wait_for_rest()
        b.type(Keys().press('Down'))
        self.assertCanvasShows(native['pixels'], 'the uploaded document')

    def test_a_name_that_is_not_8_3_gets_the_editors_message(self):
        # The page's names are DOS names; so is a native one with a drive (a
        # Linux name would get a short name).
        native = self.native.run('c:TOOLONGNAME.TXT', Keys(), snap=False)
        self.assertEqual(native['out'], b'\nInvalid filename [c:TOOLONGNAME.TXT]\n')
        b = self.browser
        b.open()
        b.driver.find_element('id', 'new-name').send_keys('TOOLONGNAME.TXT\n')
        b.wait_for("document.body.dataset.ended !== undefined", 'the editor to end')
        self.assertIn('Invalid filename [TOOLONGNAME.TXT]', b.console_text())
        self.assertEqual(b.js("return Number(document.body.dataset.ended)"), native['status'])

    def test_an_upload_that_is_not_8_3_gets_a_short_name_and_downloads_as_itself(self):
        content = sjis('買い物\r\n')
        again = sjis('買い物\r\n卵\r\n')
        upload = os.path.join(self.native.root, 'shopping-list.txt')
        with open(upload, 'wb') as f:
            f.write(content)
        # The native editor gives the same file the same short name.
        with open(os.path.join(self.native.c, 'shopping-list.txt'), 'wb') as f:
            f.write(again)
        native = self.native.run('shopping-list.txt', Keys().press('Down'))
        os.remove(os.path.join(self.native.c, 'shopping-list.txt'))

        b = self.browser
        b.open()
        b.driver.find_element('id', 'upload').send_keys(upload)
        b.wait_for("document.getElementById('upload-state').textContent !== ''", 'the upload')
        self.assertEqual(b.js("return document.getElementById('upload-state').textContent"),
                         'shopping-list.txt uploaded as SHOPPI~1.TXT.')
        b.wait_until_stored()
        self.assertEqual(b.js("return Module.mibr.listDocuments().map(d => d.name)"), ['SHOPPI~1.TXT'])
        self.assertEqual(b.js("return document.querySelector('#document-list .long-name').textContent"),
                         'shopping-list.txt')
        self.assertEqual(bytes(b.js("return Array.from(Module.mibr.readDocument('SHOPPI~1.TXT'));")), content)
        self.assertEqual(self.download('SHOPPI~1.TXT', 'stored', 'shopping-list.txt'), content)

        # The same name again replaces it; another that shares its first six
        # characters gets the next number.
        with open(upload, 'wb') as f:
            f.write(again)
        other = os.path.join(self.native.root, 'shopping-plan.txt')
        with open(other, 'wb') as f:
            f.write(b'plan\r\n')
        b.js("document.getElementById('upload-state').textContent = '';")
        b.driver.find_element('id', 'upload').send_keys(upload + '\n' + other)
        b.wait_for("document.getElementById('upload-state').textContent !== ''", 'the second upload')
        b.wait_until_stored()
        self.assertEqual(b.js("return Module.mibr.listDocuments().map(d => d.name)"), ['SHOPPI~1.TXT', 'SHOPPI~2.TXT'])
        self.assertEqual(bytes(b.js("return Array.from(Module.mibr.readDocument('SHOPPI~1.TXT'));")), again)
        self.assertEqual(self.download('SHOPPI~2.TXT', 'utf-8', 'shopping-plan.txt'), b'plan\n')

        b.js("document.querySelector('#document-list a').click();")
        b.wait_for("location.search === '?doc=SHOPPI~1.TXT' && document.body.dataset.ready === 'yes'",
                   'the document')
        b.wait_for_rest()
        self.assertEqual(b.js("return document.title"), 'shopping-list.txt – mibr')
        self.assertIn('Editing shopping-list.txt (SHOPPI~1.TXT).',
                      b.js("return document.getElementById('state').textContent"))
        # The status row shows the short name, as the native editor's does.
        b.type(Keys().press('Down'))
        self.assertCanvasShows(native['pixels'], 'the document uploaded under a short name')

    def download(self, name, form, saved_as=None):
        """Clicks the document's Download button of that form ('stored' or
        'utf-8') and gives the bytes the browser saved (under saved_as, when
        the file has a name of its own)."""
        b = self.browser
        b.js("document.querySelector('#document-list button[data-name=\"%s\"][data-form=\"%s\"]').click();"
             % (name, form))
        path = os.path.join(b.downloads, saved_as or name)
        end = time.time() + 20
        while not os.path.exists(path) and time.time() < end:
            time.sleep(0.1)
        time.sleep(0.2)
        with open(path, 'rb') as f:
            data = f.read()
        os.remove(path)
        return data

    def test_an_uploaded_utf8_file_is_kept_in_shift_jis_and_downloads_as_either(self):
        text = '日本語のメモ\n①と～\nASCII\n'
        upload = os.path.join(self.native.root, 'UTF8.TXT')
        with open(upload, 'wb') as f:
            f.write(text.encode('utf-8'))
        # The native editor opens the same UTF-8 file the same way.
        with open(os.path.join(self.native.c, 'UTF8.TXT'), 'wb') as f:
            f.write(text.encode('utf-8'))
        native = self.native.run('UTF8.TXT', Keys().press('Down'))

        b = self.browser
        b.open()
        b.driver.find_element('id', 'upload').send_keys(upload)
        b.wait_for("document.getElementById('upload-state').textContent !== ''", 'the upload')
        self.assertEqual(b.js("return document.getElementById('upload-state').textContent"),
                         'UTF8.TXT uploaded, converted from UTF-8.')
        b.wait_until_stored()
        stored = sjis(text.replace('\n', '\r\n'))
        self.assertEqual(bytes(b.js("return Array.from(Module.mibr.readDocument('UTF8.TXT'));")), stored)
        labels = b.js("return Array.from(document.querySelectorAll('#document-list button[data-form]')).map(e => e.textContent);")
        self.assertEqual(labels, ['Download (Shift-JIS)', 'Download as UTF-8 (LF)'])
        self.assertEqual(self.download('UTF8.TXT', 'stored'), stored)
        self.assertEqual(self.download('UTF8.TXT', 'utf-8'), text.encode('utf-8'))
        self.assertIn('Shift-JIS with CR LF line ends', b.js("return document.querySelector('.note').textContent"))

        b.js("document.querySelector('#document-list a').click();")
        b.wait_for("location.search === '?doc=UTF8.TXT' && document.body.dataset.ready === 'yes'", 'the document')
        b.wait_for_rest()
        b.type(Keys().press('Down'))
        self.assertCanvasShows(native['pixels'], 'the uploaded UTF-8 document')

    def test_an_upload_shift_jis_cannot_hold_is_refused_with_the_editors_message(self):
        upload = os.path.join(self.native.root, 'EMOJI.TXT')
        with open(upload, 'wb') as f:
            f.write('一行目\n二行目の😀です\n'.encode('utf-8'))
        with open(os.path.join(self.native.c, 'EMOJI.TXT'), 'wb') as f:
            f.write('一行目\n二行目の😀です\n'.encode('utf-8'))
        native = self.native.run('EMOJI.TXT', Keys(), snap=False)
        self.assertEqual(native['status'], 1)
        message = native['out'].decode('ascii').strip()
        self.assertEqual(message, 'Not opened: U+1F600 at line 2, column 5 has no Shift-JIS form')
        b = self.browser
        b.open()
        b.driver.find_element('id', 'upload').send_keys(upload)
        b.wait_for("document.getElementById('upload-state').textContent !== ''", 'the upload')
        self.assertEqual(b.js("return document.getElementById('upload-state').textContent"),
                         'EMOJI.TXT not uploaded: U+1F600 at line 2, column 5 has no Shift-JIS form.')
        self.assertEqual(b.js("return Module.mibr.listDocuments().length"), 0)

    def test_the_conversion_serves_text_typed_and_copied(self):
        b = self.browser
        b.open()
        self.assertEqual(bytes(b.js("return Array.from(Module.mibr.textToShiftJis('日本\\n①〜').bytes);")),
                         sjis('日本\r\n①～'))
        self.assertEqual(b.js("return Module.mibr.textToShiftJis('a😀').error;"),
                         'U+1F600 at line 1, column 2 has no Shift-JIS form')
        self.assertEqual(b.js("return Module.mibr.shiftJisToText(new Uint8Array(arguments[0])).text;",
                              list(sjis('漢字\r\n①'))), '漢字\n①')
        self.assertIn('no Unicode form', b.js("return Module.mibr.shiftJisToText(new Uint8Array([0x80])).error;"))

    def test_f3_ends_with_its_status_and_offers_to_open_again(self):
        native = self.native.run('MEMO.TXT', Keys().press('F3'), snap=False)
        b = self.browser
        b.open_document('MEMO.TXT')
        b.type(Keys().press('F3'))
        b.wait_for("document.body.dataset.ended !== undefined", 'the editor to end')
        self.assertEqual(b.js("return Number(document.body.dataset.ended)"), native['status'])
        self.assertIn('mibr ended with status %d' % native['status'],
                      b.js("return document.getElementById('state').textContent"))
        self.assertEqual(b.js("return document.getElementById('documents-title').textContent"),
                         'Open a document again')
        self.assertEqual(b.js("return document.activeElement.id"), 'new-name')

    def test_the_footer_links_the_licences_of_the_page_and_of_its_data(self):
        b = self.browser
        b.open()
        b.driver.find_element('css selector', 'footer a[href="licences.html"]').click()
        b.wait_for("document.readyState === 'complete' && location.pathname.endsWith('licences.html')",
                   'the Licences page')
        sections = b.js("return Array.from(document.querySelectorAll('main section')).map(s => s.id);")
        for notice in ('mibr', 'dictionary', 'font', 'mecab-ipadic', 'kanji-readings'):
            self.assertIn(notice, sections)
        text = b.js('return document.body.textContent;')
        for holder in ('The mibr developers', 'Masahiko Sato', 'SKK Development Team', 'Num Kadoma',
                       'Nara Institute of Science and Technology', 'James William Breen'):
            self.assertIn(holder, text)
        links = b.js("return Array.from(document.querySelectorAll('a')).map(a => a.getAttribute('href'));")
        self.assertIn('LICENSE.txt', links)
        self.assertTrue(any(l.startswith('mibr-') and l.endswith('.tar.gz') for l in links), links)
        with open(os.path.join(SITE_DIR, 'LICENSE.txt')) as f:
            self.assertIn('GNU GENERAL PUBLIC LICENSE\n                       Version 2, June 1991', f.read())


if __name__ == '__main__':
    unittest.main()
