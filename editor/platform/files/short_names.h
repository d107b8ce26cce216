// Short 8.3 names for long file names, made the way VFAT makes a long
// name's alias: "shopping-list.txt" is SHOPPI~1.TXT, "日記.txt" __~1.TXT.
#pragma once

#include <string>
#include <vector>

// The alias of long_name with tail number n (n >= 1): upper case, each
// character outside the DOS set as "_", spaces and dots dropped (but the
// last dot, when an extension follows it), the first six characters (fewer
// for a longer tail), "~n", then the first three characters of the last
// extension.  A name with nothing left of it is "_".
std::string short_name_with_tail(const std::string& long_name, unsigned n);

// The alias of long_name with the lowest tail number whose name none of
// taken is, in any ASCII case; "" when every number up to 999999 is taken.
std::string make_short_name(const std::string& long_name, const std::vector<std::string>& taken);
