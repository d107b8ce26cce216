"""What an input method composes in the page's field: shown beside the
LCD, large enough to read at the page's zoom, with its caret; not in the
document until it is committed, gone when it is dropped.

Run by scripts/browser-tests.sh (see page_test.py).
"""
import os
import unittest

from page_session import Browser, CanvasChecks, Keys, NativeMachine


VIEW = """const v = document.getElementById('composition-view');
    const r = v.getBoundingClientRect(), lcd = document.getElementById('lcd').getBoundingClientRect();
    const caret = v.querySelector('.composition-caret');
    return {hidden: v.hidden, text: v.textContent, shown: r.width > 0 && r.height > 0,
            before: caret ? caret.previousSibling.textContent : null,
            size: parseFloat(getComputedStyle(v).fontSize), cell: lcd.width / 240 * 9,
            top: r.top, lcdBottom: lcd.bottom, left: r.left, lcdLeft: lcd.left};"""


class CompositionTest(CanvasChecks, unittest.TestCase):
    def setUp(self):
        self.browser = Browser()
        self.native = NativeMachine()

    def tearDown(self):
        self.browser.close()
        self.native.close()

    def compose(self, text, caret):
        self.browser.driver.execute_cdp_cmd('Input.imeSetComposition',
                                            {'text': text, 'selectionStart': caret, 'selectionEnd': caret})

    def view(self):
        return self.browser.js(VIEW)

    def test_the_composition_is_shown_beside_the_lcd_until_it_is_committed_or_dropped(self):
        b = self.browser
        untouched = self.native.run('MEMO.TXT', Keys().press('F10'))
        # An input method's かな, as the native editor takes it: typed at once.
        keys = Keys().press('F10')
        keys.script += ['{ key:00:82 key:00:A9 key:00:82 key:00:C8 }']
        committed = self.native.run('MEMO.TXT', keys)
        b.open_document('MEMO.TXT')
        b.type(Keys().press('F10'))
        passed = b.js('return Module.mibr.keyEvents;')

        self.compose('\u304b\u306a', 1)
        b.wait_for("!document.getElementById('composition-view').hidden", 'the composition to show')
        v = self.view()
        self.assertEqual(v['text'], '\u304b\u306a')
        self.assertTrue(v['shown'])
        # The input method's caret after the first kana.
        self.assertEqual(v['before'], '\u304b')
        # Under the LCD, at least as large as its cells.
        self.assertGreaterEqual(v['top'], v['lcdBottom'])
        self.assertLess(v['top'] - v['lcdBottom'], 60)
        self.assertGreaterEqual(v['size'], v['cell'])
        self.assertGreaterEqual(v['size'], 16)
        # Nothing of it is in the document yet.
        self.assertEqual(b.js('return Module.mibr.keyEvents;'), passed)
        self.assertCanvasShows(untouched['pixels'], 'while composing')
        shot = os.environ.get('MIBR_COMPOSITION_SHOT')
        if shot:
            b.driver.save_screenshot(shot)

        # At another zoom (more device pixels to a CSS pixel, the LCD at
        # another factor), still as large as the LCD's cells.
        b.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                                 {'width': 1100, 'height': 800, 'deviceScaleFactor': 3, 'mobile': False})
        b.wait_for('devicePixelRatio === 3', 'the zoom')
        self.compose('\u304b\u306a', 2)
        b.wait_for("document.querySelector('#composition-view .composition-caret')"
                   ".previousSibling.textContent.length === 2", 'the caret to move')
        v = self.view()
        self.assertGreaterEqual(v['size'], v['cell'])
        self.assertGreaterEqual(v['top'], v['lcdBottom'])

        # Dropped: gone, and nothing typed.
        self.compose('', 0)
        b.wait_for("document.getElementById('composition-view').hidden", 'the composition to go')
        self.assertEqual(b.js('return Module.mibr.keyEvents;'), passed)
        self.assertCanvasShows(untouched['pixels'], 'after the composition was dropped')

        # Committed: it goes into the document, and the view is empty.
        self.compose('\u304b\u306a', 2)
        b.wait_for("!document.getElementById('composition-view').hidden", 'the composition to show again')
        b.driver.execute_cdp_cmd('Input.insertText', {'text': '\u304b\u306a'})
        b.wait_for('Module.mibr.keyEvents > %d' % passed, 'the commit to be typed')
        b.wait_for_rest()
        self.assertTrue(self.view()['hidden'])
        self.assertCanvasShows(committed['pixels'], 'the committed kana')


if __name__ == '__main__':
    unittest.main()
