/*
 * Builds the volume list from the environment, splitting separator-delimited strings into
 * non-empty entries.
 */
#include "files/VolumeList.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {

void addParts(TyList<std::string>& list, const char* text, char separator) {
    std::string value = text;
    size_t start = 0;
    // The loop runs one step past the last separator so the trailing part is kept; for "a::b" the
    // empty part between the colons is skipped, giving a and b.
    while (start <= value.size()) {
        size_t end = value.find(separator, start);
        if (end == std::string::npos) end = value.size();
        if (end > start) list.append(value.substr(start, end - start));
        start = end + 1;
    }
}

std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    // An unset or empty HOME falls back to the current user's password entry.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "";
}

} // namespace

void VolumeList::build() {
    entries_.clear();
    if (const char* volumes = std::getenv("VOLUMES")) {
        addParts(entries_, volumes, ';');
        return;
    }
    entries_.append("/");
    std::string home = homeDirectory();
    if (!home.empty() && home != "/") entries_.append(home);
    if (const char* path = std::getenv("PATH")) addParts(entries_, path, ':');
}
