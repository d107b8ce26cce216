// The text that a hang-up or a termination kept beside its document
// (MEMO.TXT.mibr-save, then MEMO.TXT.mibr-save-2 ...) or in the user's
// private folder: where it goes, and the notice of the next start.
#include "platform/linux/start/host_start.h"
#include "platform/linux/linux_platform.h"
#include "platform/screen/host_line.h"
#include "platform/files/dos_paths.h"
#include "platform/linux/end/kept_places.h"

#include <limits.h>
#include <unistd.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

std::string notice;

std::string folder_part(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

bool is_folder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A kept file beside the current folder by its name alone, any other by
// its whole path.
std::string as_shown(const std::string& path) {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) && folder_part(path) == cwd) return path.substr(path.rfind('/') + 1);
    return path;
}

std::string joined(const std::vector<std::string>& names) {
    std::string all;
    for (const std::string& n : names) all += (all.empty() ? "" : ", ") + n;
    return all;
}

}  // namespace

std::string kept_text_path(const char* document) {
    std::string host = dos_host_path(document);
    // A new document whose folder is missing is saved under its base name
    // in the current directory: its text is kept there too.
    if (!is_folder(folder_part(host))) {
        const char* base = std::strrchr(host.c_str(), '/');
        host = base ? base + 1 : host;
    }
    if (host.rfind("./", 0) == 0) host.erase(0, 2);
    return host + ".mibr-save";
}

void tell_kept_text(int argc, char** argv) {
    notice.clear();
    if (argc < 2) return;
    // Only what this user's runs kept, as the record has it, is claimed: a
    // file that merely has such a name may be anyone's.
    const std::string document = kept_document_path(argv[1]);
    const std::string private_folder = private_kept_folder();
    std::vector<std::string> own;
    std::vector<KeptRecord> others;
    for (const KeptRecord& r : kept_texts_still_there()) {
        if (r.document == document)
            own.push_back(as_shown(r.path));
        else if (folder_part(r.path) == private_folder)
            others.push_back(r);
    }
    std::sort(own.begin(), own.end());
    if (!own.empty()) {
        notice = std::string(argv[1]) +
                 ": the unsaved text of an earlier run, ended by a hang-up or a termination, is in " + joined(own);
        std::fprintf(stderr, "mibr: %s\n", notice.c_str());
    }
    // The private folder's, of any document, at every start: no one would
    // look there otherwise.  The latest few by name.
    constexpr size_t named_most = 3;
    for (size_t i = others.size() > named_most ? others.size() - named_most : 0; i < others.size(); ++i)
        std::fprintf(stderr,
                     "mibr: the unsaved text of an earlier run of %s, ended by a hang-up or a termination, is in %s\n",
                     others[i].document.c_str(), others[i].path.c_str());
    if (others.size() > named_most)
        std::fprintf(stderr, "mibr: %zu more unsaved texts of earlier runs are in %s\n", others.size() - named_most,
                     private_folder.c_str());
    std::fflush(stderr);
    // The host's line has room for the names alone; they come before any
    // other word of the start.
    if (!own.empty())
        host_start_message("unsaved text kept: " + joined(own), true);
    else if (!others.empty())
        host_start_message("unsaved text of another document kept: " + others.back().path, true);
    if (notice.empty() && !others.empty())
        notice = "the unsaved text of an earlier run of " + others.back().document + " is in " + others.back().path;
}

const std::string& kept_text_notice() { return notice; }
