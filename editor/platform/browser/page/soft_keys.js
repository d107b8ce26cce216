// Typing without a hardware keyboard: a field on the LCD that a phone's
// keyboard types into, read and passed on as the editor's keys, and a bar
// of the editor's keys that a soft keyboard lacks.  The field shows the
// document line the cursor is on (editor_speech.js); what it receives is
// typed once and taken out again.
'use strict';

const softKeys = {
  field: document.getElementById('keys-in'),
  bar: document.getElementById('key-bar'),
  toggle: document.getElementById('show-keys'),
  note: document.getElementById('input-note'),
  composing: false,
  shown: '',         // the line the page put into the field
  escaped: false,    // the last key was Esc: Tab now leaves the field
};

function sayInput(text) {
  softKeys.note.textContent = text;
}

// Text committed into the field, typed as the editor's keys.
function typeCommitted(text) {
  if (!text || !Module.mibr || !Module.mibr.running) return;
  const leftOut = Module.mibr.typeText(text);
  sayInput(leftOut ? leftOut + (leftOut === 1 ? ' character has' : ' characters have') +
    ' no Shift-JIS form and ' + (leftOut === 1 ? 'was' : 'were') + ' left out.' : '');
}

// What was typed into the field beside the line the page put there.
function fieldInsertion() {
  const now = softKeys.field.value, was = softKeys.shown;
  let p = 0;
  while (p < now.length && p < was.length && now[p] === was[p]) ++p;
  let s = 0;
  while (s < now.length - p && s < was.length - p && now[now.length - 1 - s] === was[was.length - 1 - s]) ++s;
  return now.slice(p, now.length - s);
}

// The field back to the line the page put there.
function clearField() {
  if (softKeys.field.value !== softKeys.shown) softKeys.field.value = softKeys.shown;
}

function focusKeys() {
  softKeys.field.focus({ preventScroll: true });
}

// Hardware keys (and the few keys a soft keyboard reports as such) go
// through the editor's DOM key mapping; what it claims never reaches the
// field as text.
softKeys.field.addEventListener('keydown', (e) => {
  if (Module.mibr && Module.mibr.keyDown(e)) e.preventDefault();
});
softKeys.field.addEventListener('keyup', (e) => {
  if (Module.mibr && Module.mibr.keyUp(e)) e.preventDefault();
});

// What a soft keyboard sends as edits of the field.
softKeys.field.addEventListener('beforeinput', (e) => {
  if (e.isComposing || softKeys.composing) return;  // the composition ends with compositionend
  switch (e.inputType) {
    case 'insertText':
    case 'insertReplacementText':
    case 'insertFromPaste':
    case 'insertFromDrop':
      typeCommitted(e.data !== null ? e.data : (e.dataTransfer ? e.dataTransfer.getData('text/plain') : ''));
      break;
    case 'insertLineBreak':
    case 'insertParagraph':
      if (Module.mibr) Module.mibr.pressKey('Enter');
      break;
    case 'deleteContentBackward':
      if (Module.mibr) Module.mibr.pressKey('BS');
      break;
    default:
      break;
  }
  e.preventDefault();
});

softKeys.field.addEventListener('compositionstart', () => { softKeys.composing = true; });
softKeys.field.addEventListener('compositionend', (e) => {
  softKeys.composing = false;
  typeCommitted(e.data);
  clearField();
});

// Whatever a browser put into the field without a cancelable beforeinput
// is typed now, once, and taken out.
softKeys.field.addEventListener('input', (e) => {
  if (e.isComposing || softKeys.composing) return;
  const text = fieldInsertion();
  clearField();
  typeCommitted(text);
});

// A tap on the LCD opens the phone's keyboard.
page.canvas.addEventListener('click', focusKeys);
page.canvas.addEventListener('mousedown', (e) => {
  e.preventDefault();
  focusKeys();
});

// The key bar: each button is the key its data-key names.  Pressing one
// leaves the focus (and a phone's keyboard) where it was.
softKeys.bar.addEventListener('pointerdown', (e) => {
  if (e.target.closest('button')) e.preventDefault();
});
// A key of the bar comes after what the phone's keyboard is still
// composing (a word of romaji, say): leaving the field makes the input
// method commit it, and compositionend types it first.
function finishComposition() {
  if (!softKeys.composing) return;
  softKeys.field.blur();
  if (softKeys.composing) {
    // No compositionend came: what the field holds is the composition.
    softKeys.composing = false;
    const text = fieldInsertion();
    clearField();
    typeCommitted(text);
  }
  focusKeys();
}

softKeys.bar.addEventListener('click', (e) => {
  const button = e.target.closest('button[data-key]');
  if (!button || !Module.mibr) return;
  finishComposition();
  Module.mibr.pressKey(button.dataset.key);
});

function showKeyBar(shown) {
  softKeys.bar.hidden = !shown;
  softKeys.toggle.setAttribute('aria-pressed', shown ? 'true' : 'false');
}
softKeys.toggle.addEventListener('click', () => showKeyBar(softKeys.bar.hidden));
showKeyBar(window.matchMedia('(pointer: coarse)').matches);

// A document named in the address (?doc=, from the list or Open) is
// edited in the field, which takes the focus at once, while the page is
// still loading: a screen reader that hears the page has loaded finds the
// focus there and stays in its focus mode, instead of reading the page from
// the top with the typed keys as its own.
if (new URLSearchParams(location.search).get('doc')) {
  softKeys.field.tabIndex = 0;
  focusKeys();
}
