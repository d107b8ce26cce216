// What the start finds of the saves before it: a document whose in-place
// rewrite was cut off is put back from its journal, what unfinished saves
// left beside it goes, and a name whose links lead nowhere is refused
// before the document would be taken for a new one.
#include "platform/platform.h"
#include "platform/files/replace_parts.h"
#include "platform/files/dos_paths.h"
#include "platform/files/name_aliases.h"
#include "platform/screen/host_line.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

int refuse_links(const char* path) {
    std::fprintf(stderr,
                 "mibr: %s: too many symbolic links (they go round, or there are more than 40); "
                 "the document cannot be opened\n",
                 path);
    return -1;
}

// A document that is there but cannot be looked at is never taken for a
// new one: its first save would replace it.
int refuse_open(const char* path, const char* what, int error) {
    std::fflush(stdout);
    std::fputs("File Open Error !\n", stdout);
    std::fflush(stdout);
    std::fprintf(stderr, "mibr: %s: %s (%s); the document is not opened\n", path, what, std::strerror(error));
    return -1;
}

// A lock that stayed held for the whole wait: the user is told who has it.
int refuse_locked(const char* path, const struct stat& st) {
    const int holder = lock_holder(st);
    std::string program;
    if (holder > 0) {
        if (std::FILE* f = std::fopen(("/proc/" + std::to_string(holder) + "/comm").c_str(), "re")) {
            char name[64] = "";
            if (std::fgets(name, sizeof name, f)) program = name;
            std::fclose(f);
            while (!program.empty() && program.back() == '\n') program.pop_back();
        }
    }
    std::fflush(stdout);
    std::fputs("File Open Error !\n", stdout);
    std::fflush(stdout);
    if (program == "mibr")
        std::fprintf(stderr,
                     "mibr: %s: another mibr (process %d) has the document open and is saving it; the document "
                     "is not opened\n",
                     path, holder);
    else if (holder > 0)
        std::fprintf(stderr, "mibr: %s: process %d (%s) holds the document's lock; the document is not opened\n",
                     path, holder, program.empty() ? "?" : program.c_str());
    else
        std::fprintf(stderr,
                     "mibr: %s: another program, most likely another mibr, holds the document's lock; the "
                     "document is not opened\n",
                     path);
    return -1;
}

// Writes the old content back over the file, in place: its other names
// see it too.
bool put_back(const std::string& target, const std::string& content) {
    int fd = open(target.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) return false;
    bool ok = write_at(fd, content.data(), content.size(), 0) &&
              ftruncate(fd, static_cast<off_t>(content.size())) == 0 && fsync(fd) == 0;
    int saved = errno;
    ok = close(fd) == 0 && ok;
    errno = saved;
    return ok;
}

// Writes bytes under the first free name of base, base-2 ... base-9; the
// name, or empty.
std::string write_free_name(const std::string& base, const std::string& bytes) {
    for (int k = 1; k < 10; ++k) {
        std::string name = k == 1 ? base : base + "-" + std::to_string(k);
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return "";
        bool ok = write_at(fd, bytes.data(), bytes.size(), 0) && fsync(fd) == 0;
        ok = close(fd) == 0 && ok;
        if (ok && sync_folder(name)) return name;
        unlink(name.c_str());
        return "";
    }
    return "";
}

// A journal that fails its checks is never removed: it goes aside under a
// name that says what it is, the old text it still holds whole goes beside
// the document for the user to compare, and the document, which may be
// torn, is left as it is.
void set_damaged_aside(const char* path, const std::string& target, const std::string& journal,
                       const std::string& old_text) {
    const std::string base = folder_of(target) + "/" + name_of(target).substr(0, 200);
    const std::string aside_base = base + ".mibr-damaged-" + journal.substr(journal.size() - 6);
    std::string aside;
    for (int k = 1; k < 10 && aside.empty(); ++k) {
        std::string name = k == 1 ? aside_base : aside_base + "-" + std::to_string(k);
        if (move_to_free_name(journal, name)) aside = name;
        else if (errno != EEXIST) break;
    }
    const int why = errno;
    if (!aside.empty()) sync_folder(target);
    auto shown = [](std::string name) { return name.rfind("./", 0) == 0 ? name.substr(2) : name; };
    const std::string recovered = old_text.empty() ? "" : write_free_name(base + ".mibr-recovered", old_text);
    std::string told = std::string(path) + ": the last save was cut off, and its journal is damaged; the document "
                                           "is left as it is, and may be cut off or mixed. ";
    told += aside.empty() ? "The journal " + shown(journal) + " cannot be moved aside (" + std::strerror(why) +
                                ") and is left as it is"
                          : "The journal is moved aside to " + shown(aside);
    if (!recovered.empty()) told += "; the text from before that save is in " + shown(recovered) + ", to compare";
    std::fprintf(stderr, "mibr: %s\n", told.c_str());
    const std::string& see = recovered.empty() ? (aside.empty() ? journal : aside) : recovered;
    // The facts first: a long name is cut at the line's end.
    host_message("last save cut off, journal damaged: " + name_of(see), true);
}

