// The editor's flags that main handed the host (platform/frontend.h).
#include "platform/frontend.h"

namespace {

EditorStateSeen seen = {};

}  // namespace

void see_editor_state(const EditorStateSeen& state) { seen = state; }

const EditorStateSeen& editor_state_seen() { return seen; }
