// The page around the editor: the LCD canvas at a whole scale factor, the
// documents of drive c: listed, opened, uploaded and downloaded, and the
// end of a run shown.  soft_keys.js passes the keys on, screen_text.js
// keeps the screen as text, document_actions.js deletes and renames,
// offline.js keeps the page for use without a server.  The editor module
// (mibr.js) reads the Module set up here.
'use strict';

const page = {
  canvas: document.getElementById('lcd'),
  state: document.getElementById('state'),
  console: document.getElementById('console'),
  list: document.getElementById('document-list'),
  title: document.getElementById('documents-title'),
  newName: document.getElementById('new-name'),
  upload: document.getElementById('upload'),
  uploadState: document.getElementById('upload-state'),
  doc: new URLSearchParams(location.search).get('doc'),
  status: null,        // the exit status once the editor has ended
  storageNote: '',
  storing: false,      // a store of the drives is under way
};

// The state and the storage note are live regions of their own, so that
// a change of one is heard without the other again.
function showState() {
  let text = '';
  if (page.status !== null) text = 'mibr ended with status ' + page.status + '.';
  else if (Module.mibr && Module.mibr.running) text = 'Editing ' + shownName(page.doc) + '.';
  else if (!page.doc) text = 'Choose a document to open.';
  const [doc, note, storing] = page.state.children;
  if (doc.textContent !== text) doc.textContent = text;
  const noteText = page.storageNote ? ' ' + page.storageNote : '';
  if (note.textContent !== noteText) note.textContent = noteText;
  storing.textContent = page.storing ? ' Storing…' : '';
}

// A document's name as the user knows it: the name of the file it was
// uploaded from, with the short name the editor shows after it.
function shownName(name) {
  const long = Module.mibr.longName(name);
  return long === name ? name : long + ' (' + name + ')';
}

// The host's line, beside the state, whenever the editor waits.
function showHostLine() {
  const line = document.getElementById('host-line');
  const text = Module.mibr.running ? Module.mibr.hostLine() : '';
  if (line.textContent !== text) line.textContent = text;
}

// Whether the open document has a file on drive c: (it has been saved,
// or it was there when opened).
function documentSaved() {
  if (!page.doc) return false;
  const name = page.doc.toLowerCase();
  return Module.mibr.listDocuments().some((d) => d.name.toLowerCase() === name);
}

function print(text) {
  page.console.hidden = false;
  page.console.textContent += text + '\n';
}

// The LCD at a whole factor of device pixels: three a pixel at 100% zoom
// (720 CSS pixels wide), growing with the browser's zoom as the page's text
// does, until it reaches the width of the page's column.  A phone's pinch
// zoom leaves the layout as it is, so the LCD grows with everything else.
function fitCanvas() {
  const ratio = window.devicePixelRatio || 1;
  const main = page.canvas.parentElement.parentElement;
  const style = getComputedStyle(main);
  const width = main.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
  // 24: the bezel around the glass.
  const room = Math.max(240, (width - 24) * ratio);
  const factor = Math.max(1, Math.min(Math.floor(3 * ratio), Math.floor(room / 240)));
  page.canvas.style.width = (240 * factor) / ratio + 'px';
  page.canvas.style.height = (64 * factor) / ratio + 'px';
  page.canvas.dataset.scale = factor;
}

// The document as stored (Shift-JIS, CR LF), or as UTF-8 with LF.
function download(name, utf8) {
  let bytes = Module.mibr.readDocument(name);
  if (utf8) {
    const r = Module.mibr.toUtf8(bytes);
    if (r.error) {
      page.uploadState.textContent = name + ' has no UTF-8 form: ' + r.error + '.';
      return;
    }
    bytes = r.bytes;
  }
  const blob = new Blob([bytes], { type: 'application/octet-stream' });
  const a = document.createElement('a');
  a.href = URL.createObjectURL(blob);
  a.download = Module.mibr.longName(name);
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 10000);
}

function showDocuments() {
  const docs = Module.mibr.listDocuments();
  page.list.textContent = '';
  for (const d of docs) {
    const li = document.createElement('li');
    const link = document.createElement('a');
    link.href = '?doc=' + encodeURIComponent(d.name);
    link.textContent = d.name;
    if (Module.mibr.running && page.doc && d.name.toLowerCase() === page.doc.toLowerCase()) link.className = 'open';
    const size = document.createElement('span');
    size.className = 'size';
    size.textContent = d.size + ' bytes';
    li.append(link);
    const long = Module.mibr.longName(d.name);
    if (long !== d.name) {
      const from = document.createElement('span');
      from.className = 'long-name';
      from.textContent = long;
      li.append(from);
    }
    li.append(size);
    for (const utf8 of [false, true]) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = utf8 ? 'Download as UTF-8 (LF)' : 'Download (Shift-JIS)';
      button.setAttribute('aria-label', button.textContent + ' ' + d.name);
      button.dataset.name = d.name;
      button.dataset.form = utf8 ? 'utf-8' : 'stored';
      button.addEventListener('click', () => download(d.name, utf8));
      li.append(button);
    }
    li.append(...documentButtons(d.name));
    page.list.appendChild(li);
  }
  if (!docs.length) page.list.innerHTML = '<li>No documents yet.</li>';
}

