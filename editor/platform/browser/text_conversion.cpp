// The document conversion for the page (mibr_api.js wraps it): uploaded
// files into the editor's form, text typed through an input method into
// Shift-JIS, documents out as UTF-8.  The bytes go in through
// browser_text_input and come out through browser_text_result.
#include "platform/encoding/document_encoding.h"

#include <emscripten.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> input;
std::string result;
std::string message;
int32_t form_bits = 0;

}  // namespace

// Room for size bytes of input; the page writes them there.
extern "C" EMSCRIPTEN_KEEPALIVE uint8_t* browser_text_input(int32_t size) {
    input.assign(size > 0 ? static_cast<size_t>(size) : 1u, 0);
    return input.data();
}

// The input as a file, in the editor's form (Shift-JIS, CR LF), decided as
// a document's file is: choice 0 automatic, 1 UTF-8, 2 Shift-JIS.  The
// result's length, or -1 with the reason in browser_text_message.
extern "C" EMSCRIPTEN_KEEPALIVE int32_t browser_text_to_editor(int32_t size, int32_t choice) {
    const EncodingChoice choices[] = {EncodingChoice::automatic, EncodingChoice::utf8, EncodingChoice::shift_jis};
    DocumentForm form;
    ConversionFailure failure;
    if (choice < 0 || choice > 2 || size < 0 || static_cast<size_t>(size) > input.size()) return -1;
    if (!file_to_editor_form(input.data(), static_cast<size_t>(size), choices[choice], &result, &form, &failure)) {
        message = describe_failure(failure);
        return -1;
    }
    form_bits = (form.utf8 ? 1 : 0) | (form.byte_order_mark ? 2 : 0) | (form.lf_line_ends ? 4 : 0);
    return static_cast<int32_t>(result.size());
}

// The input, editor text, as UTF-8 in Windows' forms, with LF for each
// CR LF when lf is 1.  The length, or -1 with the reason.
extern "C" EMSCRIPTEN_KEEPALIVE int32_t browser_text_to_utf8(int32_t size, int32_t lf) {
    DocumentForm form;
    form.utf8 = true;
    form.lf_line_ends = lf != 0;
    ConversionFailure failure;
    if (size < 0 || static_cast<size_t>(size) > input.size()) return -1;
    if (!editor_to_file_form(input.data(), static_cast<size_t>(size), form, &result, &failure)) {
        message = describe_failure(failure);
        return -1;
    }
    return static_cast<int32_t>(result.size());
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* browser_text_result() { return result.data(); }
extern "C" EMSCRIPTEN_KEEPALIVE const char* browser_text_message() { return message.c_str(); }
// Of the last browser_text_to_editor: 1 the input was UTF-8, 2 with a
// byte-order mark, 4 with LF line ends.
extern "C" EMSCRIPTEN_KEEPALIVE int32_t browser_text_form() { return form_bits; }
