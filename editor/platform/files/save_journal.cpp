// The rollback journal of an in-place rewrite, and the names of the
// temporary files that saves make beside a file.
//
// The journal begins with text lines, so that a person who finds one can
// tell what it is:
//     mibr rollback journal
//     file MEMO.TXT
//     inode 1234567
//     length 700
//     crc32 0x1c291ca3
//     saved-length 650
//     saved-crc32 0x5a0c33d1
//     (an empty line)
// and then the old content, length bytes.  It counts as the journal of a
// file only when its name and inode are those of the file; it counts as
// whole only when the content has that length and checksum.  The saved
// lines name the version the save writes: a file that holds it whole has
// had its save, however the journal's removal went.  (Journals of earlier
// versions have no saved lines: they are whole all the same.)
#include "platform/files/replace_parts.h"

#include <dirent.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {

const char magic[] = "mibr rollback journal\n";

uint32_t crc32_of(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The lines that name the file: magic, name and inode.
std::string naming_lines(const std::string& target, const struct stat& file) {
    return std::string(magic) + "file " + name_of(target) + "\ninode " +
           std::to_string(static_cast<unsigned long long>(file.st_ino)) + "\n";
}

// Reads fd from its start, at most limit bytes of it.
bool read_fd(int fd, std::string& bytes, int& error, size_t limit) {
    bytes.clear();
    char buf[16384];
    for (off_t at = 0;;) {
        ssize_t n = pread(fd, buf, sizeof buf, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            return false;
        }
        if (n == 0) return true;
        bytes.append(buf, static_cast<size_t>(n));
        at += n;
        if (bytes.size() >= limit) return true;
    }
}

bool read_path(const std::string& path, std::string& bytes, int& error) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) {
        error = errno;
        return false;
    }
    bool ok = read_fd(fd, bytes, error, static_cast<size_t>(-1));
    close(fd);
    return ok;
}

std::string checksum_lines(const char* what, size_t length, uint32_t crc) {
    char s[96];
    std::snprintf(s, sizeof s, "%slength %zu\n%scrc32 0x%08" PRIx32 "\n", what, length, what, crc);
    return s;
}

