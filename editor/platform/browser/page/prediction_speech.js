// What prediction (F5) offers, said in a live region of its own whenever
// the editor waits for a key: the words of the status row with the digits
// that take them ("1 会議、2 会社。数字で選択"), after the composition's
// mark or, right after a commit, from the row's start.
'use strict';

const predictionSpeech = {
  region: document.getElementById('prediction-speech'),
  said: '',
};

// The words after each full-width digit of the row's text.
function offeredWords(row) {
  const words = [];
  let digit = 1;
  let at = row.indexOf(String.fromCharCode(0xFF10 + digit));
  while (at !== -1) {
    const next = row.indexOf(String.fromCharCode(0xFF10 + digit + 1), at + 1);
    words.push(row.slice(at + 1, next === -1 ? undefined : next).trim());
    at = next;
    digit += 1;
  }
  return words;
}

function speakOfferedWords() {
  if (!Module.mibr || !Module.mibr.running) return;
  const state = Module.mibr.speechState();
  const screen = Module.mibr.screenText();
  let text = '';
  if (screen && state.count > 0 && (state.shows === 'prediction' || state.shows === 'composition')) {
    const row = screen.rows[6];
    const words = offeredWords(state.shows === 'composition' ? row.slice(row.indexOf('＿') + 1) : row);
    if (words.length) text = words.map((w, i) => (i + 1) + ' ' + w).join('、') + '。数字で選択';
  }
  if (text === predictionSpeech.said) return;
  predictionSpeech.said = text;
  predictionSpeech.region.textContent = text;
}
