// --encoding=utf-8|shift-jis and MIBR_ENCODING, and the line on standard
// error that tells how a document not in the editor's own form opens.
#include "platform/linux/start/host_start.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/encoding/document_file.h"
#include "platform/files/name_aliases.h"

namespace {

constexpr char option[] = "--encoding=";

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

int take_encoding_option(int* argc, char** argv) {
    const char* env = std::getenv("MIBR_ENCODING");
    if (env != nullptr && *env != '\0' && !choose(env, "MIBR_ENCODING=")) return 2;
    int out = 1;
    for (int i = 1; i < *argc; ++i) {
        if (std::strncmp(argv[i], option, sizeof option - 1) == 0) {
            if (!choose(argv[i] + sizeof option - 1, option)) return 2;
        } else if (std::strcmp(argv[i], "--encoding") == 0) {
            if (i + 1 >= *argc) {
                std::fprintf(stderr, "mibr: --encoding needs utf-8 or shift-jis\n");
                return 2;
            }
            if (!choose(argv[++i], "--encoding ")) return 2;
        } else {
            argv[out++] = argv[i];
        }
    }
    argv[out] = nullptr;
    *argc = out;
    return -1;
}

void tell_document_form(int argc, char** argv) {
    if (argc < 2) return;
    // What the load will read; a name the editor refuses, a folder or a
    // file too large for any form is the editor's to tell.
    std::FILE* f = dos_open(argv[1], "rb");
    if (f == nullptr) return;
    std::vector<uint8_t> bytes(most_document_file_bytes + 1);
    size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed || n > most_document_file_bytes) return;
    bytes.resize(n);
    std::string editor;
    DocumentForm form;
    ConversionFailure failure;
    if (!file_to_editor_form(bytes.data(), bytes.size(), document_encoding(), &editor, &form, &failure)) return;
    std::fputs(describe_form(form, shown_name(argv[1]).c_str()).c_str(), stderr);
    std::fflush(stderr);
}
