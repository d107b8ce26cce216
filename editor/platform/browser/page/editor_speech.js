// What a screen reader hears of the editor, renewed whenever it waits for a
// key: the field typed into holds the document line the cursor is on, its
// caret at the cursor's column, so that the reader's own keys (Up, Down,
// PgUp, PgDn: the line; Left, Right: the character) and its line commands
// read it; the composition's kana and the candidate with its place ("日本
// 1/3") and a reading of each of its kanji have a live region of their
// own; the editor's messages another; a whole new screen (the help screen,
// and leaving it) and a line reached any other way (Ctrl+E, Enter, a join,
// a move across a line's end) a third; what the host's line tells
// (saved, the input mode, learning) a fourth, when it changes.  Esc then
// Tab leaves the field; "Show text" shows the screen's text copy large.
'use strict';

const editorSpeech = {
  kana: document.getElementById('kana-speech'),
  message: document.getElementById('editor-message'),
  screen: document.getElementById('screen-speech'),
  host: document.getElementById('host-speech'),
  showText: document.getElementById('show-text'),
  textSection: document.getElementById('lcd-text-section'),
  readings: null,        // kanji -> "on kun", once data/readings.txt is read
  readingsAsked: false,
  said: { kana: '', candidate: '', message: '', question: false, composing: false,
          line: '', lineNumber: null, host: null, note: '' },
  inHelp: false,         // the help screen is shown
  lastKey: null,         // the last key pressed: {key, ctrl, plain, bar}
  padded: false,         // the field's line comes after an empty one (showLineInField)
  fieldReady: false,     // the first line may go into the field (below)
};

// The field has the focus from the start (soft_keys.js), and a screen
// reader announces it, with its text, some time after the page has loaded.
// The first line goes into it only once that is likely done (or at the
// first key), so that the reader hears it once, as the field's new text,
// not once in the announcement and again as new text.
window.addEventListener('load', () => setTimeout(() => {
  editorSpeech.fieldReady = true;
  if (Module.mibr && Module.mibr.running && Module.mibr.atRest) speakAtRest();
}, 400));

// The marks the LCD draws for the eye: the line end and the composition's
// "waits for more".
const drawnMarks = /[¶＿]/g;
// The marks of the editor's messages and help screen, which a reader would
// name one by one: 【】 around a message, ‖ between its fields, ★ around a
// warning, ■ in the help's title.
const messageMarks = /[【】‖★■]+/g;

