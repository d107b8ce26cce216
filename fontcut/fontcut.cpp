// fontcut: copies the leading 27912 bytes of elisa100.fnt (glyphs 0 to 3488,
// every non-kanji character and the level-1 kanji) into elisa_s.fnt, both in
// the current directory.  It takes no arguments: --help and --version are
// answered without touching a file, and any other argument is refused.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "dos_name.h"
#include "font_files.h"

namespace {

const std::int32_t item_limit = 13956;   // 2-byte items: 27912 bytes

// --help and --version, or a usage error: the exit status, -1 to copy.
int answer_arguments(int argc, char** argv) {
    if (argc < 2) return -1;
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf(
            "Usage: fontcut\n"
            "       fontcut --help | --version\n"
            "\n"
            "Copies the first 27912 bytes of elisa100.fnt in the current folder (the\n"
            "8x8 font's glyphs 0 to 3488: every non-kanji character and the level-1\n"
            "kanji) into elisa_s.fnt beside it.  Names match in any case.\n");
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("fontcut (mibr) %s\n", FONTCUT_VERSION);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    std::fprintf(stderr, "fontcut: takes no arguments, not %s\nTry 'fontcut --help'.\n", argv[1]);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (int status = answer_arguments(argc, argv); status >= 0) return status;

    char in_name[64];
    char out_name[64];

    dos_name("elisa100.fnt", in_name, sizeof in_name);
    std::FILE* in = open_input(in_name);
    if (!in) {
        std::printf("ERROR --- cannot open ELISA100.FNT !!\n");
        return -1;
    }

    dos_name("elisa_s.fnt", out_name, sizeof out_name);
    FontOutput out;
    if (!open_output(out_name, in, out)) {
        std::printf("ERROR --- cannot create ELISA_S.FNT !!\n");
        return -1;
    }
    // Unbuffered, so that a failing write shows at the item that failed
    // and the count below is the number of bytes really written.
    std::setvbuf(out.file, nullptr, _IONBF, 0);

    std::printf("Converting ELISA100.FNT --> ELISA_S.FNT\n");

    std::int32_t n = 0;
    bool write_failed = false;
    while (n < item_limit) {
        unsigned char item[2];
        if (std::fread(item, 2, 1, in) != 1) break;
        if (std::fwrite(item, 2, 1, out.file) != 1) {
            write_failed = true;
            break;
        }
        n = n + 1;
    }
    // A short input is fine (the copy just ends); a read error is not.
    bool read_failed = std::ferror(in) != 0;

    std::fclose(in);
    bool written = finish_output(out, !write_failed && !read_failed);

    std::printf("DONE (read %ld byts)\n", static_cast<long>(2 * n));
    if (!written) {
        // A device was written in part; a file keeps what it held before.
        if (out.temp.empty())
            std::printf("ERROR --- ELISA_S.FNT is incomplete !!\n");
        else
            std::printf("ERROR --- ELISA_S.FNT was not written, it is as it was !!\n");
        return 1;
    }
    return 0;
}
