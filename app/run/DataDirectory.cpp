/*
 * Builds the path of the game's data folder from the environment, with the user database as the
 * last source for the home directory. The variables are read through a function passed in, for
 * which the overload without arguments supplies std::getenv. Nothing here creates the folder.
 */
#include "app/run/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace app {

namespace {

constexpr const char* kFolder = "tondera";

bool IsAbsolute(const std::optional<std::string>& path) {
    return path && !path->empty() && path->front() == '/';
}

std::optional<std::string> HomeFromUserDatabase() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when it has no limit to give, so a fixed size stands in.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir || found->pw_dir[0] != '/')
        return std::nullopt;
    // The entry's strings live in the local buffer, so the path is copied out before it goes.
    return std::string(found->pw_dir);
}

}  // namespace

std::optional<std::string> DefaultDataDirectory(const EnvironmentReader& environment) {
    // A relative XDG_DATA_HOME is ignored, as desktops do, so data never lands in the current directory.
    if (const auto xdg = environment("XDG_DATA_HOME"); IsAbsolute(xdg)) return *xdg + "/" + kFolder;
    std::optional<std::string> home = environment("HOME");
    if (!IsAbsolute(home)) home = HomeFromUserDatabase();
    if (!home) return std::nullopt;
    return *home + "/.local/share/" + kFolder;
}

std::optional<std::string> DefaultDataDirectory() {
    return DefaultDataDirectory([](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (!value) return std::nullopt;
        return std::string(value);
    });
}

}  // namespace app
