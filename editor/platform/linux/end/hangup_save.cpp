// A hang-up (the terminal closed, the ssh link dropped), an interrupt, a
// quit or a termination with unsaved changes: the text is written before
// the program ends, in the document's own form, under a name that replaces
// no file: beside the document, or, where its folder takes none (no free
// name, no write access, another user's sticky folder), in the user's own
// private folder.  A composition still open counts as unsaved text: it
// goes in at the cursor as Enter would put it, with the romaji still
// pending as typed.  Every kept file is written to the user's record of
// kept texts, so that the next start names it and only it.
// It runs in a signal handler: everything it needs is made ready at the
// start, and it calls only what such a handler may (open, mkdir, pwrite,
// fsync, fstat, fchown, fchmod, close), converting into buffers of its own.
#include "platform/files/dos_paths.h"
#include "platform/linux/end/kept_places.h"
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

#include "kana/kana_input.h"
#include "platform/encoding/document_file.h"
#include "platform/files/replace_parts.h"
#include "text/text_buffer.h"

namespace {

constexpr int most_tries = 100;
constexpr int chain_most = 4;

// Beside the document; empty when its folder is not to be used.
char kept_base[PATH_MAX];
// The same, absolute, for the record.
char kept_base_absolute[PATH_MAX];
// The private folder and the folders to make for it, outermost first.
char private_chain[chain_most][PATH_MAX];
int private_chain_count = 0;
char private_base[PATH_MAX];    // ".../mibr/kept/MEMO.TXT.mibr-save-PID"
char record_path[PATH_MAX];
char document_absolute[PATH_MAX];

// The document's owner and permissions, when there is one.
bool have_document = false;
uid_t document_uid = 0;
gid_t document_gid = 0;
mode_t kept_mode = 0600;

// The editor's text with the composition put in, and its file form.
uint8_t composed[text_capacity + 2 * kana_text_size + 4];
uint8_t file_bytes[most_document_file_bytes + 6 * kana_text_size];

// Appends s to out (size bytes), cut short rather than overrun.
void append(char* out, size_t size, const char* s) {
    size_t at = std::strlen(out);
    while (*s && at + 1 < size) out[at++] = *s++;
    out[at] = '\0';
}

void append_number(char* out, size_t size, unsigned long long n) {
    char digits[24];
    int i = sizeof digits - 1;
    digits[i] = '\0';
    do digits[--i] = static_cast<char>('0' + n % 10);
    while ((n /= 10) != 0 && i > 0);
    append(out, size, digits + i);
}

void copy(char* out, size_t size, const std::string& s) {
    out[0] = '\0';
    if (s.size() < size) std::memcpy(out, s.c_str(), s.size() + 1);
}

void say(const char* s) { (void)!write(STDERR_FILENO, s, std::strlen(s)); }

// The open composition, as Enter would insert it (the kana widened as
// Enter widens them) followed by the romaji still pending as typed; its
// length, 0 when no composition is open.
size_t composition_text(uint8_t* out) {
    const KanaInputLineRecord& line = KanaInputLine;
    if (!line.open) return 0;
    size_t kana = line.kana_bytes < kana_text_size ? line.kana_bytes : 0;
    size_t shown = strnlen(line.composition, kana_text_size - 1);
    // Widened in a copy: the editor's record is only read.
    char widened[kana_text_size * 2 + 2];
    std::memcpy(widened, line.kana_text, kana);
    widened[kana] = '\0';
    widen_text(widened);
    size_t n = std::strlen(widened);
    std::memcpy(out, widened, n);
    if (shown > kana && std::memcmp(line.composition, line.kana_text, kana) == 0) {
        std::memcpy(out + n, line.composition + kana, shown - kana);
        n += shown - kana;
    }
    return n;
}

// The text to keep, in the editor's form, without the closing CR LF.
size_t unsaved_text(const uint8_t** bytes) {
    const size_t count = TextBuffer.text_length - 2u;
    uint8_t pending[kana_text_size * 3];
    size_t extra = composition_text(pending);
    *bytes = TextBuffer.text;
    if (extra == 0) return count;
    size_t at = cursor_offset();
    if (at > count) at = count;
    std::memcpy(composed, TextBuffer.text, at);
    std::memcpy(composed + at, pending, extra);
    std::memcpy(composed + at + extra, TextBuffer.text + at, count - at);
    *bytes = composed;
    return count + extra;
}

// Opens base, then base-2 ... base-99, each only where no file is; the
// name opened in name.  -1 when none could be made.
int open_free_name(const char* base, char* name, size_t size, mode_t mode) {
    for (int k = 1; k < most_tries; ++k) {
        name[0] = '\0';
        append(name, size, base);
        if (k > 1) {
            append(name, size, "-");
            append_number(name, size, static_cast<unsigned long long>(k));
        }
        int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The private folder and those it is in, each the user's own, for no one
// else to look into.
void make_private_folder() {
    for (int i = 0; i < private_chain_count; ++i) {
        if (mkdir(private_chain[i], 0700) == 0 || i + 1 < private_chain_count) continue;
        struct stat st;
        if (lstat(private_chain[i], &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid())
            (void)!chmod(private_chain[i], 0700);
    }
}

// One line of the record: the kept file, as it is now, and its document.
void record_kept(const char* path, const struct stat& st) {
    if (record_path[0] == '\0' || path[0] != '/') return;
    make_private_folder();
    for (const char* c = path; *c; ++c)
        if (*c == '\t' || *c == '\n') return;
    for (const char* c = document_absolute; *c; ++c)
        if (*c == '\t' || *c == '\n') return;
    static char line[3 * PATH_MAX];
    line[0] = '\0';
    append(line, sizeof line, path);
    for (unsigned long long n : {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
                                 static_cast<unsigned long long>(st.st_size),
                                 static_cast<unsigned long long>(st.st_mtime)}) {
        append(line, sizeof line, "\t");
        append_number(line, sizeof line, n);
    }
    append(line, sizeof line, "\t");
    append(line, sizeof line, document_absolute);
    append(line, sizeof line, "\n");
    int fd = open(record_path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    struct stat own;
    // One write: lines of two runs ending at once do not mix.
    if (fstat(fd, &own) == 0 && S_ISREG(own.st_mode) && own.st_uid == geteuid() &&
        write(fd, line, std::strlen(line)) > 0)
        (void)!fsync(fd);
    close(fd);
}

void save_unsaved_text() {
    // Once: a hang-up can follow the end of the terminal's keys.
    static volatile sig_atomic_t done = 0;
    if (done) return;
    done = 1;
    if (TextBuffer.text == nullptr || TextBuffer.text_length < 2) return;
    const bool composing = KanaInputLine.open && KanaInputLine.composition[0] != '\0';
    if (EditorFlags.modified == 0 && !composing) return;
    const uint8_t* text = nullptr;
    const size_t count = unsaved_text(&text);
    const uint8_t* bytes = file_bytes;
    size_t n = editor_to_file_form_in(text, count, document_form(), file_bytes, sizeof file_bytes);
    // A text the document's form cannot hold is kept as the editor has it.
    if (n == static_cast<size_t>(-1)) {
        bytes = text;
        n = count;
    }
    static char name[PATH_MAX + 16];
    static char shown[PATH_MAX + 16];
    int fd = -1;
    bool beside = false;
    if (kept_base[0] != '\0') {
        fd = open_free_name(kept_base, name, sizeof name, 0600);
        beside = fd >= 0;
    }
    if (fd < 0 && private_base[0] != '\0') {
        make_private_folder();
        fd = open_free_name(private_base, name, sizeof name, 0600);
    }
    if (fd < 0) {
        say("mibr: the unsaved text could not be kept\n");
        return;
    }
    // Beside the document: its owner and permissions where this user may
    // give them (root editing another user's file), else this user's alone.
    mode_t mode = 0600;
    if (beside) {
        bool owner_given = !have_document || document_uid == geteuid() ||
                           fchown(fd, document_uid, document_gid) == 0;
        if (owner_given) mode = kept_mode;
    }
    (void)!fchmod(fd, mode);
    bool ok = write_at(fd, bytes, n, 0) && fsync(fd) == 0;
    struct stat st;
    bool stated = fstat(fd, &st) == 0;
    ok = close(fd) == 0 && ok;
    shown[0] = '\0';
    if (beside && name[0] != '/') {
        append(shown, sizeof shown, kept_base_absolute);
        append(shown, sizeof shown, name + std::strlen(kept_base));
    } else {
        append(shown, sizeof shown, name);
    }
    if (stated) record_kept(shown, st);
    say(ok ? "mibr: the unsaved text is kept in " : "mibr: the unsaved text could not be kept whole in ");
    say(beside ? name : shown);
    say("\n");
}

// Whether a folder takes no kept file of this user's: another user's
// folder that is sticky, where that user could hold every free name.
bool foreign_sticky_folder(const std::string& folder) {
    struct stat st;
    return stat(folder.c_str(), &st) == 0 && (st.st_mode & S_ISVTX) && st.st_uid != geteuid();
}

std::string current_folder() {
    char cwd[PATH_MAX];
    return getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string();
}

}  // namespace

void prepare_hangup_save(int argc, char** argv) {
    if (argc < 2) return;
    const std::string path = kept_text_path(argv[1]);
    const std::string cwd = current_folder();
    const std::string folder = folder_of(path);
    auto absolute = [&](const std::string& p) { return p.empty() || p[0] == '/' ? p : cwd + "/" + p; };
    if (!foreign_sticky_folder(folder)) copy(kept_base, sizeof kept_base, path);
    copy(kept_base_absolute, sizeof kept_base_absolute, absolute(path));
    const std::string host = dos_host_path(argv[1]);
    copy(document_absolute, sizeof document_absolute, kept_document_path(argv[1]));

    std::vector<std::string> chain = private_kept_chain();
    if (!chain.empty() && chain.size() <= static_cast<size_t>(chain_most)) {
        private_chain_count = static_cast<int>(chain.size());
        for (int i = 0; i < private_chain_count; ++i) copy(private_chain[i], PATH_MAX, chain[i]);
        std::string base = chain.back() + "/" + name_of(path).substr(0, 180) + "-" + std::to_string(getpid());
        copy(private_base, sizeof private_base, base);
        copy(record_path, sizeof record_path, kept_record_path());
    }

    // The document's permissions, with write for its owner; a new one's
    // are what the umask gives.  Its links are looked at as the start
    // does: one it refuses to follow gives nothing.
    const std::string target = follow_links(host);
    struct stat st;
    if (!target.empty() && stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        have_document = true;
        document_uid = st.st_uid;
        document_gid = st.st_gid;
        kept_mode = (st.st_mode & 0777) | 0200;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        kept_mode = 0666 & ~mask;
    }
    set_hangup_save(save_unsaved_text);
}
