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
//     (an empty line)
// and then the old content, length bytes.  It counts as the journal of a
// file only when its name and inode are those of the file; it counts as
// whole only when the content has that length and checksum.
#include "platform/shared/replace_parts.h"

#include <dirent.h>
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

// Reads path, at most limit bytes of it.
bool read_file(const std::string& path, std::string& bytes, int& error, size_t limit) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = errno;
        return false;
    }
    bytes.clear();
    char buf[16384];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            close(fd);
            return false;
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<size_t>(n));
        if (bytes.size() >= limit) break;
    }
    close(fd);
    return true;
}

}  // namespace

std::string journal_bytes(const std::string& target, const struct stat& file, const std::string& content) {
    char tail[96];
    std::snprintf(tail, sizeof tail, "length %zu\ncrc32 0x%08" PRIx32 "\n\n", content.size(), crc32_of(content));
    return naming_lines(target, file) + tail + content;
}

JournalKind read_journal(const std::string& journal, const std::string& target, const struct stat& file,
                         std::string& content, int& error) {
    std::string bytes;
    error = 0;
    // The head first: a stranger's file, however large, is not read whole.
    if (!read_file(journal, bytes, error, 4096)) return JournalKind::foreign;
    if (bytes.empty()) return JournalKind::torn;
    // The name line alone tells a journal of this name; the inode line
    // whether it is of the file the name leads to now.
    std::string named = std::string(magic) + "file " + name_of(target) + "\n";
    if (bytes.compare(0, named.size(), named) != 0) return JournalKind::foreign;
    if (!read_file(journal, bytes, error, static_cast<size_t>(-1))) return JournalKind::foreign;
    std::string lines = naming_lines(target, file);
    if (bytes.compare(0, lines.size(), lines) != 0) {
        if (bytes.compare(named.size(), 6, "inode ") == 0 && bytes.find('\n', named.size()) != std::string::npos)
            return JournalKind::stale_file;
        return JournalKind::torn;
    }
    // The length and checksum lines, read and then written again to be
    // sure they are exactly what journal_bytes writes.
    size_t end = bytes.find("\n\n", lines.size());
    if (end == std::string::npos || end - lines.size() > 64) return JournalKind::torn;
    std::string tail = bytes.substr(lines.size(), end + 2 - lines.size());
    size_t length = 0;
    uint32_t crc = 0;
    if (std::sscanf(tail.c_str(), "length %zu crc32 0x%8" SCNx32, &length, &crc) != 2) return JournalKind::torn;
    char expected[96];
    std::snprintf(expected, sizeof expected, "length %zu\ncrc32 0x%08" PRIx32 "\n\n", length, crc);
    if (tail != expected) return JournalKind::torn;
    size_t at = end + 2;
    if (bytes.size() - at != length) return JournalKind::torn;
    content = bytes.substr(at);
    return crc32_of(content) == crc ? JournalKind::whole : JournalKind::torn;
}

std::vector<std::string> temporaries_of(const std::string& target, const char* what) {
    // As make_temporary names them: the name cut to 200 bytes, the kind and
    // six characters of mkostemp.
    const std::string prefix = name_of(target).substr(0, 200) + ".mibr-" + what + "-";
    std::vector<std::string> found;
    std::string folder = folder_of(target);
    DIR* d = opendir(folder.c_str());
    if (!d) return found;
    while (dirent* e = readdir(d)) {
        const char* n = e->d_name;
        if (std::strncmp(n, prefix.c_str(), prefix.size()) != 0 || std::strlen(n) != prefix.size() + 6) continue;
        bool suffix = true;
        for (const char* c = n + prefix.size(); *c; ++c)
            suffix = suffix && ((*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9'));
        if (suffix) found.push_back(folder + "/" + n);
    }
    closedir(d);
    return found;
}
