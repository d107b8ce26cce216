// The DOS memory the editor is granted, as unit tests reset it.
#pragma once

// Forgets the memory granted so far (the blocks themselves stay).
void memory_reset();
