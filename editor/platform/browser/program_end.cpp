// The end of a run: the page shows the exit status once the drives are
// stored.
#include "platform/platform.h"
#include "platform/browser/browser_platform.h"

#include <cstdio>
#include <cstdlib>

void browser_finish(int status) {
    std::fflush(nullptr);
    storage_store_and_wait();
    // exit() closes every stream and hands the status to the page.
    std::exit(status & 0xFF);
}

void dos_exit(int status) { browser_finish(status); }
