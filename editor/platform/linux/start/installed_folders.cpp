// Where an installed mibr finds its default font and dictionary and its
// README: beside its own executable (../share/mibr from the bin folder),
// wherever the installed tree was put or moved.  Only when the executable
// cannot be found (no /proc) are the folders of the configured prefix used.
#include "platform/linux/linux_platform.h"

#include "build_info.h"

#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// The folder of the running executable, symbolic links resolved; "" when
// the system does not say.
std::string program_folder() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0 || buf[0] != '/') return "";
    std::string exe(buf, static_cast<size_t>(n));
    return exe.substr(0, exe.rfind('/'));
}

// folder/relative with "." and "name/.." taken out.  Lexically right since
// folder has no symbolic links in it.
std::string joined(const std::string& folder, const std::string& relative) {
    std::vector<std::string> parts;
    std::string path = folder + "/" + relative;
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string out;
    for (const std::string& p : parts) out += "/" + p;
    return out.empty() ? "/" : out;
}

std::string installed(const char* from_bin, const char* configured) {
    std::string bin = program_folder();
    return bin.empty() ? configured : joined(bin, from_bin);
}

}  // namespace

std::string installed_data_folder() { return installed(MIBR_DATA_FROM_BIN, MIBR_SYSTEM_DATA_DIR); }

std::string installed_doc_folder() { return installed(MIBR_DOC_FROM_BIN, MIBR_DOC_DIR); }
