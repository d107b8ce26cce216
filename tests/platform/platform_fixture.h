// A scratch folder as machine root and current directory for tests of the
// Linux platform, and a way to run platform code in a child process that
// may end the program.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/linux/test_hooks.h"
#include "platform/platform.h"

class PlatformFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/mibr-platform-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        std::filesystem::create_directories(dir_ + "/root/c");
        std::filesystem::create_directories(dir_ + "/work");
        char* old = getcwd(nullptr, 0);
        old_cwd_ = old ? old : "/";
        std::free(old);
        ASSERT_EQ(chdir((dir_ + "/work").c_str()), 0);
        test_set_machine_root((dir_ + "/root").c_str());
        test_reset_platform();
        test_clear_keys();
    }
    void TearDown() override {
        test_set_machine_root(nullptr);
        if (chdir(old_cwd_.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << old_cwd_;
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(dir_, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            chmod(it->path().c_str(), it->is_directory(ec) ? 0755 : 0644);
        std::filesystem::remove_all(dir_, ec);
    }

    std::string root() const { return dir_ + "/root"; }
    std::string work() const { return dir_ + "/work"; }

    static void put(const std::string& host_path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(host_path).parent_path());
        std::ofstream f(host_path, std::ios::binary | std::ios::trunc);
        f << bytes;
    }
    static std::string get(const std::string& host_path) {
        std::ifstream f(host_path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    }
    // A file's bytes read through the DOS file services; "(none)" when it
    // cannot be opened.
    static std::string read_dos(const char* dos_path) {
        FILE* f = dos_open(dos_path, "rb");
        if (!f) return "(none)";
        std::string s;
        char buf[256];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
        std::fclose(f);
        return s;
    }
    static bool exists(const std::string& host_path) {
        struct stat st;
        return lstat(host_path.c_str(), &st) == 0;
    }

    struct ChildEnd {
        bool exited = false;
        int status = -1;  // exit status when exited
        int signal = 0;   // the signal that ended it otherwise
        std::string err;  // its standard error
    };
    // Runs body in a child process with its standard error caught; a body
    // that returns ends the child with status 0.
    ChildEnd in_child(const std::function<void()>& body) {
        std::string err_file = dir_ + "/child.err";
        std::fflush(nullptr);
        pid_t pid = fork();
        if (pid == 0) {
            if (!std::freopen(err_file.c_str(), "w", stderr)) _exit(125);
            std::setvbuf(stderr, nullptr, _IONBF, 0);
            body();
            std::exit(0);
        }
        ChildEnd end;
        int st = 0;
        if (pid < 0 || waitpid(pid, &st, 0) != pid) return end;
        end.exited = WIFEXITED(st);
        end.status = end.exited ? WEXITSTATUS(st) : -1;
        end.signal = WIFSIGNALED(st) ? WTERMSIG(st) : 0;
        end.err = get(err_file);
        return end;
    }

    std::string dir_;
    std::string old_cwd_;
};
