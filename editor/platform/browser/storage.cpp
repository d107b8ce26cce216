// The drives kept in the browser's IndexedDB (Emscripten's IDBFS), stored
// whenever the editor comes to rest after writing.
#include "platform/browser/browser_platform.h"

#include <emscripten.h>

namespace {

EM_JS(void, page_store_changes, (), { Module.mibr.storeChanges(); });
EM_ASYNC_JS(void, page_store_and_wait, (), { await Module.mibr.storeChanges(); });

}  // namespace

void storage_store_changes() { page_store_changes(); }

void storage_store_and_wait() { page_store_and_wait(); }
