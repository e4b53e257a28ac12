/*
 * Starts the application through the shell for the tests and gathers its output and exit status,
 * with helpers for quoting paths and reading files.
 */
#include "tests/app/AppProcess.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace apptest {

Outcome RunApp(const std::string& arguments) {
    const std::string command = std::string(TONDERA_BINARY) + " run " + arguments + " 2>&1";
    Outcome outcome;
    FILE* pipe = ::popen(command.c_str(), "r");
    // The outcome keeps its exit code of -1 here, which no finished process yields.
    if (!pipe) return outcome;
    char buffer[512];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) outcome.output.append(buffer, n);
    const int status = ::pclose(pipe);
    // Death by a signal follows the shell's convention: signal 11 gives 139.
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return outcome;
}

std::string Quoted(const std::filesystem::path& path) {
    std::string word = "'";
    // A quote closes the word, adds an escaped quote and reopens it: a'b becomes 'a'\''b'.
    for (char c : path.string()) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace apptest
