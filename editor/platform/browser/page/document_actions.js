// Deleting and renaming the documents of drive c:.  A document open in the
// editor is left alone until the editor ends (F3); a new name must be one
// the editor takes, and no other document's.
'use strict';

function sayDocuments(text) {
  page.uploadState.textContent = text;
}

// After a rename or a delete the list is made again: the focus goes to the
// document after the one acted on (the renamed one itself after a rename),
// or to the name field when none is left.
function focusDocumentAfter(name, renamedTo) {
  const links = Array.from(page.list.querySelectorAll('a'));
  const lower = (renamedTo || name).toLowerCase();
  let target = renamedTo ? links.find((a) => a.textContent.toLowerCase() === lower)
    : links.find((a) => a.textContent.toLowerCase() > lower) || links[links.length - 1];
  (target || page.newName).focus();
}

function isOpenInEditor(name) {
  return Module.mibr.running && page.doc && name.toLowerCase() === page.doc.toLowerCase();
}

async function deleteDocument(name) {
  if (isOpenInEditor(name)) {
    sayDocuments(name + ' is open in the editor: end it with F3 first.');
    return;
  }
  if (!window.confirm('Delete ' + name + ' from this browser? It cannot be brought back.')) return;
  const ok = await Module.mibr.deleteDocument(name);
  sayDocuments(name + (ok ? ' deleted.' : ' is deleted in the page but the browser did not take the change.'));
  showDocuments();
  focusDocumentAfter(name);
}

async function renameDocument(name) {
  if (isOpenInEditor(name)) {
    sayDocuments(name + ' is open in the editor: end it with F3 first.');
    return;
  }
  const answer = window.prompt('New name for ' + name + ' (8.3, such as MEMO.TXT):', name);
  if (answer === null) return;
  const to = answer.trim();
  if (!Module.mibr.validName(to)) {
    // The editor's own words for a name it refuses.
    sayDocuments('Invalid filename [' + to + ']: a document name is 8.3, such as MEMO.TXT.');
    return;
  }
  const other = Module.mibr.listDocuments().find((d) => d.name.toLowerCase() === to.toLowerCase());
  if (other && other.name.toLowerCase() !== name.toLowerCase()) {
    sayDocuments(other.name + ' already exists: delete or rename it first.');
    return;
  }
  const ok = await Module.mibr.renameDocument(name, to);
  sayDocuments(ok ? name + ' renamed ' + to + '.' : name + ' is renamed in the page but the browser did not take the change.');
  showDocuments();
  focusDocumentAfter(name, to);
}

// The Rename and Delete buttons of one document in the list.
function documentButtons(name) {
  const make = (label, action) => {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = label;
    b.dataset.name = name;
    b.dataset.action = label.toLowerCase();
    b.setAttribute('aria-label', label + ' ' + name);
    b.addEventListener('click', () => action(name));
    return b;
  };
  return [make('Rename', renameDocument), make('Delete', deleteDocument)];
}
