"""The page for a screen reader, the keyboard alone and low vision.

axe-core (tests/browser/node_modules, installed from the lock file by
scripts/browser-tests.sh) checks the page at a desktop's and a phone's
size, before and after an edit; a whole edit is walked through Chromium's
accessibility tree, as a screen reader reads it, over the DevTools
protocol.
"""
import os
import time
import unittest

from page_session import Browser, Keys, NativeMachine

AXE = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'node_modules', 'axe-core', 'axe.min.js')


def run_axe(browser):
    """axe's violations on the page as it is: [(rule, [targets])]."""
    if not browser.js('return !!window.axe'):
        with open(AXE) as f:
            browser.js(f.read())
    result = browser.driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        // The rules that are off by default as well: the visible label in
        // the accessible name among them.
        axe.run(document, {rules: {'label-content-name-mismatch': {enabled: true},
                                   'p-as-heading': {enabled: true}}})
          .then((r) => done(r.violations.map((v) => [v.id, v.nodes.map((n) => n.target.join(' '))])))
          .catch((e) => done([['axe failed', [String(e)]]]));""")
    return [tuple(v) for v in result]


class AxTree:
    """Chromium's accessibility tree, as a screen reader gets it."""

    def __init__(self, driver):
        driver.execute_cdp_cmd('Accessibility.enable', {})
        self.nodes = {n['nodeId']: n for n in driver.execute_cdp_cmd('Accessibility.getFullAXTree', {})['nodes']}

    @staticmethod
    def prop(node, name):
        for p in node.get('properties', []):
            if p['name'] == name:
                return p['value'].get('value')
        return None

    def focused(self):
        found = [n for n in self.nodes.values() if self.prop(n, 'focused')]
        return found[-1] if found else None

    def text(self, node):
        """The text a node holds: its static texts, in order."""
        if node.get('role', {}).get('value') in ('StaticText', 'InlineTextBox'):
            return node.get('name', {}).get('value', '') if node['role']['value'] == 'StaticText' else ''
        return ''.join(self.text(self.nodes[c]) for c in node.get('childIds', []) if c in self.nodes)

    def live_texts(self):
        """The text of each live region: each node of role status or alert
        (without the zero-width space that marks a text said again)."""
        return [self.text(n).replace('\u200b', '') for n in self.nodes.values()
                if n.get('role', {}).get('value') in ('status', 'alert')]


