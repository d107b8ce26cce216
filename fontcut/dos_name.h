// Finding a file in the current directory the way DOS does: without regard
// to the case of its name.
#pragma once

#include <cstddef>

// Writes into out the name under which `name` exists in the current
// directory: the name itself when a file of exactly that name exists, else
// the first entry that equals it case-blind, else `name` unchanged (so that
// a file created under it gets the name as written).  out must hold at least
// out_size bytes; a name that does not fit is returned unchanged.
void dos_name(const char* name, char* out, std::size_t out_size);