// Opens a journal for reading, if it is one this user may trust: a
// regular file, not a link, of the running user's or the file's owner's.
// -1 with error 0 when it is not; -1 with error set when it cannot be
// looked at.
int open_trusted(const std::string& journal, uid_t owner, bool any_owner, int& error) {
    error = 0;
    int fd = open(journal.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    struct stat st;
    if (fd < 0) {
        int why = errno;
        // A link (ELOOP), or a file whose owner keeps this user out.
        if (why == ELOOP || why == ENOENT) return -1;
        if (lstat(journal.c_str(), &st) == 0 && !own_temporary(st, any_owner ? st.st_uid : owner)) return -1;
        error = why;
        return -1;
    }
    if (fstat(fd, &st) != 0) {
        error = errno;
        close(fd);
        return -1;
    }
    if (!own_temporary(st, any_owner ? st.st_uid : owner)) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

bool own_temporary(const struct stat& st, uid_t owner) {
    return S_ISREG(st.st_mode) && (st.st_uid == geteuid() || st.st_uid == owner);
}

std::string journal_bytes(const std::string& target, const struct stat& file, const std::string& content,
                          const void* saved, size_t saved_count) {
    std::string saved_bytes(static_cast<const char*>(saved), saved_count);
    return naming_lines(target, file) + checksum_lines("", content.size(), crc32_of(content)) +
           checksum_lines("saved-", saved_count, crc32_of(saved_bytes)) + "\n" + content;
}

// Whether bytes, which are no journal of target, still look like one that
// was damaged: cut off within its first lines, or with their words still
// to be found.  Anything else of that name is a stranger's file.
bool damaged_head(const std::string& bytes, const std::string& named, const std::string& name) {
    if (bytes.size() <= named.size() && named.compare(0, bytes.size(), bytes) == 0) return true;
    size_t words = bytes.find("rollback journal");
    size_t file_line = bytes.find("\nfile " + name + "\n");
    return (words != std::string::npos && words < 40) || (file_line != std::string::npos && file_line < 64);
}

// The old content of a damaged journal, where its length line survives
// and the body after the empty line holds that many bytes.
bool recoverable(const std::string& bytes, std::string& content) {
    size_t line = bytes.find("\nlength ");
    size_t end = bytes.find("\n\n");
    if (line == std::string::npos || end == std::string::npos || line > end) return false;
    size_t length = 0;
    const char* digits = bytes.c_str() + line + 8;
    if (*digits < '0' || *digits > '9') return false;
    for (; *digits >= '0' && *digits <= '9'; ++digits) {
        length = length * 10 + static_cast<size_t>(*digits - '0');
        if (length > bytes.size()) return false;
    }
    if (*digits != '\n' || bytes.size() - (end + 2) != length) return false;
    content = bytes.substr(end + 2);
    return true;
}

JournalKind read_journal(const std::string& journal, const std::string& target, const struct stat& file,
                         std::string& content, int& error, bool any_owner) {
    std::string bytes;
    content.clear();
    int fd = open_trusted(journal, file.st_uid, any_owner, error);
    if (fd < 0) return error != 0 ? JournalKind::foreign : JournalKind::untrusted;
    // The head first: a file of another kind, however large, is not read
    // whole.
    bool read = read_fd(fd, bytes, error, 4096);
    if (!read) {
        close(fd);
        return JournalKind::foreign;
    }
    // The name line alone tells a journal of this name; the inode line
    // whether it is of the file the name leads to now.  A name cut short
    // in temporaries_of may be another file's: only the whole name makes a
    // head that fails its checks a damaged journal of this file.
    const std::string name = name_of(target);
    std::string named = std::string(magic) + "file " + name + "\n";
    if (bytes.compare(0, named.size(), named) != 0) {
        bool of_this_name = name.size() <= 200 && damaged_head(bytes, named, name);
        if (of_this_name) read = read_fd(fd, bytes, error, static_cast<size_t>(-1));
        close(fd);
        if (!read) return JournalKind::foreign;
        if (!of_this_name) return JournalKind::foreign;
        recoverable(bytes, content);
        return JournalKind::damaged;
    }
    read = read_fd(fd, bytes, error, static_cast<size_t>(-1));
    close(fd);
    if (!read) return JournalKind::foreign;
    // From here on a journal that fails a check is damaged; content gets
    // what can still be told of the old version.
    std::string salvage;
    auto damaged = [&] {
        if (recoverable(bytes, salvage)) content = salvage;
        return JournalKind::damaged;
    };
    std::string lines = naming_lines(target, file);
    bool other_file = false;
    if (bytes.compare(0, lines.size(), lines) != 0) {
        // Whole but of another inode: a journal of the file this name was.
        size_t inode_end = bytes.find('\n', named.size());
        if (bytes.compare(named.size(), 6, "inode ") != 0 || inode_end == std::string::npos) return damaged();
        lines = bytes.substr(0, inode_end + 1);
        other_file = true;
    }
    // The checksum lines, read and then written again to be sure they are
    // exactly what journal_bytes writes.
    size_t end = bytes.find("\n\n", lines.size());
    if (end == std::string::npos || end - lines.size() > 160) return damaged();
    std::string tail = bytes.substr(lines.size(), end + 1 - lines.size());
    size_t length = 0, saved_length = 0;
    uint32_t crc = 0, saved_crc = 0;
    int fields = std::sscanf(tail.c_str(), "length %zu crc32 0x%8" SCNx32 " saved-length %zu saved-crc32 0x%8" SCNx32,
                             &length, &crc, &saved_length, &saved_crc);
    if (fields != 2 && fields != 4) return damaged();
    std::string expected = checksum_lines("", length, crc);
    if (fields == 4) expected += checksum_lines("saved-", saved_length, saved_crc);
    if (tail != expected) return damaged();
    size_t at = end + 2;
    if (bytes.size() - at != length) return damaged();
    if (crc32_of(bytes.substr(at)) != crc) return damaged();
    if (other_file) return JournalKind::stale_file;
    content = bytes.substr(at);
    if (fields == 2) return JournalKind::whole;
    // Whether the file holds the version saved.
    if (static_cast<off_t>(saved_length) != file.st_size) return JournalKind::whole;
    std::string now;
    if (!read_path(target, now, error)) return JournalKind::foreign;
    return now.size() == saved_length && crc32_of(now) == saved_crc ? JournalKind::finished : JournalKind::whole;
}

bool temporaries_of(const std::string& target, const char* what, std::vector<std::string>& found) {
    // As make_temporary names them: the name cut to 200 bytes, the kind and
    // six characters of mkostemp.
    const std::string prefix = name_of(target).substr(0, 200) + ".mibr-" + what + "-";
    found.clear();
    std::string folder = folder_of(target);
    DIR* d = opendir(folder.c_str());
    if (!d) return false;
    for (;;) {
        errno = 0;
        dirent* e = readdir(d);
        if (!e) break;
        const char* n = e->d_name;
        if (std::strncmp(n, prefix.c_str(), prefix.size()) != 0 || std::strlen(n) != prefix.size() + 6) continue;
        bool suffix = true;
        for (const char* c = n + prefix.size(); *c; ++c)
            suffix = suffix && ((*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9'));
        if (suffix) found.push_back(folder + "/" + n);
    }
    int why = errno;
    closedir(d);
    errno = why;
    return why == 0;
}
