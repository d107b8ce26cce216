// The document name: the argument's checks, its three forms, and whether it
// names a new document or an existing file.
#include "control/document_names.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "control/startup.h"
#include "platform/platform.h"

DocumentNamesRecord DocumentNames;

int check_arguments(int argc, char** argv) {
    if (argc <= 1) {
        printf("\nUSAGE: mibr 'filename to open/create'\n");
        return -1;
    }
    const char* arg = argv[1];
    // The length is tested before anything is copied: arg_name and save_name
    // hold 79 characters.
    if (strlen(arg) > static_cast<size_t>(arg_name_size - 1) || valid_base_name(arg) == -1) {
        printf("\nInvalid filename [%s]\n", arg);
        return -1;
    }
    strcpy(DocumentNames.arg_name, arg);
    strcpy(DocumentNames.base_name, base_name_of(arg));
    return 0;
}

// The scan is by bytes, from the end: a 5Ch byte counts as a separator even
// as the second byte of a Shift-JIS character.
const char* base_name_of(const char* s) {
    size_t n = strlen(s);
    while (n > 0) {
        char c = s[n - 1];
        if (c == '\\' || c == ':') return s + n;
        --n;
    }
    return s;
}

// DOS 8.3: 1 to 12 bytes, no leading dot, at most one dot, 8 before it and
// 3 after it, and no forbidden byte.
int valid_base_name(const char* s) {
    const char* b = base_name_of(s);
    size_t length = strlen(b);
    if (length < 1 || length > 12) return -1;
    if (b[0] == '.') return -1;
    const char* dot = strchr(b, '.');
    if (dot != nullptr && strchr(dot + 1, '.') != nullptr) return -1;
    size_t before = dot != nullptr ? static_cast<size_t>(dot - b) : length;
    if (before > 8) return -1;
    if (dot != nullptr && strlen(dot + 1) > 3) return -1;
    for (size_t i = 0; i < length; ++i)
        if (bad_name_char(static_cast<uint8_t>(b[i])) == -1) return -1;
    return 0;
}

int bad_name_char(uint8_t c) {
    if (c <= 0x20 || c >= 0x7F) return -1;
    if (strchr("\"*+,/:;<=>?[\\]|", c) != nullptr) return -1;
    return 0;
}

// Whether the folder part of name (all before its base name: "c:\\docs\\",
// "c:", or nothing) names an existing directory.  No folder part is the
// current directory.
static bool folder_exists(const char* name) {
    size_t length = static_cast<size_t>(base_name_of(name) - name);
    if (length == 0) return true;
    char folder[arg_name_size];
    memcpy(folder, name, length);
    folder[length] = '\0';
    uint16_t attributes = 0;
    return dos_get_attributes(folder, &attributes) == 0 && (attributes & dos_attr_directory) != 0;
}

int resolve_document() {
    uint16_t attributes = 0;
    if (dos_get_attributes(DocumentNames.arg_name, &attributes) != 0) {
        // Only a name with nothing there is a new document: one that could
        // not be looked at may hold a file, which a save would replace.
        if (errno != ENOENT && errno != ENOTDIR) {
            restore_text_mode();
            printf("File Open Error !\n");
            dos_exit(1);
        }
        // A new document in a folder that exists is saved there, under the
        // name as typed: saving it anywhere else could overwrite a file of
        // that name.  Only when the folder is missing does it go to its base
        // name in the current directory.
        const char* name = folder_exists(DocumentNames.arg_name) ? DocumentNames.arg_name
                                                                   : DocumentNames.base_name;
        strcpy(DocumentNames.save_name, name);
        return -1;
    }
    // A file that exists but may not be read goes on to the load, which
    // cannot open it either and says so; only what is no file is refused.
    if (can_open(DocumentNames.arg_name) == 0 && errno != EACCES) {
        restore_text_mode();
        printf("\nIllegal filename [%s]\n\n", DocumentNames.arg_name);
        dos_exit(1);
    }
    strcpy(DocumentNames.save_name, DocumentNames.arg_name);
    return 0;
}

// A directory, a FIFO or a device exists but cannot be opened as a file.
int can_open(const char* path) {
    FILE* f = dos_open(path, "r");
    if (f == nullptr) return 0;
    fclose(f);
    return 1;
}
