#pragma once

#include <functional>
#include <optional>
#include <string>

namespace app {

// Reads an environment variable; none when it is not set.
using EnvironmentReader = std::function<std::optional<std::string>(const char* name)>;

// Where a Linux user expects the game's data: $XDG_DATA_HOME/tondera when that is an absolute path, else
// ~/.local/share/tondera (the home directory from $HOME, else the user database). None when no home
// directory can be found.
std::optional<std::string> DefaultDataDirectory(const EnvironmentReader& environment);
std::optional<std::string> DefaultDataDirectory();

}  // namespace app
