// The editor's screen as text: a copy of the LCD (its six document rows and
// the status row, one element each), renewed whenever the editor waits for
// a key, for reading at leisure and, with "Show text", large; the marks
// drawn for the eye (line end, composition) are not read out.  What is
// announced is editor_speech.js's.  Copy text puts the whole document as
// UTF-8 on the clipboard.
'use strict';

const screenText = {
  region: document.getElementById('lcd-text'),
  cursor: document.getElementById('lcd-cursor'),
  copy: document.getElementById('copy-text'),
  rows: [],
};

for (let r = 0; r < 7; ++r) {
  const row = document.createElement('div');
  row.className = r === 6 ? 'status-row' : 'document-row';
  screenText.region.appendChild(row);
  screenText.rows.push(row);
}

function showScreenText() {
  const s = Module.mibr.screenText();
  if (!s) return;
  s.rows.forEach((text, r) => {
    const row = screenText.rows[r];
    if (row.dataset.text === text) return;
    row.dataset.text = text;
    row.textContent = '';
    for (const piece of text.split(/([¶＿【】‖■]+)/)) {
      if (!piece) continue;
      if (/^[¶＿【】‖■]+$/.test(piece)) {
        const mark = document.createElement('span');
        mark.setAttribute('aria-hidden', 'true');
        mark.textContent = piece;
        row.append(mark);
      } else {
        row.append(piece);
      }
    }
  });
  const where = s.cursor ? 'Cursor on row ' + (s.cursor[0] + 1) + ', before column ' + (s.cursor[1] + 1) + '.' : '';
  if (screenText.cursor.textContent !== where) screenText.cursor.textContent = where;
}

async function copyDocumentText() {
  if (!Module.mibr || !Module.mibr.running) {
    sayInput('Open a document first: Copy text copies the one being edited.');
    return;
  }
  const d = Module.mibr.documentText();
  if (d.error) {
    sayInput('Not copied: ' + d.error + '.');
    return;
  }
  try {
    await navigator.clipboard.writeText(d.text);
    sayInput('The document is on the clipboard as UTF-8 (' + Array.from(d.text).length + ' characters).');
  } catch (e) {
    sayInput('The browser did not let the page use the clipboard.');
  }
}

screenText.copy.addEventListener('pointerdown', (e) => e.preventDefault());
screenText.copy.addEventListener('click', copyDocumentText);
