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

JournalKind read_journal(const std::string& journal, const std::string& target, const struct stat& file,
                         std::string& content, int& error, bool any_owner) {
    std::string bytes;
    int fd = open_trusted(journal, file.st_uid, any_owner, error);
    if (fd < 0) return error != 0 ? JournalKind::foreign : JournalKind::untrusted;
    // The head first: a file of another kind, however large, is not read
    // whole.
    bool read = read_fd(fd, bytes, error, 4096);
    if (!read) {
        close(fd);
        return JournalKind::foreign;
    }
    if (bytes.empty()) {
        close(fd);
        return JournalKind::torn;
    }
    // The name line alone tells a journal of this name; the inode line
    // whether it is of the file the name leads to now.
    std::string named = std::string(magic) + "file " + name_of(target) + "\n";
    if (bytes.compare(0, named.size(), named) != 0) {
        close(fd);
        return JournalKind::foreign;
    }
    read = read_fd(fd, bytes, error, static_cast<size_t>(-1));
    close(fd);
    if (!read) return JournalKind::foreign;
    std::string lines = naming_lines(target, file);
    if (bytes.compare(0, lines.size(), lines) != 0) {
        if (bytes.compare(named.size(), 6, "inode ") == 0 && bytes.find('\n', named.size()) != std::string::npos)
            return JournalKind::stale_file;
        return JournalKind::torn;
    }
    // The checksum lines, read and then written again to be sure they are
    // exactly what journal_bytes writes.
    size_t end = bytes.find("\n\n", lines.size());
    if (end == std::string::npos || end - lines.size() > 160) return JournalKind::torn;
    std::string tail = bytes.substr(lines.size(), end + 1 - lines.size());
    size_t length = 0, saved_length = 0;
    uint32_t crc = 0, saved_crc = 0;
    int fields = std::sscanf(tail.c_str(), "length %zu crc32 0x%8" SCNx32 " saved-length %zu saved-crc32 0x%8" SCNx32,
                             &length, &crc, &saved_length, &saved_crc);
    if (fields != 2 && fields != 4) return JournalKind::torn;
    std::string expected = checksum_lines("", length, crc);
    if (fields == 4) expected += checksum_lines("saved-", saved_length, saved_crc);
    if (tail != expected) return JournalKind::torn;
    size_t at = end + 2;
    if (bytes.size() - at != length) return JournalKind::torn;
    content = bytes.substr(at);
    if (crc32_of(content) != crc) return JournalKind::torn;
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