// Sets a live region's text; the same text again is said again (a
// zero-width space tells the two apart).  parts are strings in the
// region's language and {en: text} for English ones.
function say(region, ...parts) {
  const text = parts.map((p) => (typeof p === 'string' ? p : p.en)).join('');
  const again = region.textContent.replace(/\u200b/g, '') === text && !region.textContent.endsWith('\u200b');
  region.textContent = '';
  for (const p of parts) {
    if (typeof p === 'string') {
      region.append(p);
    } else {
      const span = document.createElement('span');
      span.lang = 'en';
      span.textContent = p.en;
      region.append(span);
    }
  }
  if (again) region.append('\u200b');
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

// An editor's message as it is heard: in its plain forms (the LCD draws
// every character full width: "(y/n/Esc)"), without its marks, the size
// readout in words.
function messageSpeech(text) {
  const plain = text.normalize('NFKC');
  const size = plain.match(/テキストサイズ=(\d+):(\d+)%/);
  if (size) return 'テキストサイズ ' + size[1] + 'バイト、' + size[2] + 'パーセント';
  return plain.replace(messageMarks, ' ').replace(/\s+/g, ' ').trim();
}

// A line as it is heard: its text, or "blank".
function lineSpeech(line) {
  return line.trim() ? [line] : [{ en: 'blank' }];
}

// The keys after which a reader reads the field's new line itself, as it
// does in any text field: the caret moved there by a line or a page.
const readerLineKeys = new Set(['ArrowUp', 'ArrowDown', 'PageUp', 'PageDown']);
// Keys whose result is a line to be heard even where the cursor stays on
// its line: the ends of the text, a line cut or pasted.
const lineResultKeys = new Set(['t', 'e', 'd', 'v']);

function lastKeyIs(test) {
  const k = editorSpeech.lastKey;
  return !!k && test(k);
}

// The field holds the cursor's line, the caret at its column.  A reader
// reads the new line after Up or Down only when the caret's offset changes;
// where the column alone would leave it where it was, the line is put
// after an empty one, so that the caret moves all the same.  (Other keys
// have their new line announced and leave the field's form as it is.)
function showLineInField(state, newLine) {
  const field = softKeys.field;
  if (softKeys.composing) return;  // an input method's composition is there
  if (!editorSpeech.fieldReady && !editorSpeech.lastKey) return;  // (below)
  const column = Math.min(state.column, state.line.length);
  if (newLine && column + (editorSpeech.padded ? 1 : 0) === field.selectionStart) {
    editorSpeech.padded = !editorSpeech.padded;
  }
  const pad = editorSpeech.padded ? 1 : 0;
  const value = (pad ? '\n' : '') + state.line;
  softKeys.shown = value;
  if (field.value !== value) field.value = value;
  if (field.selectionStart !== column + pad || field.selectionEnd !== column + pad) {
    field.setSelectionRange(column + pad, column + pad);
  }
}

// What the host's line tells that changed since the last rest, in words:
// a save, the input mode and learning (unless the editor's own message says
// so now), the host's message (unless the field's note says it).
function hostSpeech(said, now, editorSaidMode, noteChanged) {
  const parts = [];
  if (now.saved && now.saved !== said.saved) parts.push('Saved at ' + now.saved + '.');
  if (now.kana !== said.kana && !editorSaidMode) parts.push(now.kana ? 'Kana input.' : 'Direct input.');
  if (now.learning !== said.learning && !editorSaidMode) parts.push(now.learning ? 'Learning on.' : 'Learning off.');
  if (now.message && now.message !== said.message && !noteChanged) parts.push(now.message + '.');
  return parts.join(' ');
}

function speakAtRest() {
  if (!Module.mibr || !Module.mibr.running) return;
  const said = editorSpeech.said;
  const state = Module.mibr.speechState();
  const screen = Module.mibr.screenText();
  const started = said.lineNumber !== null;
  const newLine = started && state.lineNumber !== said.lineNumber;
  const byReader = lastKeyIs((k) => k.plain && !k.bar && readerLineKeys.has(k.key));
  showLineInField(state, newLine && byReader);
  if (!screen) return;
  const statusText = screen.rows[6].replace(drawnMarks, '').trim();

  // A whole new screen is said once, not row by row: the help screen, which
  // waits for a key with nothing of the editor's on the status row and no
  // cursor bar, and leaving it, with the line the cursor is on.
  const help = state.waits && state.shows === 'nothing' && !screen.cursor;
  if (help) {
    if (!editorSpeech.inHelp) {
      say(editorSpeech.screen, { en: 'Help screen: ' }, screen.rows.map(messageSpeech).filter(Boolean).join('。'),
        { en: '. Any key leaves it.' });
    }
    editorSpeech.inHelp = true;
    return;
  }
  const leftHelp = editorSpeech.inHelp;
  editorSpeech.inHelp = false;

  const composing = state.shows === 'composition' || state.shows === 'candidate';
  if (composing) askForReadings();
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
  } else if (said.composing && state.shows === 'nothing' && state.line === said.line && !newLine) {
    // The composition went and left nothing in the text: dropped.
    say(editorSpeech.kana, { en: 'cancelled' });
    editorSpeech.said.kana = editorSpeech.said.candidate = '';
  } else {
    // Nothing stale is left to be read.
    if (editorSpeech.said.kana || editorSpeech.said.candidate) editorSpeech.kana.textContent = '';
    editorSpeech.said.kana = editorSpeech.said.candidate = '';
  }

  // A question (y/n/Esc), not a message that waits for any key.
  const question = state.shows === 'message' && state.waits && statusText.normalize('NFKC').includes('(y/n/Esc)');
  let editorSaid = false;
  if (state.shows === 'message' && statusText) {
    const message = messageSpeech(statusText);
    if (message !== editorSpeech.said.message) {
      say(editorSpeech.message, message);
      editorSaid = true;
    }
    editorSpeech.said.message = message;
  } else if (said.question && lastKeyIs((k) => k.plain && ['Escape', 'n', 'N'].includes(k.key))) {
    say(editorSpeech.message, { en: 'cancelled' });
    editorSpeech.said.message = '';
  } else {
    if (editorSpeech.said.message) editorSpeech.message.textContent = '';
    editorSpeech.said.message = '';
  }

  // The line the cursor is on, where the reader does not read it itself:
  // after help, the ends of the text, a new line, a join, a move across a
  // line's end; not after a typed character that only wrapped the line.
  const typed = lastKeyIs((k) => k.plain && !k.bar && k.key.length === 1);
  const lineResult = lastKeyIs((k) => k.ctrl && lineResultKeys.has(k.key.toLowerCase()));
  if (started && !composing && !question &&
      (leftHelp || lineResult || (newLine && !byReader && !typed))) {
    say(editorSpeech.screen, ...lineSpeech(state.line));
  }

  const facts = Module.mibr.hostFacts();
  const note = softKeys.note.textContent;
  if (said.host) {
    const text = hostSpeech(said.host, facts, editorSaid, note !== said.note);
    if (text) say(editorSpeech.host, text);
  }
  said.host = facts;
  said.note = note;
  said.line = state.line;
  said.lineNumber = state.lineNumber;
  said.question = question;
  said.composing = composing;
}

// Esc then Tab leaves the field (Tab alone is the editor's TAB); the next
// key after Esc decides.  Each key is kept for speakAtRest, which runs
// once the editor has taken it.
softKeys.field.addEventListener('keydown', (e) => {
  if (['Shift', 'Control', 'Alt', 'Meta', 'AltGraph'].includes(e.key)) return;
  const ctrl = e.ctrlKey && !e.altKey && !e.metaKey;
  editorSpeech.lastKey = { key: e.key, ctrl: ctrl, plain: !e.ctrlKey && !e.altKey && !e.metaKey, bar: false };
  const plainTab = e.key === 'Tab' && !e.ctrlKey && !e.altKey && !e.metaKey;
  if (plainTab && softKeys.escaped) {
    softKeys.escaped = false;
    e.stopImmediatePropagation();  // the browser moves the focus on
    return;
  }
  softKeys.escaped = e.key === 'Escape';
}, true);
// A key of the key bar, named as the key script names it ("Ctrl+E").
softKeys.bar.addEventListener('click', (e) => {
  const button = e.target.closest('button[data-key]');
  if (!button) return;
  const name = button.dataset.key;
  const ctrl = name.startsWith('Ctrl+');
  editorSpeech.lastKey = { key: ctrl ? name.slice(5) : name, ctrl: ctrl, plain: !ctrl, bar: true };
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
