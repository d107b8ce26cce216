// What a screen reader hears of the editor, renewed whenever it waits for a
// key: the field typed into holds the document line the cursor is on, its
// caret at the cursor's column; the composition's kana and the candidate
// with its place ("日本 1/3") and a reading of each of its kanji have a
// live region of their own; the editor's messages another; a whole new
// screen (the help screen, and leaving it) is said once.  Esc then Tab
// leaves the field; "Show text" shows the screen's text copy large.
'use strict';

const editorSpeech = {
  kana: document.getElementById('kana-speech'),
  message: document.getElementById('editor-message'),
  screen: document.getElementById('screen-speech'),
  showText: document.getElementById('show-text'),
  textSection: document.getElementById('lcd-text-section'),
  readings: null,        // kanji -> "on kun", once data/readings.txt is read
  readingsAsked: false,
  said: { kana: '', candidate: '', message: '' },
  inHelp: false,         // the help screen is shown
};

// The marks the LCD draws for the eye: the line end and the composition's
// "waits for more".
const drawnMarks = /[¶＿]/g;

// Sets a live region's text; the same text again is said again (a
// zero-width space tells the two apart).
function say(region, text) {
  if (region.textContent.replace(/\u200b/g, '') === text) text = region.textContent.endsWith('\u200b') ? text : text + '\u200b';
  region.textContent = text;
}

// The kanji reading table, fetched when a composition first begins.
function askForReadings() {
  if (editorSpeech.readingsAsked) return;
  editorSpeech.readingsAsked = true;
  fetch('data/readings.txt').then((r) => (r.ok ? r.text() : '')).then((text) => {
    const table = new Map();
    for (const line of text.split('\n')) {
      const [kanji, on, kun] = line.split('\t');
      if (kanji && (on || kun)) table.set(kanji, [on, kun].filter(Boolean).join(' '));
    }
    editorSpeech.readings = table;
  }).catch(() => {});
}

// "日本 1/3、日 ニチ ひ、本 ホン もと": the candidate, its place, and each of
// its kanji by its readings, so that homophones sound apart.
function candidateSpeech(text, place, count) {
  if (!place) return text + '、変換候補なし';  // no candidate: the kana stay
  const parts = [text + ' ' + place + '/' + count];
  for (const ch of new Set(Array.from(text))) {
    const reading = editorSpeech.readings && editorSpeech.readings.get(ch);
    if (reading) parts.push(ch + ' ' + reading);
  }
  return parts.join('、');
}

// The field holds the cursor's line, the caret at its column.
function showLineInField(state) {
  const field = softKeys.field;
  if (softKeys.composing) return;  // an input method's composition is there
  const column = Math.min(state.column, state.line.length);
  softKeys.shown = state.line;
  if (field.value !== state.line) field.value = state.line;
  if (field.selectionStart !== column || field.selectionEnd !== column) field.setSelectionRange(column, column);
}

function speakAtRest() {
  if (!Module.mibr || !Module.mibr.running) return;
  const state = Module.mibr.speechState();
  const screen = Module.mibr.screenText();
  showLineInField(state);
  if (!screen) return;
  const statusText = screen.rows[6].replace(drawnMarks, '').trim();

  // A whole new screen is said once, not row by row: the help screen, which
  // waits for a key with nothing of the editor's on the status row and no
  // cursor bar, and leaving it.
  const help = state.waits && state.shows === 'nothing' && !screen.cursor;
  if (help) {
    if (!editorSpeech.inHelp) {
      say(editorSpeech.screen, 'Help screen: ' + screen.rows.map((r) => r.replace(drawnMarks, '').trim())
        .filter(Boolean).join('。') + '. Any key leaves it.');
    }
    editorSpeech.inHelp = true;
    return;
  }
  if (editorSpeech.inHelp) say(editorSpeech.screen, 'Back to the document.');
  editorSpeech.inHelp = false;

  if (state.shows === 'composition' || state.shows === 'candidate') askForReadings();
  if (state.shows === 'composition') {
    editorSpeech.said.candidate = '';
    if (state.kana && state.kana !== editorSpeech.said.kana) say(editorSpeech.kana, state.kana);
    editorSpeech.said.kana = state.kana;
  } else if (state.shows === 'candidate') {
    // Each key the conversion takes (Space, Up) says the candidate again,
    // moved or not.
    const key = statusText + ' ' + state.place + ' ' + state.keysRead;
    if (key !== editorSpeech.said.candidate) say(editorSpeech.kana, candidateSpeech(statusText, state.place, state.count));
    editorSpeech.said.candidate = key;
    editorSpeech.said.kana = '';
  } else {
    // Nothing stale is left to be read.
    if (editorSpeech.said.kana || editorSpeech.said.candidate) editorSpeech.kana.textContent = '';
    editorSpeech.said.kana = editorSpeech.said.candidate = '';
  }

  if (state.shows === 'message' && statusText) {
    // The LCD draws every character full width; a message is read in its
    // plain forms ("(y/n/Esc)").
    const message = statusText.normalize('NFKC');
    if (message !== editorSpeech.said.message) say(editorSpeech.message, message);
    editorSpeech.said.message = message;
  } else {
    if (editorSpeech.said.message) editorSpeech.message.textContent = '';
    editorSpeech.said.message = '';
  }
}

// Esc then Tab leaves the field (Tab alone is the editor's TAB); the next
// key after Esc decides.
softKeys.field.addEventListener('keydown', (e) => {
  const plainTab = e.key === 'Tab' && !e.ctrlKey && !e.altKey && !e.metaKey;
  if (plainTab && softKeys.escaped) {
    softKeys.escaped = false;
    e.stopImmediatePropagation();  // the browser moves the focus on
    return;
  }
  if (e.key !== 'Shift') softKeys.escaped = e.key === 'Escape';
}, true);

// "Show text": the screen's text copy as large, real text.
function showTextCopy(shown) {
  editorSpeech.textSection.classList.toggle('visually-hidden', !shown);
  editorSpeech.textSection.classList.toggle('shown', shown);
  editorSpeech.showText.setAttribute('aria-pressed', shown ? 'true' : 'false');
}
editorSpeech.showText.addEventListener('click', () =>
  showTextCopy(editorSpeech.showText.getAttribute('aria-pressed') !== 'true'));

// A dark scheme: a light-on-dark LCD.
const darkScheme = window.matchMedia('(prefers-color-scheme: dark)');
function followScheme() {
  Module.lcdColours = darkScheme.matches ? { ground: 0x1d231b, ink: 0xd9e6cc } : null;
  if (Module.mibr) Module.mibr.repaint();
}
darkScheme.addEventListener('change', followScheme);
followScheme();
