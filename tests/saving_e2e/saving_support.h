// What the save tests compare: a file's owner, group, mode, link count and
// content before and after a run, made either as root or as an ordinary
// user who may write the file only through its group.
#pragma once

#include "faults_e2e/faults_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace saving {

using namespace faults;

// The owner of the documents and the group they share with the saver.
constexpr uid_t owner_uid = 2000;
constexpr gid_t shared_gid = 3000;
// The saver when not root: a member of the shared group, with its own
// group besides.
constexpr uid_t member_uid = 1234;
constexpr gid_t member_gid = 1234;
const Identity member = {member_uid, shared_gid, {shared_gid, member_gid}};

// "uid:gid mode links" of what a host path names (through links), or
// "missing".
inline std::string identity(const std::string& host_path) {
    struct stat st;
    if (stat(host_path.c_str(), &st) != 0) return "missing";
    char s[64];
    std::snprintf(s, sizeof s, "%u:%u %04o links=%u", static_cast<unsigned>(st.st_uid),
                  static_cast<unsigned>(st.st_gid), static_cast<unsigned>(st.st_mode & 07777),
                  static_cast<unsigned>(st.st_nlink));
    return s;
}

inline void set_identity(const std::string& host_path, uid_t uid, gid_t gid, mode_t mode) {
    (void)!lchown(host_path.c_str(), uid, gid);
    ::chmod(host_path.c_str(), mode);
}

// Who saves: root, or the group member (the machine handed to that user
// first, the files of the test given their owner afterwards).
enum class Saver { root, member };

inline const char* name_of(Saver s) { return s == Saver::root ? "as root" : "as a group member"; }

// Makes the machine ready for a run by the saver: the member's machine is
// its own, except what the test then hands to the owner.
inline void prepare(const Machine& m, Saver s) {
    if (s == Saver::member) hand_machine_to(m, member_uid, member_gid);
}

inline UserRun run_by(const Machine& m, Saver s, const std::vector<std::string>& args,
                      const std::string& keys) {
    if (s == Saver::member) return run_as(m, member, args, keys);
    RunResult r = m.run(args, keys);
    return {r.status, r.describe()};
}

#define REQUIRE_ROOT()                                                                      \
    do {                                                                                    \
        if (geteuid() != 0) GTEST_SKIP() << "needs root to give files owners and groups"; \
    } while (0)

}  // namespace saving
