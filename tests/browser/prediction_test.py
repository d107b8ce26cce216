"""The words prediction (F5) offers, said in a live region of their own
with the digits that take them."""
import re
import unittest

from access_test import AxTree
from page_session import Browser, NativeMachine, Keys


class PredictionSpeechTest(unittest.TestCase):
    def setUp(self):
        self.browser = Browser()
        self.native = NativeMachine()

    def tearDown(self):
        self.browser.close()
        self.native.close()

    def test_the_offered_words_and_their_digits_are_said(self):
        b = self.browser
        b.open_document('MEMO.TXT')
        b.type(Keys().press('F5').text('kai'))
        said = [t for t in AxTree(b.driver).live_texts() if t.endswith('数字で選択')]
        self.assertEqual(len(said), 1, AxTree(b.driver).live_texts())
        self.assertRegex(said[0], r'^1 [^、。]+(、[2-4] [^、。]+)*。数字で選択$')
        self.assertEqual(b.js("return document.getElementById('prediction-speech').lang"), 'ja')
        first = re.match(r'^1 ([^、。]+)', said[0]).group(1)
        # The digit takes the word: the field holds it, and what was said of
        # the row is not said again as if it were still there.
        b.type(Keys().text('1'))
        self.assertEqual(b.js("return document.getElementById('keys-in').value"), first)
        self.assertNotIn(said[0], AxTree(b.driver).live_texts())
        b.type(Keys().press('F5'))


if __name__ == '__main__':
    unittest.main()
