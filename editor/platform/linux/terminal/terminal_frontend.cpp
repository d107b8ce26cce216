// The terminal: while the editor is in graphics mode the LCD is shown on the
// alternate screen, as text (MIBR_TERMINAL=text, the default: each cell
// read back as the character it shows) or as a picture of quadrant blocks
// (MIBR_TERMINAL=lcd); keys are read in raw mode and decoded into PC keys.
// While the terminal is too small for the picture, keys are answered with
// the bell and dropped, so that nothing happens unseen.  Whatever way the program ends, the terminal is given back
// as it was found: stop() only writes and resets (no allocation, no stdio),
// so that it is safe from a signal handler.
//
// The parts, in reading order:
//   writing to the terminal, the signals that end the run   write_all ... on_signal
//   raw mode, the size, bracketed paste                      raw_mode ... bracketed_paste
//   the picture: the LCD read as text, redraw, the changes   load_glyphs ... send_changes
//   stdout kept from the editor, the alternate screen        keep_stdout ... hide_screen
//   stop and start                                           terminal_stop ... terminal_start
//   keys: the signals served, the keys passed on             serve_signals ... terminal_poll_keys
//   the LCD and the video mode changed                       terminal_lcd_changed, terminal_mode_changed
#include "platform/machine/lcd_controller.h"
#include "platform/linux/linux_frontends.h"
#include "platform/linux/lcd_catch_up.h"
#include "platform/linux/linux_platform.h"

#if MIBR_HAVE_TERMINAL

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/linux/terminal/host_rows.h"
#include "platform/linux/terminal/terminal_caps.h"
#include "platform/linux/terminal/terminal_charset.h"
#include "platform/linux/terminal/terminal_keys.h"
#include "platform/linux/terminal/quadrant_painter.h"
#include "platform/linux/terminal/text_painter.h"
#include "platform/screen/editor_font_glyphs.h"
#include "platform/screen/host_line.h"
#include "platform/screen/key_guide.h"
#include "platform/screen/lcd_text.h"
#include "platform/platform.h"
#include "platform/screen/status_row_focus.h"