class AccessTest(unittest.TestCase):
    def setUp(self):
        self.browser = Browser()
        self.native = NativeMachine()

    def tearDown(self):
        self.browser.close()
        self.native.close()

    def size(self, width, height, phone=False):
        self.browser.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
            'width': width, 'height': height, 'deviceScaleFactor': 3 if phone else 1, 'mobile': phone})

    def assertNoViolations(self, what):
        self.assertEqual(run_axe(self.browser), [], what)

    def test_axe_finds_nothing_at_a_desktops_or_a_phones_size_before_and_after_an_edit(self):
        b = self.browser
        for width, height, phone in [(1280, 800, False), (390, 844, True)]:
            with self.subTest(size='%dx%d' % (width, height)):
                self.size(width, height, phone)
                b.open()
                self.assertNoViolations('the page without a document, %dx%d' % (width, height))
                b.open_document('MEMO.TXT')
                self.assertNoViolations('a new document, %dx%d' % (width, height))
                b.type(Keys().text('nihongo').press('Space'))
                self.assertNoViolations('a candidate shown, %dx%d' % (width, height))
                b.type(Keys().press('Enter').text('kana').press('Enter').press('F2').text('y'))
                b.wait_until_stored()
                b.js("document.getElementById('show-text').click()")
                self.assertNoViolations('after the edit, the text shown, %dx%d' % (width, height))
        # The dark scheme keeps its contrasts.
        b.driver.execute_cdp_cmd('Emulation.setEmulatedMedia', {
            'features': [{'name': 'prefers-color-scheme', 'value': 'dark'}]})
        b.open_document('MEMO.TXT')
        b.type(Keys().text('kana').press('Space'))
        b.js("document.getElementById('show-text').click()")
        self.assertNoViolations('the dark scheme')
        self.assertEqual(b.js("return Module.lcdColours && Module.lcdColours.ground"), 0x1d231b)

    def test_a_whole_edit_through_the_accessibility_tree(self):
        b = self.browser
        b.open_document('MEMO.TXT')
        tree = AxTree(b.driver)
        field = tree.focused()
        self.assertEqual(field['role']['value'], 'textbox')
        self.assertEqual(field['name']['value'], 'Type into the editor')
        self.assertIn('Esc then Tab leaves the editor', field['description']['value'])
        self.assertEqual(field.get('value', {}).get('value', ''), '')

        def field_now():
            """The field's line and the caret's column on it (the line may
            come after an empty one, so that the caret moves whenever the
            line changes)."""
            node = AxTree(b.driver).focused()
            caret = b.js("const f = document.activeElement; return [f.id, f.selectionStart, f.selectionEnd];")
            self.assertEqual(caret[0], 'keys-in')
            self.assertEqual(caret[1], caret[2])
            value = node.get('value', {}).get('value', '')
            pad = 1 if value.startswith('\n') else 0
            return value[pad:], caret[1] - pad

        # Romaji: the kana are said, without the mark and the letters typed.
        b.type(Keys().text('nihong'))
        lives = AxTree(b.driver).live_texts()
        self.assertIn('にほん', lives)
        self.assertFalse([t for t in lives if '＿' in t or 'んg' in t], lives)
        # Space: the candidate with its place and its kanji read.
        b.type(Keys().text('o').press('Space'))
        said = [t for t in AxTree(b.driver).live_texts() if t.startswith('日本語 1/')]
        self.assertEqual(len(said), 1, AxTree(b.driver).live_texts())
        self.assertIn('日 ニチ ひ', said[0])
        self.assertIn('語 ゴ かたる', said[0])
        self.assertEqual(b.js("return document.getElementById('kana-speech').closest('[lang]').lang"), 'ja')
        # The next Space takes a shorter reading, にほん, and leaves ご as kana:
        # its candidate sounds like the first, but is said apart.
        b.type(Keys().press('Space'))
        second = [t for t in AxTree(b.driver).live_texts() if t.startswith('日本ご 1/')]
        self.assertEqual(len(second), 1, AxTree(b.driver).live_texts())
        self.assertNotIn('語', second[0])
        self.assertIn('本 ホン もと', second[0])
        b.type(Keys().press('Enter'))
        self.assertEqual(field_now(), ('日本ご', 3))
        # The host's line keeps its words however much it holds.
        host = b.js("return document.getElementById('host-line').textContent")
        self.assertIn('Shift-JIS CR LF  modified  kana  learning off', host)

        # A second line; the field follows the cursor up, left and down.
        b.type(Keys().press('Enter').press('F10').text('abc').press('F10'))
        self.assertEqual(field_now(), ('abc', 3))
        b.type(Keys().press('Up'))
        self.assertEqual(field_now()[0], '日本ご')
        b.type(Keys().press('Home').press('Right'))
        self.assertEqual(field_now(), ('日本ご', 1))
        b.type(Keys().press('Down'))
        self.assertEqual(field_now(), ('abc', 1))
        # Up and Down are read by the reader from the field; the key bar's
        # ^T (Ctrl+T is the browser's) and Ctrl+E are announced.
        self.assertNotIn('日本ご', AxTree(b.driver).live_texts())
        passed = b.js("return Module.mibr.keyEvents;")
        b.js("document.querySelector('#key-bar button[data-key=\"Ctrl+T\"]').click()")
        b.wait_for('Module.mibr.keyEvents > %d' % passed, 'the bar key')
        b.wait_for_rest()
        self.assertEqual(field_now(), ('日本ご', 0))
        self.assertIn('日本ご', AxTree(b.driver).live_texts())
        b.type(Keys().ctrl('e'))
        self.assertEqual(field_now(), ('abc', 3))
        self.assertIn('abc', AxTree(b.driver).live_texts())
        # The document's text is Japanese, the page's controls English.
        self.assertEqual(b.js("return document.getElementById('keys-in').lang"), 'ja')
        self.assertEqual(b.js("return document.documentElement.lang"), 'en')
        # No ¶ or ＿ in what is read: the copy's marks are hidden from it.
        copy = AxTree(b.driver)
        texts = [copy.text(n) for n in copy.nodes.values() if n.get('role', {}).get('value') == 'StaticText']
        self.assertFalse([t for t in texts if set(t) & set('¶＿【】‖■')], texts)
        # Every region that holds Japanese says so.
        self.assertEqual(b.js("return ['kana-speech', 'editor-message', 'screen-speech', 'lcd-text', 'keys-in']"
                              ".map((id) => document.getElementById(id).closest('[lang]').lang)"), ['ja'] * 5)

        # The editor's question is said, in Japanese.
        b.type(Keys().press('F2'))
        self.assertIn('テキストを保存しますか?(y/n/Esc)', AxTree(b.driver).live_texts())
        b.type(Keys().text('y'))
        b.wait_until_stored()

        # Esc then Tab leaves the editor; Shift+Tab comes back.
        b.type(Keys().press('Esc'))
        b.driver.execute_cdp_cmd('Input.dispatchKeyEvent', {'type': 'rawKeyDown', 'key': 'Tab', 'code': 'Tab',
                                                            'windowsVirtualKeyCode': 9})
        b.driver.execute_cdp_cmd('Input.dispatchKeyEvent', {'type': 'keyUp', 'key': 'Tab', 'code': 'Tab',
                                                            'windowsVirtualKeyCode': 9})
        b.wait_for("document.activeElement.id !== 'keys-in'", 'the focus to leave the field')
        left_to = AxTree(b.driver).focused()
        self.assertNotEqual(left_to['role']['value'], 'textbox')
        for kind in ('rawKeyDown', 'keyUp'):
            b.driver.execute_cdp_cmd('Input.dispatchKeyEvent', {'type': kind, 'key': 'Tab', 'code': 'Tab',
                                                                'windowsVirtualKeyCode': 9, 'modifiers': 8})
        b.wait_for("document.activeElement.id === 'keys-in'", 'Shift+Tab to come back')
        # Nothing of that went into the document: the TAB alone would have.
        self.assertEqual(field_now()[0], 'abc')

    def test_the_help_screen_is_said_once_and_leaving_it_too(self):
        b = self.browser
        b.open_document('MEMO.TXT')
        b.type(Keys().press('F1'))
        help_said = [t for t in AxTree(b.driver).live_texts() if 'Help screen' in t]
        self.assertEqual(len(help_said), 1, AxTree(b.driver).live_texts())
        self.assertIn('保存', help_said[0])
        self.assertNotIn('¶', help_said[0])
        b.type(Keys().press('Esc'))
        lives = AxTree(b.driver).live_texts()
        self.assertIn('blank', lives)  # the cursor's line, empty
        self.assertFalse([t for t in lives if 'Help screen' in t], lives)

    def test_the_lcd_follows_zoom_at_a_whole_scale(self):
        b = self.browser
        b.open_document('MEMO.TXT')
        scale = "return document.getElementById('lcd').getBoundingClientRect().width * devicePixelRatio / 240"
        sizes = []
        for ratio in (1, 2):
            # Zooming in gives a CSS pixel more device pixels.
            b.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
                'width': 1280, 'height': 800, 'deviceScaleFactor': ratio, 'mobile': False})
            b.wait_for(scale.replace('return ', '') + ' !== %s' % (sizes[-1] if sizes else 0), 'the LCD to fit again')
            sizes.append(b.js(scale))
        self.assertEqual(sizes, [int(s) for s in sizes])
        self.assertGreater(sizes[1], sizes[0])

    def test_browser_zoom_enlarges_the_lcd_in_device_pixels_until_it_fills_the_page(self):
        b = self.browser
        b.open_document('MEMO.TXT')
        measure = """const c = document.getElementById('lcd'), m = document.querySelector('main');
            const s = getComputedStyle(m);
            const room = (m.clientWidth - parseFloat(s.paddingLeft) - parseFloat(s.paddingRight) - 24) * devicePixelRatio;
            return [c.getBoundingClientRect().width * devicePixelRatio, room, Number(c.dataset.scale)];"""
        widths = []
        for zoom in (1, 1.5, 2, 3, 4):
            # Zoom z on a window 1280 device pixels wide: z device pixels a
            # CSS pixel, a viewport 1280/z CSS pixels wide.
            b.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
                'width': round(1280 / zoom), 'height': round(800 / zoom), 'deviceScaleFactor': zoom, 'mobile': False})
            b.wait_for("devicePixelRatio === %s && document.getElementById('lcd').getBoundingClientRect().width"
                       " * devicePixelRatio === 240 * Number(document.getElementById('lcd').dataset.scale)" % zoom,
                       'the LCD to follow zoom %s' % zoom)
            width, room, scale = b.js(measure)
            self.assertEqual(width, 240 * scale, 'zoom %s: a whole scale' % zoom)
            self.assertLessEqual(width, room, 'zoom %s: within the page' % zoom)
            # Three device pixels a pixel at 100%, more with zoom, until
            # the next scale would not fit.
            self.assertTrue(scale == int(3 * zoom) or width + 240 > room, (zoom, width, room))
            widths.append(width)
        self.assertEqual(widths, sorted(widths))
        self.assertGreater(widths[2], widths[0], 'at 200% the LCD has more device pixels than at 100%')

    def test_a_phones_pinch_zoom_enlarges_the_lcd(self):
        b = self.browser
        self.size(390, 844, phone=True)
        b.open_document('MEMO.TXT')
        on_screen = ("return document.getElementById('lcd').getBoundingClientRect().width * "
                     "(window.visualViewport ? visualViewport.scale : 1)")
        before = b.js(on_screen)
        b.driver.execute_cdp_cmd('Emulation.setPageScaleFactor', {'pageScaleFactor': 2})
        b.wait_for("window.visualViewport.scale === 2", 'the pinch zoom')
        time.sleep(0.3)  # a resize, if any, has been handled
        self.assertAlmostEqual(b.js(on_screen), 2 * before, delta=1)

    def test_every_control_is_at_least_24_css_pixels_each_way(self):
        b = self.browser
        for width, height, phone in [(1280, 800, False), (390, 844, True)]:
            with self.subTest(size='%dx%d' % (width, height)):
                self.size(width, height, phone)
                b.open_document('MEMO.TXT')
                b.js("return Module.mibr.writeDocument('NOTE.TXT', new Uint8Array([0x61, 13, 10]))")
                b.js("showDocuments(); document.getElementById('show-keys').click()")
                small = b.js("""const out = [];
                    for (const e of document.querySelectorAll('a, button, input, select, textarea, label.button')) {
                      if (e.id === 'keys-in' || e.id === 'upload') continue;  // hidden; the label is the target
                      const r = e.getBoundingClientRect();
                      if (r.width < 24 || r.height < 24) out.push([e.id || e.textContent.trim(), r.width, r.height]);
                    }
                    return out;""")
                self.assertEqual(small, [])

    def test_a_refused_rename_is_announced_and_focus_follows_the_list(self):
        b = self.browser
        # The editor's own refusal of a name is an alert.
        b.open('?doc=TOOLONGNAME.TXT')
        b.wait_for("document.body.dataset.ended !== undefined", 'the editor to refuse the name')
        self.assertTrue([t for t in AxTree(b.driver).live_texts() if 'Invalid filename [TOOLONGNAME.TXT]' in t])
        for name in ('A.TXT', 'B.TXT', 'C.TXT'):
            b.js("return Module.mibr.writeDocument(arguments[0], new Uint8Array([0x61, 13, 10]))", name)
        b.js("showDocuments()")
        b.js("window.prompt = () => 'TOOLONGNAME.TXT'; window.confirm = () => true;")
        b.js("document.querySelector('#document-list button[data-action=rename][data-name=\"A.TXT\"]').click()")
        b.wait_for("document.getElementById('upload-state').textContent !== ''", 'the refusal')
        self.assertTrue([t for t in AxTree(b.driver).live_texts() if t.startswith('Invalid filename [TOOLONGNAME.TXT]')])
        # Deleted: the focus goes to the next document.
        b.js("document.querySelector('#document-list button[data-action=delete][data-name=\"B.TXT\"]').focus()")
        b.js("document.activeElement.click()")
        b.wait_for("document.activeElement.textContent === 'C.TXT'", 'the focus on the next document')
        # Each download is named with its document.
        names = b.js("return Array.from(document.querySelectorAll('#document-list button[data-form]'))"
                     ".map((x) => x.getAttribute('aria-label'))")
        self.assertIn('Download (Shift-JIS) A.TXT', names)
        self.assertIn('Download as UTF-8 (LF) C.TXT', names)

    def test_keyboard_alone_reaches_upload_and_no_field_without_a_document(self):
        b = self.browser
        b.open()
        order = b.js("""const out = [];
            for (const e of document.querySelectorAll('a, button, input, textarea, select'))
              if (e.tabIndex >= 0 && !e.disabled && e.offsetParent !== null || e.id === 'upload') out.push(e.id || e.textContent);
            return out;""")
        self.assertNotIn('keys-in', order)
        self.assertEqual(b.js("return document.getElementById('upload').tabIndex"), 0)
        b.js("document.getElementById('upload').focus()")
        self.assertEqual(b.js("return document.activeElement.id"), 'upload')
        ring = b.js("""const l = document.querySelector('label.button');
            const s = getComputedStyle(l); return [s.outlineStyle, s.outlineWidth];""")
        self.assertEqual(ring, ['solid', '3px'])


if __name__ == '__main__':
    unittest.main()
