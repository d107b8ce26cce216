// A throw-away machine: a machine root with the test font and a small
// dictionary, and a current directory for the document.
#include "support/harness.h"

#include <gtest/gtest.h>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// The entry of folder dir that matches name, exactly or else without regard
// to ASCII case; name itself when there is none.
std::string match_entry(const std::string& dir, const std::string& name) {
    struct stat st;
    // An exact match wins before the folder is scanned. lstat does not follow links, so a dangling
    // link counts as an entry too.
    if (name == "." || name == ".." || lstat((dir + "/" + name).c_str(), &st) == 0) return name;
    std::string best;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string entry = e->d_name;
            // readdir gives entries in no fixed order, so the smallest in byte order is kept: with
            // "A.TXT" and "a.txt" present, "A.txt" gives "A.TXT" on every run.
            if (strcasecmp(entry.c_str(), name.c_str()) == 0 && (best.empty() || entry < best))
                best = entry;
        }
        closedir(d);
    }
    // Falling back to the name as given lets a path to a file that does not exist yet be built,
    // which write() needs.
    return best.empty() ? name : best;
}

}  // namespace

Machine::Machine() {
    char tmpl[] = "/tmp/mibr-machine-XXXXXX";
    if (!mkdtemp(tmpl)) {
        ADD_FAILURE() << "cannot make a temporary folder";
        // base_ stays empty here, and the destructor takes that as the sign that there is nothing
        // to restore or delete.
        return;
    }
    base_ = tmpl;
    // The user's state folder, where the editor records kept texts, is the
    // machine's own: every program a test starts, through whatever way,
    // gets it from this process.
    if (const char* state = std::getenv("XDG_STATE_HOME")) {
        // The flag tells a variable that was unset from one that was set but empty, since
        // state_before_ is empty in both cases.
        had_state_ = true;
        state_before_ = state;
    }
    // This changes the whole process's environment, so machines whose lifetimes overlap must be
    // destroyed in reverse order for the first value to come back.
    setenv("XDG_STATE_HOME", (base_ + "/state").c_str(), 1);
    std::error_code ec;
    fs::create_directories(root() + "/c", ec);
    fs::create_directories(cwd(), ec);
    // Needs base_ set, as host() builds on it; write() makes the c/font and c/dic folders itself.
    write("c:\\font\\elisa100.fnt", test_font_bytes());
    install_dictionary(make_dictionary(default_dictionary_lines()));
}

Machine::~Machine() {
    if (base_.empty()) return;
    if (had_state_)
        setenv("XDG_STATE_HOME", state_before_.c_str(), 1);
    else
        unsetenv("XDG_STATE_HOME");
    // Each folder gets its mode before the iterator's next increment enters it, so one left
    // unreadable by a test can still be walked.
    std::error_code ec;
    // Read-only files and folders must not keep the tree alive.
    for (auto it = fs::recursive_directory_iterator(base_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        chmod(it->path().c_str(), it->is_directory(ec) ? 0755 : 0644);
    fs::remove_all(base_, ec);
}

std::string Machine::root() const { return base_ + "/root"; }

std::string Machine::cwd() const { return base_ + "/work"; }

// Walks the DOS path one name at a time, matching each against the host folder resolved so far.
// "C:\DIC\x.dic" becomes root()/c/dic/x.dic when c holds "dic"; without a drive letter the walk
// starts in cwd().
std::string Machine::host(const std::string& dos_path) const {
    std::string path = dos_path;
    std::string dir = cwd();
    if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
        dir = root() + "/" + static_cast<char>(std::tolower(static_cast<unsigned char>(path[0])));
        path = path.substr(2);
    }
    size_t i = 0;
    // With no separator left, j is the path's size and i ends one past it, which stops the loop.
    // Leading, doubled and trailing separators give empty names, which are skipped.
    while (i <= path.size()) {
        size_t j = path.find_first_of("\\/", i);
        if (j == std::string::npos) j = path.size();
        std::string name = path.substr(i, j - i);
        if (!name.empty()) dir += "/" + match_entry(dir, name);
        i = j + 1;
    }
    return dir;
}

void Machine::write(const std::string& dos_path, const std::string& bytes) {
    // An existing file whose name differs only in case is overwritten rather than joined by a
    // second one.
    std::string p = host(dos_path);
    std::error_code ec;
    fs::create_directories(fs::path(p).parent_path(), ec);
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << bytes;
    if (!f) ADD_FAILURE() << "cannot write " << p;
}

// A missing file and an empty one both read as an empty string; exists() tells them apart.
std::string Machine::read(const std::string& dos_path) const {
    std::ifstream f(host(dos_path), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

bool Machine::exists(const std::string& dos_path) const {
    struct stat st;
    return lstat(host(dos_path).c_str(), &st) == 0;
}

void Machine::remove(const std::string& dos_path) {
    std::error_code ec;
    // Removes a folder with all its content; a missing path is no failure.
    fs::remove_all(host(dos_path), ec);
}

void Machine::install_dictionary(const Dictionary& d) {
    write("c:\\dic\\jisyo.idx", d.idx);
    write("c:\\dic\\jisyo.dic", d.dic);
}

std::string Machine::next_file(const std::string& what) const {
    // The atomic increment gives each call its own number, even across threads, so the files of
    // one run carry different numbers. They lie beside cwd(), not in it, and so stay out of a
    // listing of the document's folder.
    return base_ + "/run" + std::to_string(++runs_) + "." + what;
}

RunResult Machine::run(const std::vector<std::string>& args, const std::string& keys,
                       const std::map<std::string, std::string>& env) const {
    std::string key_file = next_file("keys");
    std::string screen_file = next_file("pbm");
    std::string trace_file = next_file("trace");
    {
        // The inner block closes the stream, so the whole key script is on disk before the program
        // starts.
        std::ofstream f(key_file, std::ios::binary);
        f << keys;
    }
    std::map<std::string, std::string> full = {
        {"MIBR_FRONTEND", "script"}, {"MIBR_KEYS", key_file},     {"MIBR_SCREEN", screen_file},
        {"MIBR_TRACE", trace_file},  {"MIBR_ROOT", root()},
    };
    // Applied last so that the caller's values win. The screen and trace are still read below from
    // the names chosen above, whatever env says.
    for (const auto& [name, value] : env) full[name] = value;
    RunResult r = run_process(MIBR_BINARY, "mibr", args, full);
    r.screen = Screen::load(screen_file);
    std::ifstream t(trace_file);
    for (std::string line; std::getline(t, line);) r.trace.push_back(line);
    return r;
}

RunResult Machine::run_program(const std::string& program, const std::vector<std::string>& args,
                               const std::map<std::string, std::string>& env) const {
    std::map<std::string, std::string> full = {{"MIBR_ROOT", root()}};
    for (const auto& [name, value] : env) full[name] = value;
    std::string name = fs::path(program).filename().string();
    return run_process(program, name, args, full);
}

std::string RunResult::describe() const {
    std::string d = "status " + std::to_string(status) + (timed_out ? " (timed out)" : "") + "\n";
    d += "stdout: [" + out + "]\nstderr: [" + err + "]\nscreen:\n" + screen.text() + "trace:";
    for (const std::string& line : trace) d += " " + line + ";";
    return d + "\n";
}
