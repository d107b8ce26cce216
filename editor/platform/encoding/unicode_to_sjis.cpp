// The Shift-JIS form of a character typed or pasted as text, by the same
// conversion that takes UTF-8 documents into the editor's form (so that a
// wave dash or a yen sign lands as it would from an uploaded file).
#include "platform/encoding/text_keys.h"
#include "platform/encoding/document_encoding.h"
#include "platform/encoding/utf8.h"

#include <string>

int unicode_to_sjis(uint32_t codepoint, uint8_t out[2]) {
    std::string utf8;
    append_utf8(utf8, codepoint);
    std::string editor;
    DocumentForm form;
    ConversionFailure failure;
    if (!file_to_editor_form(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size(), EncodingChoice::utf8, &editor, &form, &failure)) return 0;
    if (editor.empty() || editor.size() > 2) return 0;
    for (size_t i = 0; i < editor.size(); ++i) out[i] = static_cast<uint8_t>(editor[i]);
    return static_cast<int>(editor.size());
}
