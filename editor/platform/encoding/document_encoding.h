// Documents as Linux and Windows write them (UTF-8, LF line ends) turned into
// the editor's form (Shift-JIS with CR LF) and back, so that the editor
// itself only ever sees its own form.  Pure functions over byte strings:
// every host, the browser's included, converts with these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class EncodingChoice : uint8_t {
    automatic,  // UTF-8 when the file is valid UTF-8 with a multi-byte sequence
    utf8,
    shift_jis,
};
// Whether none of the n bytes at p is above 7Fh.
bool all_ascii(const uint8_t* p, size_t n);

// "utf-8" / "utf8" and "shift-jis" / "shift_jis" / "sjis" / "cp932", in any
// case; false for anything else.
bool parse_encoding_choice(const char* name, EncodingChoice* choice);

// A Shift-JIS character that Unicode tables give in two forms.  A UTF-8
// file keeps the form it uses; `usual` (Windows' form) is written when the
// file uses neither.
struct VariantPair {
    uint16_t sjis;
    uint32_t usual;
    uint32_t other;
};
constexpr int variant_pair_count = 9;
extern const VariantPair VariantPairs[variant_pair_count];

// How a document's file differs from the editor's form.
struct DocumentForm {
    bool utf8 = false;             // else the bytes are the editor's, as they are
    bool byte_order_mark = false;  // UTF-8 that starts with EF BB BF
    bool lf_line_ends = false;     // each CR LF of the editor is a LF in the file
    // Per VariantPairs entry: the other form is written, and the file held
    // both forms (it then writes the one it held first).
    bool other_form[variant_pair_count] = {};
    bool both_forms[variant_pair_count] = {};
};

// The form of a document that does not exist yet: UTF-8 with LF when
// asked for, else the editor's own.
DocumentForm new_document_form(EncodingChoice choice);

// Why a file could not be turned into the editor's form.
struct ConversionFailure {
    enum Kind : uint8_t {
        none,
        no_shift_jis_form,  // a character Shift-JIS cannot hold
        not_utf8,           // invalid UTF-8 in a file opened as UTF-8
        no_unicode_form,    // a Shift-JIS code UTF-8 cannot hold (on the way back)
    } kind = none;
    uint32_t code_point = 0;  // the character (no_shift_jis_form), or the bytes
    uint32_t line = 0;        // 1-based
    uint32_t column = 0;      // 1-based, in characters
};

// Turns a file's bytes into the editor's form, deciding the form as
// described for EncodingChoice and the line ends: a file with at least one
// LF and no CR has LF line ends (a UTF-8 one also when it has no line end
// at all); anything else keeps its bytes.  False, with the first character
// that stops it, when the file cannot be held without loss.
bool file_to_editor_form(const uint8_t* file, size_t size, EncodingChoice choice, std::string* editor,
                         DocumentForm* form, ConversionFailure* failure);

// The file's bytes of editor text in a document's form.  False, with the
// position of the first code that has no Unicode form, when a UTF-8 form
// cannot hold the text.
bool editor_to_file_form(const uint8_t* text, size_t size, const DocumentForm& form, std::string* file,
                         ConversionFailure* failure);

// The same into out, room bytes at most, allocating nothing (a signal
// handler may call it): the file's length, or (size_t)-1 when the form
// cannot hold the text or out is too small.
size_t editor_to_file_form_in(const uint8_t* text, size_t size, const DocumentForm& form, uint8_t* out,
                              size_t room);

// One line in plain ASCII, without a line end, for the failure:
// "U+1F600 at line 3, column 7 has no Shift-JIS form".
std::string describe_failure(const ConversionFailure& failure);

// What a user is told of a document opened in a form other than the
// editor's own, in UTF-8, each line ending in "\n"; empty for the editor's
// form.  name is the document's name as given.
std::string describe_form(const DocumentForm& form, const char* name);