// Looks at the journals beside the locked file target; -1 after a message
// when the document must not be opened.
int settle_journals(const char* path, const std::string& target, const struct stat& file) {
    std::string whole, content;
    int found = 0;
    std::vector<std::string> journals;
    if (!temporaries_of(target, "old", journals)) return refuse_open(path, "its folder cannot be read", errno);
    for (const std::string& journal : journals) {
        std::string bytes;
        int error = 0;
        JournalKind kind = read_journal(journal, target, file, bytes, error);
        if (kind == JournalKind::foreign && error != 0) {
            std::fprintf(stderr,
                         "mibr: %s: %s may hold the document as it was before a save that was cut off, "
                         "but it cannot be read (%s); the document is not opened\n",
                         path, journal.c_str(), std::strerror(error));
            return -1;
        }
        if (kind == JournalKind::untrusted)
            std::fprintf(stderr,
                         "mibr: %s is named like a copy that a save of %s keeps, but is not one (a link, "
                         "no plain file, or another user's); it is left as it is\n",
                         journal.c_str(), path);
        if (kind == JournalKind::damaged) set_damaged_aside(path, target, journal, bytes);
        if (kind == JournalKind::stale_file)
            std::fprintf(stderr, "mibr: %s holds an old copy of a file that %s no longer is; it is left as it is\n",
                         journal.c_str(), path);
        if (kind == JournalKind::whole) {
            ++found;
            whole = journal;
            content = bytes;
        }
    }
    if (found == 0) return 0;
    if (found > 1) {
        std::fprintf(stderr,
                     "mibr: %s: several saves were cut off, and each left a copy of the document beside it "
                     "(%s.mibr-old-*); the document is not opened\n",
                     path, target.c_str());
        return -1;
    }
    if (!put_back(target, content)) {
        std::fprintf(stderr,
                     "mibr: %s: the last save was cut off, and the document cannot be put back (%s); "
                     "%s holds it as it was before that save\n",
                     path, std::strerror(errno), whole.c_str());
        return -1;
    }
    // Put back whole: the journal has done its work, and one left over
    // would be taken for a save's of the version now there.
    if (unlink(whole.c_str()) != 0 || !sync_folder(target))
        std::fprintf(stderr, "mibr: %s: the document is put back, but %s cannot be removed (%s)\n", path,
                     whole.c_str(), std::strerror(errno));
    std::fprintf(stderr, "mibr: %s: the last save was cut off; the document is put back as it was before it\n",
                 path);
    return 0;
}

// Names that say nothing is there yet: the document is a new one.
bool nothing_there(int error) { return error == ENOENT || error == ENOTDIR; }

}  // namespace

int dos_prepare_document(const char* dos_path) {
    if (!dos_path) return 0;
    const std::string named = dos_host_path(dos_path);
    // The messages name the file as the user knows it.
    const std::string shown = shown_name(dos_path);
    const char* path = shown.c_str();
    struct stat st;
    if (lstat(named.c_str(), &st) != 0) {
        if (errno == ELOOP) return refuse_links(path);
        if (nothing_there(errno)) return 0;
        return refuse_open(path, "it cannot be looked at", errno);
    }
    std::string target = follow_links(named);
    if (target.empty()) {
        if (errno == ELOOP) return refuse_links(path);
        if (errno == EACCES) {
            std::fprintf(stderr,
                         "mibr: %s: its symbolic link is not followed: it stands in a folder that everyone may "
                         "write to, and it is neither yours nor the folder owner's\n",
                         path);
            return -1;
        }
        std::fprintf(stderr, "mibr: %s: its symbolic link cannot be followed (%s)\n", path, std::strerror(errno));
        return -1;
    }
    if (lstat(target.c_str(), &st) != 0) {
        if (nothing_there(errno)) return 0;
        return refuse_open(path, "the file its link leads to cannot be looked at", errno);
    }
    if (!S_ISREG(st.st_mode)) return 0;

    // Under the file's lock, as a save: one that runs now is not disturbed.
    int lock = lock_file(target, st);
    if (lock < 0) {
        // A file this user may neither read nor write: the load says so.
        if (lock == -2) return 0;
        if (errno == EWOULDBLOCK) return refuse_locked(path, st);
        return refuse_open(path, "it cannot be locked", errno);
    }
    int r = settle_journals(path, target, st);
    if (r == 0 && fstat(lock, &st) == 0 && !remove_leftovers(target, &st))
        std::fprintf(stderr, "mibr: %s: what an unfinished save left beside it cannot be cleared away (%s)\n", path,
                     std::strerror(errno));
    close(lock);
    return r;
}
