#pragma once

#include <string>

// Where tessil.cfg lives. Beside the program while its directory can be
// written; for an installed program (a directory it cannot write) in
// $XDG_CONFIG_HOME/tessil/ (default ~/.config/tessil/). Reading falls back to
// the file beside the program while the user has none of their own.
std::string settingsReadPath(const std::string& programDirectory);
std::string settingsSavePath(const std::string& programDirectory);

// "$XDG_CONFIG_HOME/tessil/tessil.cfg", or "$HOME/.config/tessil/tessil.cfg"
// when XDG_CONFIG_HOME is unset, empty or relative.
std::string userSettingsPath();

// Saves the preferences' edit copy to settingsSavePath, making the user's
// settings directory when needed; false when nothing could be written.
bool savePreferences(const std::string& programDirectory, std::string* savedTo = nullptr);
