// The window with a real input method: IBus with the Anthy engine in
// hiragana mode, on an X server of its own with a window manager and a
// D-Bus session of its own.  Every commit lands, also right after the keys
// the window takes itself, and what is being composed is drawn before it
// is committed.
#include <gtest/gtest.h>

#include <poll.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "frontends/e2e_support.h"
#include "frontends/window_support.h"

namespace {

using namespace e2e;

const char anthy_component[] = "/usr/share/ibus/component/anthy.xml";

// A D-Bus session bus, IBus on it with Anthy as its engine, and the
// environment that reaches both; the settings live under home.
class IbusSession {
public:
    IbusSession(const std::string& display, const std::string& home, const std::string& log_dir) {
        std::filesystem::create_directories(home);
        // ibus-anthy runs on Debian's python3 and its gi module.
        const char* path = std::getenv("PATH");
        env_ = {{"DISPLAY", display},
                {"HOME", home},
                {"XDG_CONFIG_HOME", home + "/.config"},
                {"XDG_CACHE_HOME", home + "/.cache"},
                {"XDG_DATA_HOME", home + "/.local/share"},
                {"GSETTINGS_BACKEND", "keyfile"},
                // No accessibility bus of its own for the GTK parts of IBus.
                {"NO_AT_BRIDGE", "1"},
                {"PATH", std::string("/usr/bin:/bin") + (path ? std::string(":") + path : "")}};
        int fds[2];
        if (pipe(fds) != 0) return;
        bus_ = std::make_unique<Child>(std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--nopidfile",
                                                                "--print-address=" + std::to_string(fds[1])},
                                       env_, "", log_dir + "/dbus.log", fds[1]);
        close(fds[1]);
        std::string address;
        struct pollfd p = {fds[0], POLLIN, 0};
        char c;
        while (poll(&p, 1, 60000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') address += c;
        close(fds[0]);
        if (address.empty()) {
            why_ = "dbus-daemon gave no address: " + read_whole_file(log_dir + "/dbus.log");
            return;
        }
        env_["DBUS_SESSION_BUS_ADDRESS"] = address;
        // Anthy starts in Latin mode; 0 is hiragana.
        const std::string set = run("gsettings set org.freedesktop.ibus.engine.anthy.common input-mode 0 2>&1");
        if (!set.empty()) {
            why_ = "gsettings: " + set;
            return;
        }
        daemon_ = std::make_unique<Child>(std::vector<std::string>{"ibus-daemon", "--panel=disable", "--verbose"},
                                          env_, "", log_dir + "/ibus.log");
        if (!eventually([&] { return run("ibus engine anthy 2>&1").empty() && run("ibus engine") == "anthy\n"; })) {
            why_ = "IBus took no Anthy engine: " + run("ibus engine 2>&1") + read_whole_file(log_dir + "/ibus.log");
            return;
        }
        ready_ = true;
    }
    ~IbusSession() {
        if (daemon_) run("ibus exit >/dev/null 2>&1");
    }
    bool ready() const { return ready_; }
    const std::string& why() const { return why_; }
    const std::map<std::string, std::string>& env() const { return env_; }
    // A command run with the session's environment; its output.
    std::string run(const std::string& command) const {
        std::string prefix = "env";
        for (const auto& [name, value] : env_) prefix += " " + name + "=" + shell_quoted(value);
        return output_of(prefix + " " + command);
    }

private:
    std::map<std::string, std::string> env_;
    std::unique_ptr<Child> bus_, daemon_;
    std::string why_;
    bool ready_ = false;
};

// The window's LCD as it shows now; invalid while it is not that.
Screen window_lcd(const std::string& display, const std::string& window, const std::string& shot, std::string& why) {
    std::filesystem::remove(shot);
    output_of("DISPLAY=" + display + " xwd -silent -id " + window + " -out " + shell_quoted(shot) + " 2>/dev/null");
    return lcd_in(load_xwd(shot), why);
}

}  // namespace

TEST(InputMethodEndToEnd, EveryCommitLandsAndTheComposedTextIsDrawn) {
#if !MIBR_HAVE_SDL2
    GTEST_SKIP() << "built without SDL2";
#endif
    for (const char* tool : {"Xvfb", "xdotool", "xwd", "openbox", "dbus-daemon", "ibus-daemon", "ibus", "gsettings"})
        if (!on_path(tool)) GTEST_SKIP() << tool << " is not installed (Debian: ibus ibus-anthy openbox dbus)";
    if (!std::filesystem::exists(anthy_component)) GTEST_SKIP() << "IBus has no Anthy engine (Debian: ibus-anthy)";
    Machine m;
    Xvfb x(m.host("xvfb.log"));
    ASSERT_FALSE(x.display().empty()) << read_whole_file(m.host("xvfb.log"));
    // The window manager gives the window the input focus, as on a desktop.
    Child wm({"openbox", "--sm-disable"}, {{"DISPLAY", x.display()}, {"HOME", m.host("home")}}, "",
             m.host("openbox.log"));
    IbusSession ibus(x.display(), m.host("home"), m.cwd());
    ASSERT_TRUE(ibus.ready()) << ibus.why();

    std::map<std::string, std::string> env = ibus.env();
    const std::string trace = m.host("window.trace");
    env.insert({{"MIBR_FRONTEND", "window"}, {"MIBR_ROOT", m.root()}, {"MIBR_TRACE", trace},
                {"ASAN_OPTIONS", "detect_leaks=0"}, {"SDL_IM_MODULE", "ibus"}, {"XMODIFIERS", "@im=ibus"}});
    // A new document in Shift-JIS with CR LF.
    Child editor({MIBR_BINARY, "--encoding=shift-jis", "DOC.TXT"}, env, m.cwd(), m.host("window.out"));
    ASSERT_TRUE(eventually([&] { return traced(trace, "mode 5"); })) << read_whole_file(m.host("window.out"));
    std::string window, why;
    const std::string shot = m.host("window.xwd");
    ASSERT_TRUE(eventually([&] {
        window = mibr_window(x.display());
        if (window.empty()) return false;
        Screen first = window_lcd(x.display(), window, shot, why);
        return first.valid && first.cursor_at(0, 0);
    })) << why << "\n" << read_whole_file(m.host("window.out"));
    xdotool(x.display(), {"windowactivate", "--sync", window});
    xdotool(x.display(), {"windowfocus", "--sync", window});

    int typed = 0;
    auto step = [&](const std::vector<std::string>& args, int keys) {
        xdotool(x.display(), args);
        typed += keys;
        return eventually([&] { return keys_read(trace) >= typed || editor.ended(); }) && keys_read(trace) == typed;
    };
    // Each kana the input method commits is its two Shift-JIS bytes.
    auto kana = [&](const char* romaji) { return step({"type", "--delay", "50", romaji}, 0) && step({"key", "Return"}, 2); };

    ASSERT_TRUE(step({"key", "F10"}, 1)) << "F10";
    // か being composed is drawn at the cursor, the input method's cursor
    // after it; the editor has not read it.
    ASSERT_TRUE(step({"type", "--delay", "50", "ka"}, 0));
    Screen shown;
    EXPECT_TRUE(eventually([&] {
        shown = window_lcd(x.display(), window, shot, why);
        return shown.valid && shown.row(0) == "か" && shown.cursor_at(0, 1);
    })) << why << "\n" << shown.text();
    EXPECT_EQ(keys_read(trace), typed);
    ASSERT_TRUE(step({"key", "Return"}, 2)) << "か after F10";
    ASSERT_TRUE(kana("ki")) << "き";
    ASSERT_TRUE(step({"key", "Return"}, 1)) << "Enter";
    ASSERT_TRUE(kana("ku")) << "く after Enter";
    ASSERT_TRUE(kana("ke")) << "け";
    ASSERT_TRUE(step({"key", "Left"}, 1)) << "Left";
    ASSERT_TRUE(kana("ko")) << "こ after Left";
    ASSERT_TRUE(step({"key", "BackSpace"}, 1)) << "BackSpace";
    ASSERT_TRUE(kana("sa")) << "さ after BackSpace";
    // Committed, the composition is gone: the window shows the document.
    EXPECT_TRUE(eventually([&] {
        shown = window_lcd(x.display(), window, shot, why);
        return shown.valid && shown.row(0) == "かき¶" && shown.row(1) == "くさけ¶";
    })) << why << "\n" << shown.text();
    // A composition the input method drops is gone from the window, and
    // nothing of it reaches the document.
    ASSERT_TRUE(step({"type", "--delay", "50", "ta"}, 0));
    EXPECT_TRUE(eventually([&] {
        shown = window_lcd(x.display(), window, shot, why);
        return shown.valid && shown.row(1).rfind("くさた", 0) == 0;
    })) << why << "\n" << shown.text();
    ASSERT_TRUE(step({"key", "Escape"}, 0));
    EXPECT_TRUE(eventually([&] {
        shown = window_lcd(x.display(), window, shot, why);
        return shown.valid && shown.row(1).rfind("くさけ", 0) == 0;
    })) << why << "\n" << shown.text();
    EXPECT_EQ(keys_read(trace), typed);

    // Saved with the input method passing keys on: F2, then y.
    ASSERT_TRUE(ibus.run("ibus engine xkb:us::eng 2>&1").empty());
    ASSERT_TRUE(step({"key", "F2"}, 1)) << "F2";
    ASSERT_TRUE(step({"key", "y"}, 1)) << "y";
    EXPECT_TRUE(eventually([&] { return m.read("DOC.TXT") == "\x82\xa9\x82\xab\r\n\x82\xad\x82\xb3\x82\xaf"; }))
        << m.read("DOC.TXT");  // かき くさけ
    xdotool(x.display(), {"key", "F3"});
    ASSERT_TRUE(eventually([&] { return editor.ended(); })) << read_whole_file(m.host("window.out"));
    EXPECT_EQ(editor.status(), 0) << read_whole_file(m.host("window.out"));
}
