// The user's own places for kept texts, and the record that tells the
// next start which kept files are really this user's runs' own.
#include "platform/linux/end/kept_places.h"

#include "platform/files/dos_paths.h"
#include "platform/files/name_aliases.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Works out where kept texts and the record of them belong, and reads that record back. The state
// folder is the root of the private folder and of the record's path, so with neither an absolute
// XDG_STATE_HOME nor a usable home these come back empty and no record is read. On reading, each
// complete line is split into a KeptRecord, then checked against the file it names before it
// counts. Nothing here creates a folder or writes the record.
std::string home_folder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    if (passwd* pw = getpwuid(geteuid()))
        if (pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
    return "";
}

// Takes decimal digits alone: a sign, a space or an empty field is refused. Twenty digits are the
// length of the largest 64-bit value, 18446744073709551615.
bool number(const std::string& s, unsigned long long& n) {
    if (s.empty() || s.size() > 20) return false;
    n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + static_cast<unsigned>(c - '0');
    }
    return true;
}

bool parse_line(const std::string& line, KeptRecord& r) {
    std::vector<std::string> fields;
    size_t at = 0;
    for (;;) {
        size_t tab = line.find('\t', at);
        fields.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
        if (tab == std::string::npos) break;
        at = tab + 1;
    }
    // Six fields mean exactly five tabs, so a path holding a tab makes a seventh field and the
    // line is refused. The record r may be partly filled when the result is false.
    if (fields.size() != 6 || fields[0].empty() || fields[0][0] != '/') return false;
    r.path = fields[0];
    r.document = fields[5];
    return number(fields[1], r.device) && number(fields[2], r.inode) && number(fields[3], r.size) &&
           number(fields[4], r.time);
}

}  // namespace

std::string user_state_folder() {
    // A relative XDG_STATE_HOME is no base folder: it is passed over.
    const char* xdg = std::getenv("XDG_STATE_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    std::string home = home_folder();
    return home.empty() ? "" : home + "/.local/state";
}

std::string private_kept_folder() {
    std::string state = user_state_folder();
    return state.empty() ? "" : state + "/mibr/kept";
}

std::vector<std::string> private_kept_chain() {
    std::vector<std::string> chain;
    std::string state = user_state_folder();
    if (state.empty()) return chain;
    const char* xdg = std::getenv("XDG_STATE_HOME");
    // With XDG_STATE_HOME=/x the chain is /x, /x/mibr, /x/mibr/kept; with home /home/u it starts
    // at /home/u/.local. Parents come first because a folder can be made only inside one that
    // exists.
    if (!(xdg && xdg[0] == '/')) chain.push_back(home_folder() + "/.local");
    chain.push_back(state);
    chain.push_back(state + "/mibr");
    chain.push_back(state + "/mibr/kept");
    return chain;
}

std::string kept_record_path() {
    std::string state = user_state_folder();
    return state.empty() ? "" : state + "/mibr/kept-texts";
}

std::string kept_document_path(const char* document) {
    const std::string host = dos_host_path(document);
    std::string path = host;
    // A short name the host made up stands for the long one.
    if (host.find('/') == std::string::npos && shown_name(document) != document) path = shown_name(document);
    // Records are matched to a document by comparing strings, so ./A.TXT and A.TXT must give the
    // same path.
    if (path.rfind("./", 0) == 0) path.erase(0, 2);
    if (path[0] == '/') return path;
    char cwd[4096];
    return getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + path : path;
}

std::vector<KeptRecord> kept_texts_still_there() {
    std::vector<KeptRecord> found;
    std::string path = kept_record_path();
    if (path.empty()) return found;
    // Only the user's own record, never one reached through a link.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return found;
    struct stat st;
    std::string bytes;
    // Asked of the open descriptor, not of the path, so the file judged is the one that is read.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid()) {
        char buf[8192];
        ssize_t n;
        while ((n = read(fd, buf, sizeof buf)) > 0 && bytes.size() < (1u << 20)) bytes.append(buf, n);
    }
    close(fd);
    for (size_t at = 0; at < bytes.size();) {
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos) break;   // a line cut off is no record
        KeptRecord r;
        struct stat kept;
        if (parse_line(bytes.substr(at, end - at), r) && lstat(r.path.c_str(), &kept) == 0 &&
            S_ISREG(kept.st_mode) &&
            static_cast<unsigned long long>(kept.st_dev) == r.device &&
            static_cast<unsigned long long>(kept.st_ino) == r.inode &&
            static_cast<unsigned long long>(kept.st_size) == r.size &&
            static_cast<unsigned long long>(kept.st_mtime) == r.time) {
            // The first matching line for a path wins. An older line for a rewritten file has
            // already failed on its size or time.
            bool twice = false;
            for (const KeptRecord& f : found) twice = twice || f.path == r.path;
            if (!twice) found.push_back(r);
        }
        at = end + 1;
    }
    return found;
}
