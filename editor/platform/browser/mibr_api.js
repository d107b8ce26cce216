// The editor module's services to its page, as Module.mibr: keys in, the
// LCD out, the drives kept in IndexedDB, documents listed, read and
// written, text converted between the editor's Shift-JIS and Unicode.
// Emscripten puts this file at the head of mibr.js, inside the module,
// where FS and IDBFS are in reach.  The C++ side of the page's front end
// is browser/page_frontend.cpp (waiting for a key, painting) and
// browser/key_events.cpp (the key events passed on).
//
// Its parts, in order:
//   keys                      waitForKey, keyDown, keyUp, pressKey, typeText
//   the LCD                   paint, repaint, speechState, screenText, hostLine, hostFacts, documentText
//   the drives in IndexedDB   loadStorage, storeChanges
//   data and documents        fetchTo, listDocuments, readDocument, validName
//   long names                longName, shortNameFor, writeDocument, deleteDocument, renameDocument
//   text conversion           toEditorForm, toUtf8, textToShiftJis, shiftJisToText
Module.mibr = (function () {
  const root = '/mibr';
  const documents = root + '/c';
  const api = {
    running: false,      // the editor has started and not yet ended
    atRest: false,       // the editor waits for a key
    keyEvents: 0,        // key events the page has passed on
    frames: 0,           // LCD frames drawn
    firstFrameAt: null,  // performance.now() of the first frame drawn
    lastFrameAt: null,
    storing: 0,          // stores under way
    stored: true,        // the drives as they are now are in IndexedDB
  };
  let wake = null;
  let image = null;
  let lastPaint = null;  // the last paint's arguments, for api.repaint

  // ---- keys ----------------------------------------------------------------
  api.waitForKey = () => new Promise((resolve) => {
    wake = resolve;
    api.atRest = true;
    if (Module.onRest) Module.onRest();
  });

  // The bits of DomModifier (dom_keys.h); AltGr is no Alt.
  function modifiers(e) {
    const altGraph = e.getModifierState && e.getModifierState('AltGraph');
    return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey && !altGraph ? 4 : 0) | (e.metaKey ? 8 : 0);
  }

  // The editor goes on with the keys just typed ahead.
  function wakeEditor() {
    if (wake) {
      const w = wake;
      wake = null;
      api.atRest = false;
      w();
    }
  }

  // Hands one DOM key event to the editor; true when the event was the
  // editor's and the browser should not act on it.
  function pass(e, down) {
    api.keyEvents++;
    if (!api.running || e.isComposing) return false;
    stringToUTF8(e.key || '', Module._browser_event_text(0), 64);
    stringToUTF8(e.code || '', Module._browser_event_text(1), 64);
    const claimed = down ? Module._browser_key_down(modifiers(e)) : Module._browser_key_up();
    wakeEditor();
    return claimed !== 0;
  }
  api.keyDown = (e) => pass(e, true);
  api.keyUp = (e) => pass(e, false);

  // Presses the key the key script calls name ("F2", "Space", "Ctrl+E");
  // false for a name it does not know.
  api.pressKey = function (name) {
    api.keyEvents++;
    if (!api.running) return false;
    stringToUTF8(name, Module._browser_event_text(0), 64);
    const known = Module._browser_press_key(Module._browser_event_text(0)) === 1;
    wakeEditor();
    return known;
  };

  // Types text a soft keyboard committed: ASCII as keys, other characters
  // as their Shift-JIS bytes.  Returns how many characters were left out
  // (no Shift-JIS form, or no room for them in the keys typed ahead).
  api.typeText = function (text) {
    api.keyEvents++;
    if (!api.running) return 0;
    const chars = Array.from(text);
    let leftOut = 0;
    // In pieces that fit the text buffer (at most 4 bytes a character).
    for (let i = 0; i < chars.length; i += 200) {
      const piece = chars.slice(i, i + 200);
      stringToUTF8(piece.join(''), Module._browser_text_buffer(), 1024);
      const n = Module._browser_type_text(Module._browser_text_buffer());
      if (n < 0) {
        leftOut += chars.length - i;
        break;
      }
      leftOut += n;
    }
    wakeEditor();
    return leftOut;
  };

  // ---- the LCD ---------------------------------------------------------------
  // 1920 bytes at ptr, 30 per row, bit 0 leftmost, drawn 1:1 on the
  // 240 x 64 canvas (the page scales the canvas by a whole factor).
  // Module.lcdColours ({ground, ink} as 0xRRGGBB), when the page sets it,
  // replaces the glass's own colours (a dark scheme's light-on-dark LCD).
  api.paint = function (ptr, ground, ink) {
    const canvas = Module.canvas;
    if (!canvas) return;
    lastPaint = [ptr, ground, ink];
    if (Module.lcdColours) {
      ground = Module.lcdColours.ground;
      ink = Module.lcdColours.ink;
    }
    const ctx = canvas.getContext('2d');
    if (!image) image = ctx.createImageData(240, 64);
    const d = image.data;
    const g = [ground >> 16, (ground >> 8) & 255, ground & 255];
    const k = [ink >> 16, (ink >> 8) & 255, ink & 255];
    for (let y = 0, o = 0; y < 64; ++y) {
      for (let x = 0; x < 240; ++x, o += 4) {
        const c = (HEAPU8[ptr + y * 30 + (x >> 3)] >> (x & 7)) & 1 ? k : g;
        d[o] = c[0]; d[o + 1] = c[1]; d[o + 2] = c[2]; d[o + 3] = 255;
      }
    }
    ctx.putImageData(image, 0, 0);
    if (api.running) {
      api.frames++;
      api.lastFrameAt = performance.now();
      if (api.firstFrameAt === null) api.firstFrameAt = api.lastFrameAt;
    }
  };

  // Paints the last picture again (the page changed its colours).
  api.repaint = function () {
    if (!lastPaint) return;
    const running = api.running;
    api.running = false;  // no frame of the editor's
    api.paint(lastPaint[0], lastPaint[1], lastPaint[2]);
    api.running = running;
  };

  // What the page's field and live regions say: {shows: 'nothing',
  // 'message', 'composition' or 'candidate' (what the status row holds),
  // waits (the editor waits for an answer), place, count (the candidate's),
  // kana (being composed), line (the display line the cursor is on, as
  // text), column (the cursor's, in characters), keysRead (keys the editor
  // has read), lineNumber (the display line's number)}.
  api.speechState = function () {
    const lines = UTF8ToString(Module._browser_speech_text()).split('\n');
    const n = lines[0].split(' ').map(Number);
    return {
      shows: ['nothing', 'message', 'composition', 'candidate', 'prediction'][n[0]] || 'nothing',
      waits: n[1] === 1, place: n[2], count: n[3], column: n[4], keysRead: n[5], lineNumber: n[6],
      kana: lines[1] || '', line: lines.slice(2).join('\n'),
    };
  };

  // What the LCD shows as text: {rows: seven strings (the document's six,
  // then the status row), cursor: [row, column] or null}; null when the
  // font cannot be read.
  api.screenText = function () {
    const lines = UTF8ToString(Module._browser_lcd_text()).split('\n');
    if (lines.length < 8) return null;
    const at = lines[7].split(' ').map(Number);
    return { rows: lines.slice(0, 7), cursor: at[0] < 0 ? null : at };
  };

  // The host's line: the document's name and form, modified or saved, the
  // input mode and learning, or the host's last message.
  api.hostLine = () => UTF8ToString(Module._browser_host_line());

  // The facts of the host's line a screen reader is told of when they
  // change: {modified, saved (the time of the last save, 'hh:mm', or ''),
  // kana, learning, message (the host's, '' for none)}.
  api.hostFacts = function () {
    const text = UTF8ToString(Module._browser_host_facts());
    const cut = text.indexOf('\n');
    const n = text.slice(0, cut).split(' ').map(Number);
    const two = (v) => String(v).padStart(2, '0');
    return { modified: n[0] === 1, saved: n[1] === 1 ? two(n[2]) + ':' + two(n[3]) : '',
             kana: n[4] === 1, learning: n[5] === 1, message: text.slice(cut + 1) };
  };

  // The document being edited as UTF-8 with LF line ends: {text} or, when
  // a code has no Unicode form, {error}.
  api.documentText = function () {
    const t = UTF8ToString(Module._browser_document_utf8());
    return t[0] === '+' ? { text: t.slice(1) } : { error: t.slice(1) };
  };

  // ---- the drives in IndexedDB -------------------------------------------------
  // What the drives hold now, by path, time and size: IDBFS stores a file
  // whose time changed, so a change of this is what there is to store.
  function snapshot() {
    const parts = [];
    (function walk(dir) {
      for (const name of FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const path = dir + '/' + name;
        const st = FS.stat(path);
        parts.push(path + ':' + st.mtime.getTime() + ':' + st.size + ':' + st.mode);
        if (FS.isDir(st.mode)) walk(path);
      }
    })(root);
    return parts.join('\n');
  }
  let storedSnapshot = '';
  let storing = null;

  function notify() {
    if (Module.onStorage) Module.onStorage({ stored: api.stored, storing: api.storing });
  }

  api.loadStorage = function () {
    try { FS.mkdir(root); } catch (e) { /* there already */ }
    FS.mount(IDBFS, {}, root);
    return new Promise((resolve) => {
      FS.syncfs(true, (err) => {
        storedSnapshot = snapshot();
        resolve(err ? 0 : 1);
      });
    });
  };

  // Stores what changed since the last store; resolves once the drives as
  // they were at the call are in IndexedDB (true) or failed to go (false).
  api.storeChanges = function () {
    if (storing) return storing.then(api.storeChanges);
    const now = snapshot();
    if (now === storedSnapshot) return Promise.resolve(true);
    api.stored = false;
    api.storing++;
    notify();
    storing = new Promise((resolve) => {
      FS.syncfs(false, (err) => {
        storing = null;
        api.storing--;
        if (!err) storedSnapshot = now;
        api.stored = !err && snapshot() === storedSnapshot;
        notify();
        resolve(!err);
      });
    });
    return storing;
  };

  // ---- data and documents ------------------------------------------------------
  api.fetchTo = async function (url, path) {
    try {
      const response = await fetch(url);
      if (!response.ok) return 0;
      FS.writeFile(path, new Uint8Array(await response.arrayBuffer()));
      return 1;
    } catch (e) {
      return 0;
    }
  };

  // The documents of drive c:'s root folder: [{name, size}], by name.
  api.listDocuments = function () {
    let names = [];
    try { names = FS.readdir(documents); } catch (e) { return []; }
    const list = [];
    for (const name of names) {
      if (name === '.' || name === '..' || name.startsWith('.')) continue;
      const st = FS.stat(documents + '/' + name);
      if (FS.isFile(st.mode)) list.push({ name: name, size: st.size });
    }
    return list.sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
  };

  // The bytes of a document, exactly as saved.
  api.readDocument = (name) => FS.readFile(documents + '/' + name);

  // Whether the editor would take name as a document name (8.3, no path).
  api.validName = function (name) {
    if (!name || /[\\:\/]/.test(name) || /[^\x21-\x7e]/.test(name)) return false;
    const buf = Module._browser_event_text(0);
    stringToUTF8(name, buf, 64);
    return Module._browser_valid_name(buf) === 1;
  };

  // ---- long names ---------------------------------------------------------------
  // An uploaded file whose name is no 8.3 name is kept under a short name,
  // made as VFAT makes one (the native editor's rule, in C++); its own
  // name is kept beside the documents, in a file the list leaves out, for
  // Download.
  const longNamesFile = documents + '/.mibr-long-names.json';
  function longNames() {
    try { return JSON.parse(new TextDecoder().decode(FS.readFile(longNamesFile))); } catch (e) { return {}; }
  }
  function keepLongName(name, longName) {
    const names = longNames();
    const key = name.toUpperCase();
    if (longName && longName !== name) names[key] = longName;
    else if (key in names) delete names[key];
    else return;
    FS.writeFile(longNamesFile, new TextEncoder().encode(JSON.stringify(names)));
  }
  function ensureDriveC() {
    // Drive c: is made at the editor's first start; an upload may come first.
    if (!FS.analyzePath(documents).exists) FS.mkdir(documents);
  }

  // The name a document came with (its upload's), or its own.
  api.longName = (name) => longNames()[name.toUpperCase()] || name;

  // The short name for a file called longName: the document uploaded under
  // that name before, or one no document has; '' when none is free.
  api.shortNameFor = function (longName) {
    ensureDriveC();
    const names = longNames();
    const docs = api.listDocuments();
    const earlier = docs.find((d) => names[d.name.toUpperCase()] === longName);
    if (earlier) return earlier.name;
    const buf = Module._browser_name_buffer();
    stringToUTF8(longName, buf, 1024);
    return UTF8ToString(Module._browser_short_name(buf));
  };

  // Writes bytes as the document name (an existing one of another case is
  // the one replaced), keeping longName as the name it came with, and
  // stores the drives.
  api.writeDocument = function (name, bytes, longName) {
    ensureDriveC();
    const existing = api.listDocuments().find((d) => d.name.toLowerCase() === name.toLowerCase());
    FS.writeFile(documents + '/' + (existing ? existing.name : name), bytes);
    keepLongName(existing ? existing.name : name, longName);
    return api.storeChanges();
  };

  // Deletes a document and stores the drives; resolves as storeChanges.
  api.deleteDocument = function (name) {
    FS.unlink(documents + '/' + name);
    keepLongName(name, null);
    return api.storeChanges();
  };

  // Gives a document another name (checked by the caller) and stores the
  // drives; the name it came with goes.
  api.renameDocument = function (name, to) {
    FS.rename(documents + '/' + name, documents + '/' + to);
    keepLongName(name, null);
    return api.storeChanges();
  };

  // ---- text conversion ----------------------------------------------------------
  // The editor keeps Shift-JIS with CR LF; these turn other forms into it
  // and back, with the same code and messages as a document's file.
  function convert(fn, bytes, arg) {
    HEAPU8.set(bytes, Module._browser_text_input(bytes.length));
    const n = fn(bytes.length, arg);
    if (n < 0) return { error: UTF8ToString(Module._browser_text_message()) };
    const at = Module._browser_text_result();
    return { bytes: HEAPU8.slice(at, at + n) };
  }
  const encodings = { auto: 0, 'utf-8': 1, 'shift-jis': 2 };

  // A file's bytes in the editor's form, its encoding decided as the editor
  // decides a document's ('auto', or 'utf-8' / 'shift-jis' to insist):
  // {bytes, utf8, byteOrderMark, lf} or {error}, where error reads like
  // "U+1F600 at line 2, column 5 has no Shift-JIS form".
  api.toEditorForm = function (bytes, encoding) {
    const r = convert(Module._browser_text_to_editor, bytes, encodings[encoding || 'auto'] || 0);
    if (r.error) return r;
    const form = Module._browser_text_form();
    return { bytes: r.bytes, utf8: !!(form & 1), byteOrderMark: !!(form & 2), lf: !!(form & 4) };
  };

  // Editor-form bytes (a document as stored) as UTF-8, with LF line ends
  // unless crlf is set: {bytes} or {error}.
  api.toUtf8 = (bytes, crlf) => convert(Module._browser_text_to_utf8, bytes, crlf ? 0 : 1);

  // A JavaScript string (what an input method commits) as Shift-JIS bytes
  // for the editor, a line end as CR LF: {bytes} or {error}.
  api.textToShiftJis = (text) => api.toEditorForm(new TextEncoder().encode(text), 'utf-8');

  // Editor-form bytes as a JavaScript string with "\n" line ends (for
  // copying text out): {text} or {error}.
  api.shiftJisToText = function (bytes) {
    const r = api.toUtf8(bytes, false);
    return r.error ? r : { text: new TextDecoder().decode(r.bytes) };
  };

  return api;
})();
