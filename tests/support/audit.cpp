// The counts that scripts/trust-audit.sh gathers from the fault tests.
#include "support/harness.h"

#include <cstdio>
#include <cstdlib>

// Lets one environment variable choose how many cases a fault test tries and whether a
// tab-separated tally is printed; unset, empty or starting with '0' means off.
bool trust_audit() {
    const char* v = std::getenv("MIBR_TRUST_AUDIT");
    return v && *v && *v != '0';
}

int audit_size(int usual, int audit) { return trust_audit() ? audit : usual; }

void audit_count(const std::string& what, int tries, int failures) {
    if (!trust_audit()) return;
    std::printf("trust-audit: %s\t%d\t%d\n", what.c_str(), tries, failures);
    std::fflush(stdout);
}
