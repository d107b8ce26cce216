// --encoding=utf-8|shift-jis and MIBR_ENCODING, the locale's form for a new
// document, and the line on standard error that tells how a document not in
// the editor's own form opens.
#include "platform/linux/start/host_start.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/encoding/document_file.h"
#include "platform/files/name_aliases.h"

namespace {

bool choose(const char* name, const char* given_as) {
    EncodingChoice choice;
    if (!parse_encoding_choice(name, &choice)) {
        std::fprintf(stderr, "mibr: %s%s: no such encoding (utf-8 or shift-jis)\n", given_as, name);
        return false;
    }
    set_document_encoding(choice);
    return true;
}

}  // namespace

int choose_document_encoding(const char* option) {
    set_new_document_encoding(locale_is_utf8() ? EncodingChoice::utf8 : EncodingChoice::shift_jis);
    const char* env = std::getenv("MIBR_ENCODING");
    if (option == nullptr && env != nullptr && *env != '\0' && !choose(env, "MIBR_ENCODING=")) {
        std::fputs("Try 'mibr --help' for the options.\n", stderr);
        return 2;
    }
    if (option != nullptr && !choose(option, "--encoding=")) {
        std::fputs("Try 'mibr --help' for the options.\n", stderr);
        return 2;
    }
    return -1;
}

void tell_document_form(int argc, char** argv) {
    if (argc < 2) return;
    // What the load will read; a name the editor refuses, a folder or a
    // file too large for any form is the editor's to tell.
    std::FILE* f = dos_open(argv[1], "rb");
    if (f == nullptr) return;
    // Not zeroed first: fread fills what is read.
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[most_document_file_bytes + 1]);
    const uint8_t* const bytes = buffer.get();
    size_t n = std::fread(buffer.get(), 1, most_document_file_bytes + 1, f);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed || n > most_document_file_bytes) return;
    std::string editor;
    DocumentForm form;
    ConversionFailure failure;
    if (!file_to_editor_form(bytes, n, reading_encoding(bytes, n), &editor, &form, &failure)) return;
    std::fputs(describe_form(form, shown_name(argv[1]).c_str()).c_str(), stderr);
    std::fflush(stderr);
}
