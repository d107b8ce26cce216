// A hang-up (the terminal closed, the ssh link dropped) or a termination
// with unsaved changes: the text is written beside the document before the
// program ends, in the document's own form, under a name that replaces no
// file.  It runs in a signal handler: everything it needs is made ready at
// the start, and it calls only what such a handler may (open, pwrite,
// fsync, close), converting into a buffer of its own.
#include "platform/files/dos_paths.h"
#include "platform/linux/linux_frontends.h"
#include "platform/linux/start/host_start.h"
#include "platform/linux/linux_platform.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/encoding/document_file.h"
#include "platform/files/replace_parts.h"
#include "text/text_buffer.h"

namespace {

char kept_base[PATH_MAX];
mode_t kept_mode = 0600;
uint8_t file_bytes[most_document_file_bytes];

// Appends s to out (size bytes), cut short rather than overrun.
void append(char* out, size_t size, const char* s) {
    size_t at = std::strlen(out);
    while (*s && at + 1 < size) out[at++] = *s++;
    out[at] = '\0';
}

void say(const char* s) { (void)!write(STDERR_FILENO, s, std::strlen(s)); }

void save_unsaved_text() {
    // Once: a hang-up can follow the end of the terminal's keys.
    static volatile sig_atomic_t done = 0;
    if (done) return;
    done = 1;
    if (kept_base[0] == '\0' || TextBuffer.text == nullptr || EditorFlags.modified == 0 ||
        TextBuffer.text_length < 2)
        return;
    const size_t count = TextBuffer.text_length - 2u;   // without the closing CR LF
    const uint8_t* bytes = file_bytes;
    size_t n = editor_to_file_form_in(TextBuffer.text, count, document_form(), file_bytes, sizeof file_bytes);
    // A text the document's form cannot hold is kept as the editor has it.
    if (n == static_cast<size_t>(-1)) {
        bytes = TextBuffer.text;
        n = count;
    }
    char name[PATH_MAX + 16];
    int fd = -1;
    for (int k = 1; k < 100 && fd < 0; ++k) {
        name[0] = '\0';
        append(name, sizeof name, kept_base);
        if (k > 1) {
            char number[4];
            size_t i = 0;
            number[i++] = '-';
            if (k >= 10) number[i++] = static_cast<char>('0' + k / 10);
            number[i++] = static_cast<char>('0' + k % 10);
            number[i] = '\0';
            append(name, sizeof name, number);
        }
        fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kept_mode);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        say("mibr: the unsaved text could not be kept\n");
        return;
    }
    (void)!fchmod(fd, kept_mode);
    bool ok = write_at(fd, bytes, n, 0) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    say(ok ? "mibr: the unsaved text is kept in " : "mibr: the unsaved text could not be kept whole in ");
    say(name);
    say("\n");
}

}  // namespace

void prepare_hangup_save(int argc, char** argv) {
    if (argc < 2) return;
    std::string path = kept_text_path(argv[1]);
    if (path.size() >= sizeof kept_base) return;
    std::memcpy(kept_base, path.c_str(), path.size() + 1);
    // The document's permissions, with write for its owner; a new one's
    // are what the umask gives.
    struct stat st;
    if (stat(dos_host_path(argv[1]).c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        kept_mode = (st.st_mode & 0777) | 0200;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        kept_mode = 0666 & ~mask;
    }
    set_hangup_save(save_unsaved_text);
}