namespace {

// The terminal's own sequences (terminfo), kept ready in fixed buffers so
// that stop() can write them from a signal handler.  Entering: the
// alternate screen (the quadrant picture also hides the cursor).  Leaving:
// the alternate screen is blanked, the cursor put home and shown, before it
// is left: a terminal that was resized meanwhile (tmux) may otherwise carry
// rows of it over onto the normal screen.
TerminalCaps caps;
char enter_sequence[256];
char leave_sequence[256];
size_t enter_length = 0, leave_length = 0;
char bell[16];
// Then the keyboard is asked to tell Ctrl+I from Tab: xterm's
// modifyOtherKeys and the kitty protocol's first level (terminals that know
// neither ignore both; the Linux console is not asked, older kernels
// misread the requests).
const char keys_on_sequence[] = "\x1b[>4;2m\x1b[>1u";
const char keys_off_sequence[] = "\x1b[<u\x1b[>4;0m";
bool ask_for_keys = true;
// The host's line and the rows under it, as last sent.
TerminalHostRows host_rows;
// The terminal's character set (UTF-8 unless the locale's is EUC-JP or
// Shift-JIS): every write and every read passes through it.
TerminalCharset charset;

int tty = -1;
struct termios saved_modes;
bool modes_saved = false;
bool screen_shown = false;  // the alternate screen is up
bool stopped = false;
TerminalKeyDecoder* decoder = nullptr;
bool text_mode = true;
QuadrantPainter painter;           // MIBR_TERMINAL=lcd
TextPainter text_painter(caps);    // MIBR_TERMINAL=text
LcdGlyphs glyphs;                  // the editor's font, read back
bool glyphs_loaded = false;
LcdText lcd_text;
// The LCD as last read back, kept so that the next read reads again only
// the cells whose bytes changed; MIBR_READBACK_CHECK=1 reads every cell
// beside it and stops the program where the two differ.
LcdText lcd_read_back;
bool lcd_read_back_valid = false;
bool check_read_back = false;

// While the alternate screen is up, what the program prints to standard
// output is kept in a file and shown once the screen is left.
int real_stdout = -1;
int kept_output = -1;

int signal_pipe[2] = {-1, -1};
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t continued = 0;

// The LCD changes are sent as one net change.
LcdCatchUp unsent;

void write_all(int fd, const char* s, size_t n) {
    while (n > 0) {
        ssize_t w = write(fd, s, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        s += w;
        n -= static_cast<size_t>(w);
    }
}

// Writes to the terminal with SIGTSTP held off, so that the terminal is
// never given back in the middle of an escape sequence.
void write_tty(const std::string& s) {
    sigset_t hold, before;
    sigemptyset(&hold);
    sigaddset(&hold, SIGTSTP);
    sigprocmask(SIG_BLOCK, &hold, &before);
    if (charset.converts()) {
        const std::string out = charset.out(s);
        write_all(tty, out.data(), out.size());
    } else {
        write_all(tty, s.data(), s.size());
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

void on_signal(int sig) {
    int saved_errno = errno;
    if (sig == SIGWINCH) resized = 1;
    if (sig == SIGCONT) continued = 1;
    char c = 0;
    if (signal_pipe[1] >= 0) (void)!write(signal_pipe[1], &c, 1);
    errno = saved_errno;
}

// Raw input; while the alternate screen is up a line feed also only moves
// the cursor down (the painter's shortest way to the next row), otherwise
// output processing stays on, so that messages printed with "\n" start
// their line at the left.  Safe in a signal handler.
void raw_mode(bool on_screen) {
    struct termios t = saved_modes;
    t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag |= CS8;
    if (on_screen) t.c_oflag &= ~(ONLCR | OCRNL);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    tcsetattr(tty, TCSANOW, &t);
}

void terminal_size(int& cols, int& rows) {
    struct winsize ws;
    if (ioctl(tty, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        cols = ws.ws_col;
        rows = ws.ws_row;
    } else {
        cols = 80;
        rows = 24;
    }
}

// Bracketed paste: the terminfo entry's, else xterm's for the terminals
// known to take it (their entries often lack the extended capabilities).
void bracketed_paste(const char* term, std::string& on, std::string& off, std::string& start, std::string& end) {
    on = caps.paste_on;
    off = caps.paste_off;
    start = caps.paste_start;
    end = caps.paste_end;
    if (!on.empty() && !off.empty() && !start.empty() && !end.empty()) return;
    static const char* const takers[] = {"xterm", "screen", "tmux", "rxvt", "alacritty", "foot", "kitty",
                                         "wezterm", "st-", "vte", "gnome", "konsole", "mintty", "contour"};
    on = off = start = end = std::string();
    for (const char* t : takers)
        if (std::strncmp(term, t, std::strlen(t)) == 0) {
            on = "\x1b[?2004h";
            off = "\x1b[?2004l";
            start = "\x1b[200~";
            end = "\x1b[201~";
            return;
        }
}

size_t copy_sequence(char* to, size_t room, const std::string& from) {
    const size_t n = from.size() < room ? from.size() : room - 1;
    std::memcpy(to, from.data(), n);
    to[n] = '\0';
    return n;
}

void load_glyphs() {
    if (glyphs_loaded) return;
    glyphs_loaded = true;
    lcd_glyphs_from_editor_font(glyphs);
}

void terminal_stop();

void check_against_full_read(const uint8_t* lcd) {
    static LcdText whole;
    lcd_text_read(glyphs, lcd, whole);
    const LcdText& kept = lcd_read_back;
    bool same = whole.cursor_row == kept.cursor_row && whole.cursor_col == kept.cursor_col;
    for (int r = 0; r < lcd_text_rows; ++r) {
        same = same && whole.continued[r] == kept.continued[r] && whole.bar_col[r] == kept.bar_col[r];
        for (int c = 0; c < lcd_text_cols; ++c) same = same && whole.cells[r][c] == kept.cells[r][c];
    }
    if (same) return;
    terminal_stop();
    std::fprintf(stderr, "mibr: the LCD read back cell by cell differs from a full read\n");
    std::abort();
}

bool picture_fits() { return text_mode ? text_painter.fits() : painter.fits(); }

// The LCD as text, its cursor where the user's attention is: on the
// status row while it holds a composition, a candidate or a question.
void read_lcd_text() {
    uint32_t changed[lcd_pixel_rows];
    lcd_take_changed_bytes(changed);
    const uint8_t* lcd = lcd_memory();
    if (lcd_read_back_valid) {
        lcd_text_update(glyphs, lcd, changed, lcd_read_back);
    } else {
        lcd_text_read(glyphs, lcd, lcd_read_back);
        lcd_read_back_valid = true;
    }
    if (check_read_back) check_against_full_read(lcd);
    // What the painter reads: the cells, the cursor, the slivers.
    std::memcpy(lcd_text.cells, lcd_read_back.cells, sizeof lcd_text.cells);
    std::memcpy(lcd_text.continued, lcd_read_back.continued, sizeof lcd_text.continued);
    lcd_text.cursor_row = lcd_read_back.cursor_row;
    lcd_text.cursor_col = lcd_read_back.cursor_col;
    follow_status_row(lcd_text, keyboard_waits_for_answer());
}

void redraw() {
    int cols, rows;
    terminal_size(cols, rows);
    if (text_mode) {
        load_glyphs();
        read_lcd_text();
        write_tty(text_painter.full(cols, rows, lcd_text));
    } else {
        painter.set_plain_line_feed(true);
        write_tty(painter.full(cols, rows, lcd_memory()));
    }
    unsent.shown();
    host_rows.forget();
}

// The rows under the frame, as many as the terminal has (first_row on):
// the host's line; then the key names, or while the editor's help is up
// its rows in English; with only one row, the key names end the host's
// line while there is room.
// The lines are made in place, into the strings of the last time.
const std::vector<std::string>& host_lines(int first_row, int cols, int rows) {
    static std::vector<std::string> lines;
    const int more = rows - first_row - 1;
    lines.resize(1);
    lines[0] = current_host_line(true, cols, more > 0 ? KeyNames::none : KeyNames::with_alt_digits, false);
    if (more <= 0) return lines;
    if (help_screen_up()) {
        for (const std::string& row : help_in_lines(KeyNames::with_alt_digits, cols, more)) lines.push_back(row);
    } else {
        lines.push_back(key_guide(KeyNames::with_alt_digits, cols));
    }
    return lines;
}

// The host's line and the rows after it, under the frame, when the
// terminal has room; the cursor is put back where the painter left it.
// The bell the host asked for rings here too.
void send_host_line() {
    if (host_take_bell()) write_all(tty, bell, std::strlen(bell));
    if (!screen_shown || stopped || !picture_fits() || caps.sc.empty() || caps.rc.empty()) return;
    int cols, rows;
    terminal_size(cols, rows);
    const int row = text_mode ? text_painter.frame_top() + text_frame_rows : painter.frame_top() + terminal_frame_rows;
    if (row >= rows) return;
    const std::vector<std::string>& lines = host_lines(row, cols, rows);
    host_message_shown();
    const std::string update = host_rows.update(caps, row, cols, rows, lines);
    if (!update.empty()) write_tty(update);
}

// Sends what changed on the LCD since the last time, as one change.
void send_changes() {
    if (!unsent.pending()) return;
    unsent.shown();
    if (!screen_shown || stopped) return;
    if (text_mode) {
        read_lcd_text();
        // A candidate goes out whole, for a screen reader to speak.
        const bool candidate = StatusRowUse.shows == status_shows_candidate;
        const std::string& update = text_painter.changes(lcd_text, candidate ? lcd_text_rows - 1 : -1);
        if (!update.empty()) write_tty(update);
    } else {
        write_tty(painter.changes(lcd_memory()));
    }
    trace_event("shown");
}

void keep_stdout() {
    if (!isatty(STDOUT_FILENO)) return;
    std::fflush(stdout);
    kept_output = memfd_create("mibr-output", MFD_CLOEXEC);
    real_stdout = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (kept_output < 0 || real_stdout < 0 || dup2(kept_output, STDOUT_FILENO) < 0) {
        if (kept_output >= 0) close(kept_output);
        if (real_stdout >= 0) close(real_stdout);
        kept_output = real_stdout = -1;
    }
}

// Puts standard output back and shows what was printed meanwhile.
void release_stdout() {
    if (real_stdout < 0) return;
    dup2(real_stdout, STDOUT_FILENO);
    close(real_stdout);
    real_stdout = -1;
    char buf[512];
    if (lseek(kept_output, 0, SEEK_SET) == 0) {
        ssize_t n;
        while ((n = read(kept_output, buf, sizeof buf)) > 0) write_all(STDOUT_FILENO, buf, static_cast<size_t>(n));
    }
    close(kept_output);
    kept_output = -1;
}

void enter_screen() {
    write_all(tty, enter_sequence, enter_length);
    if (ask_for_keys) write_all(tty, keys_on_sequence, sizeof keys_on_sequence - 1);
}

void show_screen() {
    if (screen_shown) return;
    keep_stdout();
    enter_screen();
    screen_shown = true;
    raw_mode(true);
    redraw();
}

void leave_screen() {
    if (ask_for_keys) write_all(tty, keys_off_sequence, sizeof keys_off_sequence - 1);
    write_all(tty, leave_sequence, leave_length);
}

void hide_screen() {
    if (!screen_shown) return;
    leave_screen();
    screen_shown = false;
    unsent.shown();
    raw_mode(false);
}

void terminal_stop() {
    if (stopped || tty < 0) return;
    stopped = true;
    if (screen_shown) leave_screen();
    screen_shown = false;
    if (modes_saved) tcsetattr(tty, TCSANOW, &saved_modes);
    release_stdout();
}

// SIGTSTP (kill -TSTP, a shell's job control; Ctrl+Z typed is an ordinary
// key in raw mode): the terminal is given back as it was found while the
// editor is stopped, and taken again as soon as it goes on; the picture is
// painted afresh by the next wait for a key.
void on_terminal_stop_signal(int) {
    int saved_errno = errno;
    const bool on_screen = screen_shown && !stopped;
    if (on_screen) leave_screen();
    if (!stopped) tcsetattr(tty, TCSADRAIN, &saved_modes);
    struct sigaction dfl, ours;
    std::memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGTSTP, &dfl, &ours);
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    raise(SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, nullptr);  // stops here until SIGCONT
    sigaction(SIGTSTP, &ours, nullptr);
    if (!stopped) {
        raw_mode(on_screen);
        if (on_screen) enter_screen();
    }
    errno = saved_errno;
}

// The locale's character set: EUC-JP and Shift-JIS are converted; any
// other that is not UTF-8 is taken as UTF-8, and the host's line says so.
void take_character_set() {
    const std::string set = locale_character_set();
    bool assumed = false;
    const TerminalEncoding encoding = terminal_encoding_for(set, &assumed);
    if (!charset.use(encoding)) {
        host_start_message("No conversion to the locale's " + set + ": the terminal is taken as UTF-8");
        return;
    }
    if (assumed) host_start_message("UTF-8 assumed (the locale's set is " + set + ")");
    if (charset.converts() && !text_mode) {
        // The quadrant blocks are in neither set.
        text_mode = true;
        host_start_message("The picture of blocks needs UTF-8: the LCD is shown as text");
    }
    trace_event("terminal characters %s", charset.converts() ? set.c_str() : "UTF-8");
}

bool terminal_start() {
    const char* term = std::getenv("TERM");
    if (!term || !*term || std::strcmp(term, "dumb") == 0) {
        frontend_start_failure("TERM names no terminal that can draw the LCD");
        return false;
    }
    ask_for_keys = std::strncmp(term, "linux", 5) != 0;
    const char* check = std::getenv("MIBR_READBACK_CHECK");
    check_read_back = check && std::strcmp(check, "1") == 0;
    const char* mode = std::getenv("MIBR_TERMINAL");
    text_mode = !(mode && std::strcmp(mode, "lcd") == 0);
    take_character_set();
    if (!load_terminal_caps(term, caps)) {
        frontend_start_failure("no terminfo entry for TERM=%s that can place the cursor", term);
        return false;
    }
    painter.use_caps(&caps);
    std::string paste_on, paste_off, paste_start, paste_end;
    bracketed_paste(term, paste_on, paste_off, paste_start, paste_end);
    enter_length = copy_sequence(enter_sequence, sizeof enter_sequence,
                                 caps.smcup + (text_mode ? std::string() : caps.civis) + paste_on);
    leave_length = copy_sequence(leave_sequence, sizeof leave_sequence,
                                 paste_off + caps.sgr0 + caps.clear + caps.cnorm + caps.rmcup);
    copy_sequence(bell, sizeof bell, caps.bel.empty() ? std::string("\a") : caps.bel);
    tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) {
        frontend_start_failure("no terminal to draw on (/dev/tty: %s)", std::strerror(errno));
        return false;
    }
    decoder = new TerminalKeyDecoder(term);
    decoder->set_paste_marks(paste_start, paste_end);
    if (!decoder->ok() || tcgetattr(tty, &saved_modes) != 0 || pipe2(signal_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        if (decoder->ok())
            frontend_start_failure("the terminal's modes cannot be read");
        else
            frontend_start_failure("no terminfo entry for TERM=%s", term);
        delete decoder;
        decoder = nullptr;
        close(tty);
        tty = -1;
        return false;
    }
    modes_saved = true;
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = on_signal;
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGWINCH, &sa, nullptr);
    sigaction(SIGCONT, &sa, nullptr);
    struct sigaction tstp = sa;
    tstp.sa_handler = on_terminal_stop_signal;
    sigaction(SIGTSTP, &tstp, nullptr);
    raw_mode(false);
    return true;
}

// Answers the signals caught since last time: a new size or a return from
// the background redraws everything.
void serve_signals() {
    char buf[64];
    while (read(signal_pipe[0], buf, sizeof buf) > 0) {
    }
    if (continued) {
        // Back from a stop (by SIGTSTP, whose handler has taken the
        // terminal again, or by SIGSTOP, which left the screen up): the
        // shell may have changed the modes and written on the screen.
        continued = 0;
        raw_mode(screen_shown);
        resized = 1;
    }
    if (resized) {
        resized = 0;
        if (!screen_shown) return;
        redraw();
        send_host_line();
    }
}

// Hands the keys and pastes decoded to the keyboard, in the order typed;
// true when there was any.
bool pass_on(std::vector<uint16_t>& keys, bool shown) {
    std::vector<TerminalPaste> pastes = decoder->take_pastes();
    uint32_t first = 0;
    if (int n = decoder->take_left_out(&first)) host_text_left_out(n, first);
    if (!shown) {
        // Nothing can be shown: the keys are answered, not acted on.
        if (!keys.empty() || !pastes.empty()) write_all(tty, bell, std::strlen(bell));
        keys.clear();
        return false;
    }
    const bool typed = !keys.empty() || !pastes.empty();
    size_t k = 0;
    for (const TerminalPaste& p : pastes) {
        for (; k < p.at && k < keys.size(); ++k) keyboard_push(keys[k]);
        keyboard_paste(p.text.data(), p.text.size());
        if (p.dropped) host_paste_cut(static_cast<int>(p.dropped));
    }
    for (; k < keys.size(); ++k) keyboard_push(keys[k]);
    keys.clear();
    return typed;
}

bool terminal_poll_keys(bool wait) {
    if (tty < 0 || stopped) return false;
    // The editor is about to wait: the terminal catches up now.
    if (wait) {
        send_changes();
        send_host_line();
    }
    std::vector<uint16_t> keys;
    bool pending = false;  // bytes that may begin a longer sequence
    for (;;) {
        serve_signals();
        struct pollfd fds[2] = {{tty, POLLIN, 0}, {signal_pipe[0], POLLIN, 0}};
        int timeout = !wait ? 0 : pending ? decoder->wait_ms() : -1;
        int n = poll(fds, 2, timeout);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0 && pending) {
            // Nothing followed in time: a lone Esc, not a sequence.
            decoder->take(keys, true);
            pending = false;
        } else if (fds[0].revents & POLLIN) {
            char buf[256];
            ssize_t got = read(tty, buf, sizeof buf);
            if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (got <= 0) break;  // the terminal went away
            if (charset.converts()) {
                std::string typed;
                charset.in(buf, static_cast<size_t>(got), typed);
                pending = decoder->feed(typed.data(), typed.size(), keys);
            } else {
                pending = decoder->feed(buf, static_cast<size_t>(got), keys);
            }
        } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
            break;
        }
        if (pass_on(keys, !(screen_shown && !picture_fits()))) return true;
        if (!wait && n == 0) return true;
        // Nothing for the editor, but maybe a message (a character typed
        // that has no Shift-JIS form): shown now, not with the next key.
        if (wait) send_host_line();
    }
    return pass_on(keys, !(screen_shown && !picture_fits()));
}

void terminal_lcd_changed() {
    if (!screen_shown || stopped) return;
    // A paste is shown once it is in, not on the way.
    if (unsent.changed() && !keyboard_holds_paste()) send_changes();
}

void terminal_mode_changed(uint8_t mode) {
    if (stopped) return;
    if (mode == video_graphics_mode) {
        show_screen();
        return;
    }
    hide_screen();
    std::fflush(stdout);
    release_stdout();
}

}  // namespace

const FrontEnd TerminalFrontEnd = {"terminal", terminal_start, terminal_poll_keys, terminal_lcd_changed,
                                   terminal_mode_changed, terminal_stop};

#endif  // MIBR_HAVE_TERMINAL
