// Whole documents between their file's form and the editor's: the choice of
// encoding, the line ends, the variant forms a UTF-8 file keeps.
#include "platform/encoding/document_encoding.h"
#include "platform/encoding/utf8.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "platform/encoding/cp932_codes.h"

// The first form of each pair is Windows' (CP932's), the second that of the
// JIS tables (and, for 5Ch and 7Eh, of JIS-Roman; for 815Ch of JIS X 0213).
const VariantPair VariantPairs[variant_pair_count] = {
    {0x005C, 0x005C, 0x00A5},  // \ and the yen sign
    {0x007E, 0x007E, 0x203E},  // ~ and the overline
    {0x815C, 0x2015, 0x2014},  // horizontal bar and em dash
    {0x8160, 0xFF5E, 0x301C},  // full-width tilde and wave dash
    {0x8161, 0x2225, 0x2016},  // parallel to and double vertical line
    {0x817C, 0xFF0D, 0x2212},  // full-width hyphen-minus and minus sign
    {0x8191, 0xFFE0, 0x00A2},  // cent sign
    {0x8192, 0xFFE1, 0x00A3},  // pound sign
    {0x81CA, 0xFFE2, 0x00AC},  // not sign
};

bool parse_encoding_choice(const char* name, EncodingChoice* choice) {
    for (const char* n : {"utf-8", "utf8"})
        if (strcasecmp(name, n) == 0) {
            *choice = EncodingChoice::utf8;
            return true;
        }
    for (const char* n : {"shift-jis", "shift_jis", "sjis", "cp932"})
        if (strcasecmp(name, n) == 0) {
            *choice = EncodingChoice::shift_jis;
            return true;
        }
    return false;
}

DocumentForm new_document_form(EncodingChoice choice) {
    DocumentForm form;
    if (choice == EncodingChoice::utf8) {
        form.utf8 = true;
        form.lf_line_ends = true;
    }
    return form;
}

