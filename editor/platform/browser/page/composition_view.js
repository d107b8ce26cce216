// What an input method is composing in the field, shown beside the LCD:
// the field itself is not seen, and the editor gets the text only when it
// is committed.  Underlined as desktops show a composition, the input
// method's caret in it, in letters at least as large as the LCD's cells.
'use strict';

const compositionView = {
  view: document.getElementById('composition-view'),
  text: '',   // the composition, '' when there is none
  start: 0,   // where it begins in the field's value
};

function showComposition() {
  const view = compositionView.view, text = compositionView.text;
  if (!text) {
    view.hidden = true;
    view.textContent = '';
    return;
  }
  const field = softKeys.field;
  let caret = field.selectionEnd - compositionView.start;
  if (!(caret >= 0 && caret <= text.length)) caret = text.length;
  const before = document.createElement('span');
  before.textContent = text.slice(0, caret);
  const mark = document.createElement('span');
  mark.className = 'composition-caret';
  const after = document.createElement('span');
  after.textContent = text.slice(caret);
  view.replaceChildren(before, mark, after);
  // An LCD cell is 9 of its pixels; the canvas shows 240 of them.
  const cell = (page.canvas.getBoundingClientRect().width / 240) * 9;
  view.style.setProperty('--lcd-cell', cell + 'px');
  view.hidden = false;
}

softKeys.field.addEventListener('compositionstart', () => {
  compositionView.start = softKeys.field.selectionStart;
});
function composing(text) {
  compositionView.text = text || '';
  showComposition();
}
softKeys.field.addEventListener('compositionupdate', (e) => composing(e.data));
// The caret inside the composition is known once the field holds it.
softKeys.field.addEventListener('input', (e) => {
  if (e.isComposing) showComposition();
});
softKeys.field.addEventListener('compositionend', () => composing(''));
softKeys.field.addEventListener('blur', () => composing(''));
