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

namespace {
inline uint64_t word_at(const uint8_t* p) {
    uint64_t w;
    memcpy(&w, p, 8);
    return w;
}
constexpr uint64_t highs = 0x8080808080808080ull;
}  // namespace

bool all_ascii(const uint8_t* p, size_t n) {
    size_t i = 0;
    // Eight words at a time: one test of their bits together.
    for (; i + 64 <= n; i += 64) {
        const uint64_t bits = word_at(p + i) | word_at(p + i + 8) | word_at(p + i + 16) | word_at(p + i + 24) |
                              word_at(p + i + 32) | word_at(p + i + 40) | word_at(p + i + 48) | word_at(p + i + 56);
        if (bits & highs) return false;
    }
    for (; i < n; ++i)
        if (p[i] >= 0x80) return false;
    return true;
}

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

// The place of offset i of UTF-8 text that is valid up to there: lines
// counted by their LFs, characters by the bytes that begin one.
Position position_in_utf8(const uint8_t* p, size_t i) {
    Position at;
    for (size_t k = 0; k < i; ++k) {
        if (p[k] == lf) {
            ++at.line;
            at.column = 1;
        } else if ((p[k] & 0xC0) != 0x80) {
            ++at.column;
        }
    }
    return at;
}

constexpr uint64_t ones = 0x0101010101010101ull;

// Whether a byte of the word w is b.
inline bool has_byte(uint64_t w, uint8_t b) {
    const uint64_t x = w ^ (ones * b);
    return ((x - ones) & ~x & highs) != 0;
}

// Whether the 8 bytes at p are ASCII that utf8_to_editor passes over as
// they are: none a backslash or a tilde (each one form of a variant pair),
// nor a LF when each LF takes a CR.
inline bool plain_ascii_word(const uint8_t* p, bool stop_at_lf) {
    const uint64_t w = word_at(p);
    if (w & highs) return false;
    return !has_byte(w, 0x5C) && !has_byte(w, 0x7E) && !(stop_at_lf && has_byte(w, lf));
}

// The variant pair a code point is one form of; -1 for none.
inline int variant_of(uint32_t cp) {
    // Kana and kanji, the most of a Japanese text, are none.
    if (cp >= 0x3040 && cp < 0xFF00) return -1;
    for (int v = 0; v < variant_pair_count; ++v)
        if (cp == VariantPairs[v].usual || cp == VariantPairs[v].other) return v;
    return -1;
}

// Bytes appended to a string through a small buffer: neither a byte at a
// time nor into room cleared first.
class Appender {
public:
    explicit Appender(std::string* s) : s_(s) {}
    ~Appender() { flush(); }
    void put(uint8_t b) {
        if (used_ == sizeof buffer_) flush();
        buffer_[used_++] = b;
    }
    void put(const uint8_t* p, size_t n) {
        if (n > sizeof buffer_ - used_) {
            flush();
            if (n > sizeof buffer_) {
                s_->append(reinterpret_cast<const char*>(p), n);
                return;
            }
        }
        memcpy(buffer_ + used_, p, n);
        used_ += n;
    }
    void flush() {
        s_->append(reinterpret_cast<const char*>(buffer_), used_);
        used_ = 0;
    }

private:
    std::string* s_;
    uint8_t buffer_[256];
    size_t used_ = 0;
};

// The file's bytes as they are, each LF after a CR when lf_line_ends.
void copy_with_line_ends(const uint8_t* file, size_t size, bool lf_line_ends, std::string* editor) {
    if (!lf_line_ends) {
        editor->assign(reinterpret_cast<const char*>(file), size);
        return;
    }
    editor->reserve(2 * size);  // at most one CR a byte
    Appender out(editor);
    const uint8_t* p = file;
    const uint8_t* const end = file + size;
    while (p < end) {
        const uint8_t* at = static_cast<const uint8_t*>(memchr(p, lf, static_cast<size_t>(end - p)));
        const uint8_t* stop = at ? at : end;
        out.put(p, static_cast<size_t>(stop - p));
        if (!at) break;
        out.put(cr);
        out.put(lf);
        p = at + 1;
    }
}