async function uploadFiles(files) {
  const notes = [];
  for (const file of files) {
    // A name that is no 8.3 name is kept under a short one (SHOPPI~1.TXT
    // for shopping-list.txt); Download gives the file its own name back.
    const name = Module.mibr.validName(file.name) ? file.name : Module.mibr.shortNameFor(file.name);
    if (!name) {
      notes.push(file.name + ' not uploaded: every short name for it is taken.');
      continue;
    }
    if (Module.mibr.running && page.doc && name.toLowerCase() === page.doc.toLowerCase()) {
      notes.push(file.name + ' is open in the editor: end it with F3 first.');
      continue;
    }
    // Kept in the editor's form: UTF-8 and LF line ends are converted as
    // the editor converts a document it opens, and refused as it refuses.
    const form = Module.mibr.toEditorForm(new Uint8Array(await file.arrayBuffer()));
    if (form.error || form.bytes.length > 16000) {
      notes.push(file.name + ' not uploaded: ' + (form.error || 'File Too Large ! (16000 bytes in Shift-JIS at most)') + '.');
      continue;
    }
    const ok = await Module.mibr.writeDocument(name, form.bytes, file.name);
    const how = (name !== file.name ? ' as ' + name : '') +
      (form.utf8 ? ', converted from UTF-8' : form.lf ? ', its LF line ends made CR LF' : '');
    notes.push(file.name + (ok ? ' uploaded' + how + '.' : ' is in the page but could not be stored in the browser.'));
  }
  page.uploadState.textContent = notes.join(' ');
  showDocuments();
}

function ended(status) {
  Module.mibr.running = false;
  softKeys.field.tabIndex = -1;
  softKeys.shown = softKeys.field.value = '';
  page.status = status;
  page.title.textContent = 'Open a document again';
  document.body.dataset.ended = String(status);
  showState();
  showHostLine();
  showDocuments();
  page.newName.value = page.doc || '';
  page.newName.focus();
}

var Module = {
  canvas: page.canvas,
  print: print,
  printErr: print,
  onStorage: (s) => {
    // While a store is under way the last note stays: "Storing…" is shown
    // beside it, not announced, so that a note comes back only when it
    // changes.
    page.storing = !s.stored && s.storing > 0;
    if (!page.storing) {
      page.storageNote = s.stored ? (!page.doc || documentSaved() ? 'Stored in this browser.' : 'Not saved yet.')
        : 'The browser did not take the last changes: download what you need.';
    }
    document.body.dataset.stored = s.stored && !s.storing ? 'yes' : 'no';
    showState();
    if (s.stored) showDocuments();
  },
  onExit: ended,
  // The editor waits for a key: its picture is complete.
  onRest: () => queueMicrotask(() => {
    showScreenText();
    speakAtRest();
    speakOfferedWords();
    showHostLine();
    keepForOffline();
  }),
  onRuntimeInitialized: async () => {
    Module._browser_paint_blank();
    const kept = await Module.mibr.loadStorage();
    if (!kept) print('This browser keeps nothing for the page: documents last only until it is closed.');
    document.body.dataset.ready = 'yes';
    showDocuments();
    if (!page.doc) {
      showState();
      keepForOffline();
      page.newName.focus();
      return;
    }
    Module.mibr.running = true;
    document.title = Module.mibr.longName(page.doc) + ' – mibr';
    page.storageNote = documentSaved() ? 'Stored in this browser.' : 'Not saved yet.';
    showState();
    softKeys.field.tabIndex = 0;
    focusKeys();
    Module.callMain([page.doc]);
  },
};

document.getElementById('open-form').addEventListener('submit', (e) => {
  e.preventDefault();
  const name = page.newName.value.trim();
  if (name) location.search = '?doc=' + encodeURIComponent(name);
});
page.upload.addEventListener('change', () => {
  uploadFiles(Array.from(page.upload.files)).finally(() => { page.upload.value = ''; });
});
// The end of a run unwinds the module with its exit status; that is no fault.
window.addEventListener('unhandledrejection', (e) => {
  if (e.reason && e.reason.name === 'ExitStatus') e.preventDefault();
});
// Leaving the page ends the editor as a power cut would: ask first while
// the document has unsaved changes.
window.addEventListener('beforeunload', (e) => {
  if (Module.mibr && Module.mibr.running && Module._browser_unsaved()) {
    e.preventDefault();
    e.returnValue = '';
  }
});
window.addEventListener('resize', fitCanvas);
// Browser zoom changes the device pixels of a CSS pixel: the scale follows.
(function followZoom() {
  const query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
  query.addEventListener('change', () => { fitCanvas(); followZoom(); }, { once: true });
})();
fitCanvas();
