"""A whole edit by keyboard alone, heard through Orca.

Orca, speech-dispatcher and Chromium run in a desktop of the test's own
(screen_reader.Desktop); every utterance is logged, and each step of the
walk checks what it added: the line after each Up and Down, the
candidate with its place, the editor's messages, leaving with Esc then Tab,
and a document opened from the list five times, in focus mode each time.
MIBR_ORCA_TRANSCRIPT names a file that gets what each step was heard as.
"""
import os
import re
import time
import unittest

import screen_reader
from page_session import SITE_URL


class ScreenReaderTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        why = screen_reader.missing()
        if why:
            raise unittest.SkipTest(why)
        cls.desktop = screen_reader.Desktop()
        cls.steps = []

    @classmethod
    def tearDownClass(cls):
        path = os.environ.get('MIBR_ORCA_TRANSCRIPT')
        if path:
            with open(path, 'w') as f:
                f.write('| step | heard |\n|---|---|\n')
                for step, heard in cls.steps:
                    f.write('| %s | %s |\n' % (step, ' / '.join(heard) or '(nothing)'))
                # An utterance said twice in one step, typed letters aside.
                repeats = [step for step, heard in cls.steps
                           if len({h for h in heard if len(h) > 1}) < len([h for h in heard if len(h) > 1])]
                f.write('\n%d steps, %d utterances, %d steps with an utterance heard twice%s\n' % (
                    len(cls.steps), sum(len(h) for _, h in cls.steps), len(repeats),
                    (': ' + ', '.join(repeats)) if repeats else ''))
        cls.desktop.close()

    # ---- steps ------------------------------------------------------------------
    def step(self, name, heard):
        self.steps.append((name, heard))
        return heard

    def key(self, name, *keys):
        return self.step(name, self.desktop.key(*keys))

    def assertHeardOnce(self, heard, text, step):
        """text was said exactly once in the step (it may be part of a
        longer utterance)."""
        count = sum(1 for h in heard if text in h)
        self.assertEqual(count, 1, '%s: "%s" heard %d times in %s' % (step, text, count, heard))

    def assertNothingTwice(self, heard, step, letters_echoed=False):
        seen = [h for h in heard if not (letters_echoed and len(h) == 1)]
        twice = sorted({h for h in seen if seen.count(h) > 1})
        self.assertEqual(twice, [], '%s: heard twice in %s' % (step, heard))

    def open_page(self, query):
        d = self.desktop
        m = d.mark()
        d.driver.get(SITE_URL + query)
        d.wait_for("document.body.dataset.ready === 'yes'", 'the page to load', 30)
        if 'doc=' in query:
            self.wait_for_rest()
        return d.settle(m, quiet=1.2)

    def wait_for_rest(self):
        self.desktop.wait_for("document.body.dataset.ended !== undefined || "
                              "(Module.mibr.running && Module.mibr.atRest)", 'the editor to wait for a key')

    def field_line(self):
        return self.desktop.js("return document.activeElement.id === 'keys-in' ? "
                               "document.activeElement.value.replace(/^\\n/, '') : null")

    def assertInFocusModeInTheField(self, heard, step):
        """Orca's last mode is focus mode, the field has the focus, and
        typed romaji reach the editor rather than Orca's browse keys."""
        d = self.desktop
        self.assertEqual(d.js('return document.activeElement.id'), 'keys-in', step)
        self.assertEqual(d.last_mode(), 'Focus mode', '%s: %s' % (step, heard))
        typed = self.step(step + ': ka', d.type('ka'))
        self.assertHeardOnce(typed, 'か', step + ': ka')
        self.assertEqual(d.js('return Module.mibr.speechState().kana'), 'か', step)
        self.assertEqual(d.js('return document.activeElement.id'), 'keys-in', step)

    # ---- the walk -------------------------------------------------------------------
    def test_a_whole_edit_heard_through_orca(self):
        d = self.desktop
        heard = self.step('open ?doc=MEMO.TXT', self.open_page('?doc=MEMO.TXT'))
        self.assertHeardOnce(heard, 'Type into the editor', 'open')
        self.assertHeardOnce(heard, 'Esc then Tab leaves the editor', 'open')
        self.assertHeardOnce(heard, '新規ファイル', 'open')
        self.assertFalse([h for h in heard if re.search('[【】‖■]', h)], heard)
        self.assertEqual(d.last_mode(), 'Focus mode', heard)

        heard = self.step('nihongo', d.type('nihongo'))
        self.assertHeardOnce(heard, 'にほんご', 'nihongo')
        heard = self.key('Space', 'space')
        self.assertHeardOnce(heard, '日本語 1/1、日 ニチ ひ', 'Space')
        heard = self.key('Enter', 'Return')
        self.assertHeardOnce(heard, '日本語', 'Enter')
        heard = self.key('Enter on the line end', 'Return')
        self.assertHeardOnce(heard, 'blank', 'Enter on the line end')
        self.key('F10', 'F10')
        self.step('abc', d.type('abc'))
        self.key('F10', 'F10')
        heard = self.key('Enter', 'Return')
        self.assertHeardOnce(heard, 'blank', 'Enter')
        self.key('Enter', 'Return')
        self.step('kanji', d.type('kanji'))
        heard = self.key('Space', 'space')
        self.assertTrue([h for h in heard if re.match(r'漢字 1/\d+、', h)], heard)
        self.key('Enter', 'Return')

        # Up and Down: each line once, whatever the column (0 on the blank
        # line and on abc, so the caret's offset alone would not change).
        lines = ['', 'abc', '日本語', 'abc', '', '漢字']
        for key, line in zip(['Up', 'Up', 'Up', 'Down', 'Down', 'Down'], lines):
            name = '%s to %s' % (key, line or 'a blank line')
            heard = self.key(name, key)
            self.assertHeardOnce(heard, line or 'blank', name)
            self.assertNothingTwice(heard, name)
            self.assertEqual(self.field_line(), line, name)
            others = [l for l in ('abc', '日本語', '漢字') if l != line and any(l in h for h in heard)]
            self.assertEqual(others, [], '%s: another line heard: %s' % (name, heard))
        # Orca's where am I (KP_Enter) reads the cursor's whole line.
        heard = self.key('where am I', 'KP_Enter')
        self.assertHeardOnce(heard, '漢字', 'where am I')
        heard = self.key('Ctrl+E', 'ctrl+e')
        self.assertHeardOnce(heard, '漢字', 'Ctrl+E')
        heard = self.key('Left', 'Left')
        self.assertEqual(heard, ['字'], 'Left')
        heard = self.key('Home, BS: joined with the blank line', 'Home', 'BackSpace')
        self.assertHeardOnce(heard, '漢字', 'BS join')
        heard = self.key('BS: joined with abc', 'BackSpace')
        self.assertHeardOnce(heard, 'abc漢字', 'BS join')

        # The size in words, a question and its cancel, a save.
        heard = self.key('Ctrl+I', 'ctrl+i')
        self.assertHeardOnce(heard, 'テキストサイズ 15バイト、0パーセント', 'Ctrl+I')
        heard = self.key('F2', 'F2')
        self.assertHeardOnce(heard, 'テキストを保存しますか?(y/n/Esc)', 'F2')
        heard = self.key('Esc', 'Escape')
        self.assertHeardOnce(heard, 'cancelled', 'Esc')
        self.key('F2', 'F2')
        heard = self.key('y', 'y')
        self.assertTrue([h for h in heard if re.match(r'Saved at \d\d:\d\d\.', h)], heard)
        self.assertNothingTwice(heard, 'y')
        # A composition: F2 waits until it ends; Esc drops it.
        self.step('ka', d.type('ka'))
        heard = self.key('F2 during a composition', 'F2')
        self.assertHeardOnce(heard, 'Enter or Esc ends the composition first', 'F2 during a composition')
        heard = self.key('Esc drops it', 'Escape')
        self.assertHeardOnce(heard, 'cancelled', 'Esc drops it')
        # Help, and back to the line.
        heard = self.key('F1', 'F1')
        self.assertHeardOnce(heard, 'Help screen', 'F1')
        self.assertFalse([h for h in heard if '■' in h], heard)
        heard = self.key('a key leaves help', 'Escape')
        self.assertHeardOnce(heard, 'abc漢字', 'leaving help')

        # Esc then Tab leaves the editor; Shift+Tab comes back.
        self.key('Esc', 'Escape')
        heard = self.key('Tab', 'Tab')
        self.assertNotEqual(d.js('return document.activeElement.id'), 'keys-in')
        self.assertTrue([h for h in heard if 'button' in h], heard)
        heard = self.key('Shift+Tab', 'shift+Tab')
        self.assertEqual(d.js('return document.activeElement.id'), 'keys-in')
        self.assertHeardOnce(heard, 'Type into the editor', 'Shift+Tab')
        self.assertEqual(self.field_line(), 'abc漢字')

        # F3 ends the editor (saved: no question); the list, five times.
        self.key('F3', 'F3')
        d.wait_for("document.body.dataset.ended !== undefined", 'the editor to end')
        for n in range(5):
            step = 'open from the list, %d' % (n + 1)
            d.wait_for("document.activeElement.id === 'new-name'", 'the name field')
            for _ in range(5):
                self.key(step + ': Shift+Tab', 'shift+Tab')
            self.assertEqual(d.js('return document.activeElement.textContent'), 'MEMO.TXT', step)
            m = d.mark()
            d.key('Return', quiet=0.1)
            d.wait_for("document.body.dataset.ready === 'yes' && Module.mibr.running && Module.mibr.atRest",
                       'the document to open', 30)
            heard = self.step(step, d.settle(m, quiet=1.2))
            self.assertHeardOnce(heard, 'Type into the editor', step)
            self.assertHeardOnce(heard, '日本語', step)
            self.assertNothingTwice(heard, step)
            self.assertInFocusModeInTheField(heard, step)
            self.key(step + ': Esc', 'Escape')
            self.key(step + ': F3', 'F3')
            d.wait_for("document.body.dataset.ended !== undefined", 'the editor to end')
        # Open, from the name field.
        m = d.mark()
        d.key('Return', quiet=0.1)
        d.wait_for("document.body.dataset.ready === 'yes' && Module.mibr.running && Module.mibr.atRest",
                   'the document to open', 30)
        heard = self.step('Open', d.settle(m, quiet=1.2))
        self.assertInFocusModeInTheField(heard, 'Open')

        # PgDn and PgUp in a longer document: each new line once.
        self.key('Esc', 'Escape')
        text = ''.join('%d行目\r\n' % n for n in range(1, 21)).encode('cp932')
        d.js("return Module.mibr.writeDocument('LONG.TXT', new Uint8Array(arguments[0]))", list(text))
        self.open_page('?doc=LONG.TXT')
        for key in ('Next', 'Next', 'Next', 'Prior'):
            name = 'PgDn' if key == 'Next' else 'PgUp'
            was = self.field_line()
            heard = self.key(name, key)
            line = self.field_line()
            self.assertNotEqual(line, was, name)
            self.assertHeardOnce(heard, line, name)
            self.assertNothingTwice(heard, name)


if __name__ == '__main__':
    unittest.main()
