// The first start in a browser: drive c: gets the default font and
// dictionary that the page carries (built with the page by mkfont and
// mkdict).  A dictionary already there is never replaced: learning has
// put the user's candidate order into it.
#include "platform/platform.h"
#include "platform/browser/browser_platform.h"
#include "platform/files/dos_paths.h"
#include "platform/frontend.h"

#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

constexpr const char* font_path = "c:\\font\\elisa100.fnt";
constexpr const char* index_path = "c:\\dic\\jisyo.idx";
constexpr const char* dictionary_path = "c:\\dic\\jisyo.dic";
constexpr const char* prediction_path = "c:\\dic\\jisyo.prd";

// Fetches url (relative to the page) into host_path; 1 on success.
EM_ASYNC_JS(int, page_fetch, (const char* url, const char* host_path), {
    return await Module.mibr.fetchTo(UTF8ToString(url), UTF8ToString(host_path));
});

bool exists(const char* dos_path) {
    uint16_t attributes = 0;
    return dos_get_attributes(dos_path, &attributes) == 0;
}

// url as the whole content of dos_path: fetched beside it and renamed into
// place, so that a broken fetch leaves nothing the editor would take.
bool fetch_into(const char* url, const char* dos_path) {
    std::string target = dos_host_path(dos_path);
    std::string part = target + ".part";
    if (!page_fetch(url, part.c_str()) || rename(part.c_str(), target.c_str()) != 0) {
        unlink(part.c_str());
        std::printf("mibr: cannot fetch %s for %s\n", url, dos_path);
        return false;
    }
    return true;
}

}  // namespace

void prepare_drive_c() {
    mkdir((machine_root() + "/c").c_str(), 0777);
    // An existing folder of another case is the one used.
    mkdir(dos_host_path("c:\\font").c_str(), 0777);
    mkdir(dos_host_path("c:\\dic").c_str(), 0777);
    if (!exists(font_path)) fetch_into("data/elisa100.fnt", font_path);
    if (!exists(dictionary_path)) {
        // The index first: an index without its dictionary is fetched again
        // next time.
        if (fetch_into("data/jisyo.idx", index_path)) fetch_into("data/jisyo.dic", dictionary_path);
    } else if (!exists(index_path)) {
        std::printf("mibr: c:\\dic\\jisyo.dic is kept, since it holds the order learned from your\n"
                    "choices, but its index c:\\dic\\jisyo.idx is missing.\n");
    }
    // Prediction's words hold nothing learned: fetched whenever missing.
    if (!exists(prediction_path)) fetch_into("data/jisyo.prd", prediction_path);
}