// UTF-8 text (after its byte-order mark) into Shift-JIS, noting which
// form of each variant pair it uses.
// stopped: the offset of the byte or character that stops it.
bool utf8_to_editor(const uint8_t* p, size_t n, DocumentForm* form, std::string* editor,
                    ConversionFailure* failure, size_t* stopped) {
    enum Seen : uint8_t { neither, usual_first, other_first };
    Seen seen[variant_pair_count] = {};
    bool seen_usual[variant_pair_count] = {}, seen_other[variant_pair_count] = {};
    const bool lf_line_ends = form->lf_line_ends;
    // No character grows but a LF that takes a CR: at most two bytes a byte.
    editor->reserve(2 * n);
    Appender out(editor);
    for (size_t i = 0; i < n;) {
        const uint8_t b = p[i];
        if (b == lf && lf_line_ends) {  // a line end that takes a CR
            out.put(cr);
            out.put(lf);
            ++i;
            continue;
        }
        if (b < 0x80 && b != 0x5C && b != 0x7E) {
            // A run of ASCII that holds no variant form and no line end
            // that changes goes over as it is.
            size_t run = i + 1;
            while (run + 8 <= n && plain_ascii_word(p + run, lf_line_ends)) run += 8;
            while (run < n && p[run] < 0x80 && p[run] != 0x5C && p[run] != 0x7E && !(lf_line_ends && p[run] == lf))
                ++run;
            out.put(p + i, run - i);
            i = run;
            continue;
        }
        Utf8Char d = decode_utf8(p + i, n - i);
        if (d.length == 0) {
            *stopped = i;
            return fail(failure, ConversionFailure::not_utf8, p[i], position_in_utf8(p, i));
        }
        const uint32_t cp = d.code_point;
        int32_t code;
        const int v = variant_of(cp);
        if (v >= 0) {
            const bool other = cp == VariantPairs[v].other;
            (other ? seen_other : seen_usual)[v] = true;
            if (seen[v] == neither) seen[v] = other ? other_first : usual_first;
            code = VariantPairs[v].sjis;
        } else {
            code = unicode_to_cp932(cp);
            if (code < 0) {
                *stopped = i;
                return fail(failure, ConversionFailure::no_shift_jis_form, cp, position_in_utf8(p, i));
            }
        }
        if (code >= 0x100) out.put(static_cast<uint8_t>(code >> 8));
        out.put(static_cast<uint8_t>(code & 0xFF));
        i += d.length;
    }
    for (int v = 0; v < variant_pair_count; ++v) {
        form->other_form[v] = seen[v] == other_first;
        form->both_forms[v] = seen_usual[v] && seen_other[v];
    }
    return true;
}

// Whether the bytes are valid UTF-8.
bool utf8_valid(const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n;) {
        // ASCII, the most of most documents, eight bytes at a time.
        if (i + 8 <= n && (word_at(p + i) & highs) == 0) {
            i += 8;
            continue;
        }
        const size_t length = decode_utf8(p + i, n - i).length;
        if (length == 0) return false;
        i += length;
    }
    return true;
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
    const bool any_cr = memchr(file, cr, size) != nullptr;
    const bool any_lf = memchr(file, lf, size) != nullptr;
    const bool ascii = all_ascii(file, size);
    // ASCII is UTF-8 only when asked for: it holds no character to convert
    // and only the usual form of the variant pairs.
    if (ascii && choice == EncodingChoice::utf8) {
        form->utf8 = true;
        form->lf_line_ends = !any_cr;
        copy_with_line_ends(file, size, form->lf_line_ends, editor);
        return true;
    }
    // Any other file is converted as UTF-8 unless Shift-JIS is asked for;
    // left automatic, one that turns out not to be UTF-8 throughout is taken
    // as Shift-JIS bytes after all.  (A valid file that is not ASCII holds a
    // sequence longer than a byte.)
    if (!ascii && choice != EncodingChoice::shift_jis) {
        form->utf8 = true;
        form->byte_order_mark = size >= 3 && memcmp(file, byte_order_mark, 3) == 0;
        form->lf_line_ends = !any_cr;
        const size_t skip = form->byte_order_mark ? 3 : 0;
        size_t stopped = 0;
        if (utf8_to_editor(file + skip, size - skip, form, editor, failure, &stopped)) return true;
        if (choice == EncodingChoice::utf8) return false;
        const size_t rest = skip + stopped;
        if (failure->kind == ConversionFailure::no_shift_jis_form && utf8_valid(file + rest, size - rest)) return false;
        *form = DocumentForm();
        *failure = ConversionFailure();
        editor->clear();
    }
    form->lf_line_ends = any_lf && !any_cr;
    copy_with_line_ends(file, size, form->lf_line_ends, editor);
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
