// Checking a dictionary (index and text) against everything the editor
// relies on.
#pragma once

#include <string>
#include <vector>

namespace dict {

struct CheckResult {
    std::vector<std::string> problems;   // each breaks the dictionary for the editor
    std::vector<std::string> notes;      // harmless oddities
    long records = 0;
    long lines = 0;
    bool ok() const { return problems.empty(); }
};

// idx and dic are the files' bytes; idx_name and dic_name prefix messages.
CheckResult check_dictionary(const std::string& idx, const std::string& dic, const std::string& idx_name,
                             const std::string& dic_name);

}  // namespace dict
