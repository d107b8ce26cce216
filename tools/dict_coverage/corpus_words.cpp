/*
 * Counts the words of a corpus as mecab splits them. segment_files() runs mecab once per file,
 * with the file as standard input, and reads its output through a pipe. add_mecab_output() then
 * takes the surface and reading from each line, converts both to Shift-JIS and has
 * dict::skk_reading() form the key to count. Counts add up over the files; the first failure ends
 * the run and leaves the counts of earlier files in place.
 */
#include "corpus_words.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "skk_reading.h"

namespace coverage {

namespace {

// Parts of speech that carry no word of their own.
bool is_function_word(const std::string& pos) { return pos == "助詞" || pos == "助動詞" || pos == "記号"; }

// Owns one iconv handle, which is why it cannot be copied. Check ok() before calling convert().
class ToSjis {
public:
    ToSjis() : cd_(iconv_open("CP932", "UTF-8")) {}
    ~ToSjis() {
        if (ok()) iconv_close(cd_);
    }
    ToSjis(const ToSjis&) = delete;
    ToSjis& operator=(const ToSjis&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    // False for text Shift-JIS cannot hold.
    bool convert(const std::string& in, std::string& out) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        // Ample, since a character takes no more bytes in CP932 than in UTF-8.
        out.assign(in.size() * 2 + 4, '\0');
        char* inp = const_cast<char*>(in.data());
        char* outp = &out[0];
        size_t in_left = in.size(), out_left = out.size();
        if (iconv(cd_, &inp, &in_left, &outp, &out_left) == static_cast<size_t>(-1)) return false;
        out.resize(out.size() - out_left);
        return true;
    }

private:
    iconv_t cd_;
};

// Field i of a comma-separated feature list.
std::string feature(const std::string& features, int i) {
    // Steps past i commas, so field 0 starts at once. A list with too few fields gives an empty
    // string, just like an empty field.
    std::size_t b = 0;
    for (int k = 0; k < i; ++k) {
        b = features.find(',', b);
        if (b == std::string::npos) return {};
        ++b;
    }
    std::size_t e = features.find(',', b);
    return features.substr(b, e == std::string::npos ? std::string::npos : e - b);
}

}  // namespace

long add_mecab_output(const std::string& output, WordCounts& counts) {
    ToSjis to_sjis;
    if (!to_sjis.ok()) return 0;
    long added = 0;
    std::size_t pos = 0;
    std::string surface, katakana, reading, candidate;
    while (pos < output.size()) {
        std::size_t lf = output.find('\n', pos);
        // Lets a last line without a newline count as well.
        if (lf == std::string::npos) lf = output.size();
        std::string line = output.substr(pos, lf - pos);
        pos = lf + 1;
        std::size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;   // EOS
        std::string features = line.substr(tab + 1);
        if (is_function_word(feature(features, 0))) continue;
        std::string kana = feature(features, 7);   // unknown words have none
        if (kana.empty() || kana == "*") continue;
        // A word with either part outside Shift-JIS is left out of the count.
        if (!to_sjis.convert(line.substr(0, tab), surface) || !to_sjis.convert(kana, katakana)) continue;
        if (!dict::skk_reading(surface, katakana, reading, candidate)) continue;
        ++counts[{reading, candidate}];
        ++added;
    }
    return added;
}

bool segment_files(const std::string& mecab, const std::string& mecab_dic, const std::vector<std::string>& files,
                   WordCounts& counts, std::string& error) {
    for (const std::string& file : files) {
        int fd = open(file.c_str(), O_RDONLY);
        if (fd < 0) {
            error = "cannot read " + file;
            return false;
        }
        int out[2];
        if (pipe(out) != 0) {
            close(fd);
            error = "no pipe for mecab";
            return false;
        }
        pid_t pid = fork();
        if (pid == 0) {
            dup2(fd, 0);
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            close(fd);
            std::vector<std::string> args = {mecab, "-b", "1048576"};
            if (!mecab_dic.empty()) args.insert(args.end(), {"-d", mecab_dic});
            // The pointers lead into args, which must stay unchanged until execvp has taken over.
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(&a[0]);
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            // _exit leaves the parent's copied stdio buffers unflushed. 127 is the status that is
            // reported below as mecab not being runnable.
            _exit(127);
        }
        close(fd);
        // The parent's write end has to go before the loop below, or read() would never see the
        // end of the output.
        close(out[1]);
        std::string text;
        char buf[65536];
        ssize_t n;
        while ((n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
        close(out[0]);
        int status = 0;
        // Waiting comes after reading to the end: mecab could otherwise block on a full pipe while
        // this process waits for it. A failed fork also arrives here, with no output read.
        if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            error = pid >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 127
                        ? "cannot run " + mecab + " (install mecab and mecab-ipadic-utf8)"
                        : mecab + " failed on " + file;
            return false;
        }
        // Reached only after exit status 0, so the partial output of a failed run is never
        // counted.
        add_mecab_output(text, counts);
    }
    return true;
}

}  // namespace coverage
