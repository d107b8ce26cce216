// The locale's character set, as the C library would take it from the
// environment: the first of LC_ALL, LC_CTYPE and LANG that is set and not
// empty, read by its name (language_TERRITORY.CHARSET@modifier), so that a
// locale not installed here still says what its user's files are.
#include "platform/linux/start/host_start.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string>

bool locale_is_utf8() {
    const char* locale = nullptr;
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            locale = value;
            break;
        }
    }
    if (!locale) return false;
    const char* dot = std::strchr(locale, '.');
    if (!dot) return false;
    std::string charset(dot + 1, std::strcspn(dot + 1, "@"));
    return strcasecmp(charset.c_str(), "UTF-8") == 0 || strcasecmp(charset.c_str(), "utf8") == 0;
}
