// The document's bytes between its file and the editor's form.
#include "platform/encoding/document_file.h"
#include "platform/screen/host_line.h"

#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

EncodingChoice choice = EncodingChoice::automatic;
EncodingChoice new_choice = EncodingChoice::shift_jis;
bool form_read = false;
DocumentForm read_form;
size_t too_large_bytes = 0;
bool too_large_converted = false;

int32_t too_large(size_t bytes, bool converted) {
    too_large_bytes = bytes;
    too_large_converted = converted;
    return document_too_large;
}

}  // namespace

void set_document_encoding(EncodingChoice c) { choice = c; }
EncodingChoice document_encoding() { return choice; }

void set_new_document_encoding(EncodingChoice c) { new_choice = c; }

EncodingChoice reading_encoding(const uint8_t* file, size_t size) {
    if (choice != EncodingChoice::automatic || new_choice != EncodingChoice::utf8) return choice;
    return all_ascii(file, size) ? new_choice : choice;
}

DocumentForm document_form() {
    if (form_read) return read_form;
    return new_document_form(choice == EncodingChoice::automatic ? new_choice : choice);
}

void forget_document_form() { form_read = false; }

size_t too_large_document_bytes(bool* editor_form) {
    if (editor_form) *editor_form = too_large_converted;
    return too_large_bytes;
}

int32_t dos_read_document(FILE* f, uint8_t* text, size_t limit, char* message, size_t message_size) {
    // The largest file whose editor form can fit: three UTF-8 bytes for each
    // half-width katakana byte, and a byte-order mark.
    const size_t most = 3 * limit + 3;
    static_assert(most_document_file_bytes == 3 * 16000 + 3, "the editor's limit");
    too_large_bytes = 0;
    // Not zeroed first: fread fills what is read.
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[most + 1]);
    uint8_t* const file = buffer.get();
    size_t n = fread(file, 1, most + 1, f);
    if (ferror(f) != 0) return document_read_error;
    if (n > most) {
        struct stat st;
        return too_large(fstat(fileno(f), &st) == 0 && st.st_size > 0 ? static_cast<size_t>(st.st_size) : n,
                         false);
    }

    std::string editor;
    DocumentForm form;
    ConversionFailure failure;
    if (!file_to_editor_form(file, n, reading_encoding(file, n), &editor, &form, &failure)) {
        snprintf(message, message_size, "Not opened: %s", describe_failure(failure).c_str());
        return document_refused;
    }
    if (editor.size() > limit) return too_large(editor.size(), true);
    memcpy(text, editor.data(), editor.size());
    read_form = form;
    form_read = true;
    return static_cast<int32_t>(editor.size());
}

// A text the document's form cannot hold (a byte the keyboard gave that has
// no Unicode form) fails the save; the backup, the save after a failure,
// then keeps the editor's own bytes, so that nothing is lost.
int dos_write_document(const char* path, const void* text, size_t count, const char* like) {
    DocumentForm form = document_form();
    std::string file;
    ConversionFailure failure;
    if (!editor_to_file_form(static_cast<const uint8_t*>(text), count, form, &file, &failure)) {
        if (like == nullptr) return -1;
        return dos_replace_file(path, text, count, like);
    }
    if (like == nullptr) {
        const int result = dos_save_file(path, file.data(), file.size());
        if (result == 0) host_document_saved();
        return result;
    }
    return dos_replace_file(path, file.data(), file.size(), like);
}
