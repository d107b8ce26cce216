// The form of the run's document: what the host's command line asked for,
// and what the load found.  The editor sees neither.
#pragma once

#include "platform/encoding/document_encoding.h"

#include <cstddef>

// The largest file whose editor form can fit the editor's 16000 bytes:
// three UTF-8 bytes for each half-width katakana byte, and a byte-order
// mark.
constexpr size_t most_document_file_bytes = 3 * 16000 + 3;

// The encoding asked for (the start: automatic).
void set_document_encoding(EncodingChoice choice);
EncodingChoice document_encoding();

// The encoding a new document takes when the one asked for is automatic:
// the host's locale's (the start: the editor's own, Shift-JIS with CR LF).
// A file of plain ASCII, which is both, takes it too, so that a document
// begun in it goes on in it once saved.
void set_new_document_encoding(EncodingChoice choice);

// The encoding a file of these bytes is read in.
EncodingChoice reading_encoding(const uint8_t* file, size_t size);

// The form saves write: the one the last dos_read_document found, or, when
// none was read, that of a new document in the encoding asked for.
DocumentForm document_form();
// Forgets the form read, as at the start.
void forget_document_form();

// The size of the last document that dos_read_document found too large:
// the bytes of its editor form (*editor_form true), or, for a file too
// large to be converted, the bytes of the file; 0 when none was.
size_t too_large_document_bytes(bool* editor_form);
