// The Shift-JIS form of a character a soft keyboard commits, by the same
// conversion that takes UTF-8 documents into the editor's form (so that a
// wave dash or a yen sign lands as it would from an uploaded file).
#include "platform/browser/typed_text.h"
#include "platform/shared/document_encoding.h"

#include <string>

int unicode_to_sjis(uint32_t codepoint, uint8_t out[2]) {
    uint8_t utf8[4];
    size_t n;
    if (codepoint < 0x80) {
        utf8[0] = static_cast<uint8_t>(codepoint);
        n = 1;
    } else if (codepoint < 0x800) {
        utf8[0] = static_cast<uint8_t>(0xC0 | codepoint >> 6);
        utf8[1] = static_cast<uint8_t>(0x80 | (codepoint & 0x3F));
        n = 2;
    } else if (codepoint < 0x10000) {
        utf8[0] = static_cast<uint8_t>(0xE0 | codepoint >> 12);
        utf8[1] = static_cast<uint8_t>(0x80 | (codepoint >> 6 & 0x3F));
        utf8[2] = static_cast<uint8_t>(0x80 | (codepoint & 0x3F));
        n = 3;
    } else {
        utf8[0] = static_cast<uint8_t>(0xF0 | codepoint >> 18);
        utf8[1] = static_cast<uint8_t>(0x80 | (codepoint >> 12 & 0x3F));
        utf8[2] = static_cast<uint8_t>(0x80 | (codepoint >> 6 & 0x3F));
        utf8[3] = static_cast<uint8_t>(0x80 | (codepoint & 0x3F));
        n = 4;
    }
    std::string editor;
    DocumentForm form;
    ConversionFailure failure;
    if (!file_to_editor_form(utf8, n, EncodingChoice::utf8, &editor, &form, &failure)) return 0;
    if (editor.empty() || editor.size() > 2) return 0;
    for (size_t i = 0; i < editor.size(); ++i) out[i] = static_cast<uint8_t>(editor[i]);
    return static_cast<int>(editor.size());
}
