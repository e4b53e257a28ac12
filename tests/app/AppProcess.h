#pragma once

#include <filesystem>
#include <string>

namespace apptest {

struct Outcome {
    int exitCode = -1;
    std::string output;
};

// Runs `tondera run` with the arguments (shell words) in a process of its own; stdout and stderr together.
Outcome RunApp(const std::string& arguments);

// The path as one shell word.
std::string Quoted(const std::filesystem::path& path);

// The whole file, or "" when it cannot be read.
std::string ReadText(const std::filesystem::path& path);

}  // namespace apptest
