// What the program saw of the files it read and saved (the change check).
#pragma once

// Forgets what the program saw of the files it read and saved, as if it
// had just started.
void files_reset();
