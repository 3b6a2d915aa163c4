/*
 * Chooses where the settings file is read from and where it is saved. Both go beside the program
 * while the process may write to the program's directory, and otherwise under the user's
 * configuration directory. Reading takes the user's file only if it already exists. Saving makes
 * the parent directories first.
 */
#include "app/SettingsPlace.h"

#include "base/Preferences.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

bool writableDirectory(const std::string& dir) {
    // An empty directory string is tested as the current directory.
    return access(dir.empty() ? "." : dir.c_str(), W_OK) == 0;
}

} // namespace

std::string userSettingsPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    // Only an absolute XDG_CONFIG_HOME is used; an unset, empty or relative one falls back to
    // HOME, and an unset or empty HOME gives "./.config".
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : ".") + "/.config";
    }
    // base is never empty at this point, so back() is valid.
    if (base.back() != '/') base += '/';
    return base + "tessil/tessil.cfg";
}

std::string settingsReadPath(const std::string& programDirectory) {
    const std::string beside = Preferences::filePath(programDirectory);
    if (writableDirectory(programDirectory)) return beside;
    const std::string user = userSettingsPath();
    std::error_code ec;
    // An error from exists counts as absent, so reading falls back to the file beside the program.
    return std::filesystem::exists(user, ec) ? user : beside;
}

std::string settingsSavePath(const std::string& programDirectory) {
    if (writableDirectory(programDirectory)) return Preferences::filePath(programDirectory);
    return userSettingsPath();
}

bool savePreferences(const std::string& programDirectory, std::string* savedTo) {
    // Without program-wide preferences nothing is saved and savedTo is left untouched.
    if (!preferences) return false;
    const std::string path = settingsSavePath(programDirectory);
    if (savedTo) *savedTo = path;
    std::error_code ec;
    // The error code is dropped, so only save's result reports a failure.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return preferences->save(path.c_str());
}
