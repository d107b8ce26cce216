// The F2 and F3 prompts: save, and save before quitting.
#pragma once

// F2: asks, and saves on y.
void save_prompt();
// F3: returns 1 when the main loop is to end, 0 when it goes on.
int quit_prompt();