namespace {

constexpr uint8_t cr = 0x0D;
constexpr uint8_t lf = 0x0A;
const uint8_t byte_order_mark[3] = {0xEF, 0xBB, 0xBF};

void append_sjis(std::string* out, int32_t code) {
    if (code >= 0x100) *out += static_cast<char>(code >> 8);
    *out += static_cast<char>(code & 0xFF);
}

size_t count_of(const uint8_t* p, size_t n, uint8_t byte) {
    size_t count = 0;
    for (const uint8_t* end = p + n; (p = static_cast<const uint8_t*>(memchr(p, byte, static_cast<size_t>(end - p))));
         ++p)
        ++count;
    return count;
}

// Line and column (1-based, in characters) while a text is walked.
struct Position {
    uint32_t line = 1;
    uint32_t column = 1;
    void step(uint32_t character) {
        if (character == lf) {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
};

bool fail(ConversionFailure* failure, ConversionFailure::Kind kind, uint32_t code, const Position& at) {
    failure->kind = kind;
    failure->code_point = code;
    failure->line = at.line;
    failure->column = at.column;
    return false;
}

// UTF-8 text (after its byte-order mark) into Shift-JIS, noting which
// form of each variant pair it uses.
// Whether the 8 bytes at p are ASCII that utf8_to_editor passes over as
// they are: none a LF, a backslash or a tilde.
bool plain_ascii_word(const uint8_t* p) {
    constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    uint64_t w;
    memcpy(&w, p, 8);
    if (w & highs) return false;
    for (uint8_t b : {lf, uint8_t{0x5C}, uint8_t{0x7E}}) {
        const uint64_t x = w ^ (ones * b);
        if ((x - ones) & ~x & highs) return false;  // a byte of x is zero
    }
    return true;
}

bool utf8_to_editor(const uint8_t* p, size_t n, DocumentForm* form, std::string* editor,
                    ConversionFailure* failure) {
    enum Seen : uint8_t { neither, usual_first, other_first };
    Seen seen[variant_pair_count] = {};
    bool seen_usual[variant_pair_count] = {}, seen_other[variant_pair_count] = {};
    Position at;
    for (size_t i = 0; i < n;) {
        // A run of ASCII that holds no variant form and no line end goes
        // over as it is.
        size_t run = i;
        while (run + 8 <= n && plain_ascii_word(p + run)) run += 8;
        while (run < n && p[run] < 0x80 && p[run] != lf && p[run] != 0x5C && p[run] != 0x7E) ++run;
        if (run > i) {
            editor->append(reinterpret_cast<const char*>(p + i), run - i);
            at.column += static_cast<uint32_t>(run - i);
            i = run;
            continue;
        }
        if (p[i] == lf) {  // a line end, on every line: no variant, itself in Shift-JIS
            if (form->lf_line_ends) *editor += static_cast<char>(cr);
            *editor += static_cast<char>(lf);
            at.step(lf);
            ++i;
            continue;
        }
        Utf8Char d = decode_utf8(p + i, n - i);
        if (d.length == 0) return fail(failure, ConversionFailure::not_utf8, p[i], at);
        uint32_t cp = d.code_point;
        int32_t code = -1;
        for (int v = 0; v < variant_pair_count; ++v) {
            const VariantPair& pair = VariantPairs[v];
            if (cp != pair.usual && cp != pair.other) continue;
            bool other = cp == pair.other;
            (other ? seen_other : seen_usual)[v] = true;
            if (seen[v] == neither) seen[v] = other ? other_first : usual_first;
            code = pair.sjis;
        }
        if (code < 0) code = unicode_to_cp932(cp);
        if (code < 0) return fail(failure, ConversionFailure::no_shift_jis_form, cp, at);
        if (cp == lf && form->lf_line_ends) *editor += static_cast<char>(cr);
        append_sjis(editor, code);
        at.step(cp);
        i += d.length;
    }
    for (int v = 0; v < variant_pair_count; ++v) {
        form->other_form[v] = seen[v] == other_first;
        form->both_forms[v] = seen_usual[v] && seen_other[v];
    }
    return true;
}

// Whether the bytes are valid UTF-8, and whether any sequence is longer
// than one byte; bad is the offset of the first invalid byte.
struct Utf8Scan {
    bool valid = true;
    bool multi_byte = false;
    size_t bad = 0;
};
// Whether the 8 bytes at p are all ASCII.
bool ascii_word(const uint8_t* p) {
    uint64_t w;
    memcpy(&w, p, 8);
    return (w & 0x8080808080808080ull) == 0;
}

Utf8Scan scan_utf8(const uint8_t* p, size_t n) {
    Utf8Scan s;
    for (size_t i = 0; i < n;) {
        // ASCII, the most of most documents, eight bytes at a time.
        if (i + 8 <= n && ascii_word(p + i)) {
            i += 8;
            continue;
        }
        Utf8Char d = decode_utf8(p + i, n - i);
        if (d.length == 0) {
            s.valid = false;
            s.bad = i;
            return s;
        }
        if (d.length > 1) s.multi_byte = true;
        i += d.length;
    }
    return s;
}

// The Unicode form of one Shift-JIS code of editor text; -1 for none.
int32_t unicode_of(uint16_t code, const DocumentForm& form) {
    for (int v = 0; v < variant_pair_count; ++v)
        if (VariantPairs[v].sjis == code)
            return static_cast<int32_t>(form.other_form[v] ? VariantPairs[v].other : VariantPairs[v].usual);
    return cp932_to_unicode(code);
}

}  // namespace

namespace {

bool converted(const uint8_t* file, size_t size, EncodingChoice choice, std::string* editor, DocumentForm* form,
               ConversionFailure* failure);

// The last conversion: the start tells the document's form from the same
// bytes the load then reads, so the second is a compare and a copy.
struct KeptConversion {
    bool valid = false;
    std::string file;
    EncodingChoice choice = EncodingChoice::automatic;
    std::string editor;
    DocumentForm form;
    ConversionFailure failure;
    bool ok = false;
};
KeptConversion kept_conversion;
constexpr size_t kept_conversion_room = 64 * 1024;  // a document's file and more; a larger text is not kept

}  // namespace

bool file_to_editor_form(const uint8_t* file, size_t size, EncodingChoice choice, std::string* editor,
                         DocumentForm* form, ConversionFailure* failure) {
    KeptConversion& k = kept_conversion;
    if (k.valid && k.choice == choice && k.file.size() == size && (size == 0 || memcmp(k.file.data(), file, size) == 0)) {
        *editor = k.editor;
        *form = k.form;
        *failure = k.failure;
        return k.ok;
    }
    if (size > kept_conversion_room) {
        k.valid = false;
        return converted(file, size, choice, editor, form, failure);
    }
    k.ok = converted(file, size, choice, &k.editor, &k.form, &k.failure);
    k.file.assign(reinterpret_cast<const char*>(file), size);
    k.choice = choice;
    k.valid = true;
    *editor = k.editor;
    *form = k.form;
    *failure = k.failure;
    return k.ok;
}

namespace {

bool converted(const uint8_t* file, size_t size, EncodingChoice choice, std::string* editor, DocumentForm* form,
               ConversionFailure* failure) {
    *form = DocumentForm();
    *failure = ConversionFailure();
    editor->clear();
    const size_t crs = count_of(file, size, cr), lfs = count_of(file, size, lf);
    if (choice != EncodingChoice::shift_jis) {
        bool mark = size >= 3 && memcmp(file, byte_order_mark, 3) == 0;
        Utf8Scan scan = scan_utf8(file, size);
        if (choice == EncodingChoice::utf8 || (scan.valid && scan.multi_byte)) {
            form->utf8 = true;
            form->byte_order_mark = mark;
            form->lf_line_ends = crs == 0;
            size_t skip = mark ? 3 : 0;
            editor->reserve(size + (form->lf_line_ends ? lfs : 0));
            return utf8_to_editor(file + skip, size - skip, form, editor, failure);
        }
    }
    form->lf_line_ends = lfs > 0 && crs == 0;
    if (!form->lf_line_ends) {
        editor->assign(reinterpret_cast<const char*>(file), size);
        return true;
    }
    // Each line whole, a CR put before its LF.
    editor->reserve(size + lfs);
    const uint8_t* p = file;
    const uint8_t* end = file + size;
    while (p < end) {
        const uint8_t* at = static_cast<const uint8_t*>(memchr(p, lf, static_cast<size_t>(end - p)));
        const uint8_t* stop = at ? at : end;
        editor->append(reinterpret_cast<const char*>(p), static_cast<size_t>(stop - p));
        if (!at) break;
        *editor += static_cast<char>(cr);
        *editor += static_cast<char>(lf);
        p = at + 1;
    }
    return true;
}

}  // namespace

namespace {

// Where editor_to_file_form puts the file's bytes: a string, or a buffer
// of fixed size that a signal handler may fill.
struct StringBytes {
    std::string* s;
    void reserve(size_t n) { s->reserve(n); }
    bool put(const uint8_t* p, size_t n) {
        s->append(reinterpret_cast<const char*>(p), n);
        return true;
    }
};
struct BufferBytes {
    uint8_t* out;
    size_t room;
    size_t used = 0;
    void reserve(size_t) {}
    bool put(const uint8_t* p, size_t n) {
        if (room - used < n) return false;
        memcpy(out + used, p, n);
        used += n;
        return true;
    }
};

template <typename Bytes>
bool to_file_form(const uint8_t* text, size_t size, const DocumentForm& form, Bytes& file,
                  ConversionFailure* failure) {
    *failure = ConversionFailure();
    if (form.utf8 && form.byte_order_mark && !file.put(byte_order_mark, 3)) return false;
    if (!form.utf8) {
        // Byte by byte: a file without CRs came in with a CR put before each
        // LF, also after a lead byte that had no second byte.
        file.reserve(size);
        for (size_t i = 0; i < size; ++i)
            if (!(form.lf_line_ends && text[i] == cr && i + 1 < size && text[i + 1] == lf) && !file.put(text + i, 1))
                return false;
        return true;
    }
    Position at;
    for (size_t i = 0; i < size;) {
        uint8_t b = text[i];
        if (b == cr && i + 1 < size && text[i + 1] == lf && form.lf_line_ends) {
            if (!file.put(&lf, 1)) return false;
            at.step(lf);
            i += 2;
            continue;
        }
        size_t length = cp932_lead(b) ? 2 : 1;
        uint16_t code = b;
        if (length == 2) code = i + 1 < size ? static_cast<uint16_t>(b << 8 | text[i + 1]) : 0xFFFF;
        int32_t cp = unicode_of(code, form);
        if (cp < 0) return fail(failure, ConversionFailure::no_unicode_form, code, at);
        uint8_t bytes[4];
        if (!file.put(bytes, encode_utf8(static_cast<uint32_t>(cp), bytes))) return false;
        at.step(static_cast<uint32_t>(cp));
        i += length;
    }
    return true;
}

}  // namespace

bool editor_to_file_form(const uint8_t* text, size_t size, const DocumentForm& form, std::string* file,
                         ConversionFailure* failure) {
    file->clear();
    StringBytes bytes{file};
    return to_file_form(text, size, form, bytes, failure);
}

size_t editor_to_file_form_in(const uint8_t* text, size_t size, const DocumentForm& form, uint8_t* out,
                              size_t room) {
    ConversionFailure failure;
    BufferBytes bytes{out, room};
    return to_file_form(text, size, form, bytes, &failure) ? bytes.used : static_cast<size_t>(-1);
}

std::string describe_failure(const ConversionFailure& failure) {
    char s[128];
    switch (failure.kind) {
    case ConversionFailure::no_shift_jis_form:
        snprintf(s, sizeof s, "U+%04X at line %u, column %u has no Shift-JIS form", unsigned(failure.code_point),
                 unsigned(failure.line), unsigned(failure.column));
        break;
    case ConversionFailure::not_utf8:
        snprintf(s, sizeof s, "the byte %02Xh at line %u, column %u is not UTF-8", unsigned(failure.code_point),
                 unsigned(failure.line), unsigned(failure.column));
        break;
    case ConversionFailure::no_unicode_form:
        snprintf(s, sizeof s, "the Shift-JIS code %Xh at line %u, column %u has no Unicode form",
                 unsigned(failure.code_point), unsigned(failure.line), unsigned(failure.column));
        break;
    default:
        s[0] = '\0';
    }
    return s;
}

std::string describe_form(const DocumentForm& form, const char* name) {
    if (!form.utf8 && !form.lf_line_ends) return std::string();
    std::string s = "mibr: ";
    s += name;
    s += form.utf8 ? (form.byte_order_mark ? " is UTF-8 with a byte-order mark" : " is UTF-8") : " is Shift-JIS";
    s += form.lf_line_ends ? " with LF line ends" : " with CR LF line ends";
    s += "; a save writes it back so\n";
    for (int v = 0; v < variant_pair_count; ++v) {
        if (!form.both_forms[v]) continue;
        const VariantPair& pair = VariantPairs[v];
        uint32_t kept = form.other_form[v] ? pair.other : pair.usual;
        uint32_t dropped = form.other_form[v] ? pair.usual : pair.other;
        char line[160];
        std::string k, d;
        append_utf8(k, kept);
        append_utf8(d, dropped);
        snprintf(line, sizeof line,
                 "mibr: %s holds both U+%04X %s and U+%04X %s, one character to the editor; a save writes U+%04X %s "
                 "for both\n",
                 name, unsigned(kept), k.c_str(), unsigned(dropped), d.c_str(), unsigned(kept), k.c_str());
        s += line;
    }
    return s;
}
