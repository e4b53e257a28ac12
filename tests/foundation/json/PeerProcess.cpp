/*
 * Exchanges one batch with a node child process through two files in a scratch folder: requests go
 * out one JSON text per line, the child reads them as its standard input, and its standard output
 * is collected and parsed after it exits. Using files instead of pipes means neither side can
 * block on a full pipe. Answers carry no key here and are paired with requests by position, so
 * their number must match.
 */
#include "tests/foundation/json/PeerProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#ifndef TONDERA_PEER_DIR
#error "TONDERA_PEER_DIR must name the folder of the reference peer"
#endif

namespace jsontest {

namespace {

namespace fs = std::filesystem;

// Owns a scratch folder for one peer run.
struct ScratchDir {
    ScratchDir() {
        // mkdtemp replaces the X characters in place, so it needs a writable string, and the final
        // name is known only afterwards.
        std::string pattern = (fs::temp_directory_path() / "tondera-peer-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a scratch folder for the peer");
        }
        Path = pattern;
    }
    ~ScratchDir() {
        // With an error_code, remove_all reports file errors without throwing; an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        fs::remove_all(Path, ignored);
    }
    fs::path Path;
};

}  // namespace

std::vector<foundation::json::Json> RunPeer(const std::vector<foundation::json::Json>& requests) {
    const fs::path peerDir = TONDERA_PEER_DIR;
    const fs::path script = peerDir / "delta-peer.mjs";
    if (!fs::exists(peerDir / "node_modules" / "jsondiffpatch") ||
        !fs::exists(peerDir / "node_modules" / "diff-match-patch")) {
        throw std::runtime_error("the reference peer is not installed in " + peerDir.string() +
                                 " (run scripts/setup)");
    }
    ScratchDir scratch;
    const fs::path input = scratch.Path / "requests.jsonl";
    const fs::path output = scratch.Path / "answers.jsonl";
    {
        // The inner block closes and flushes the file before the child opens it.
        std::ofstream out(input);
        for (const auto& request : requests) {
            // dump() without indentation escapes line breaks inside strings, so a request never
            // spans two lines.
            out << request.dump() << '\n';
        }
    }

    const pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error("cannot start the peer");
    }
    if (pid == 0) {
        const int in = open(input.c_str(), O_RDONLY);
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || dup2(in, STDIN_FILENO) < 0 || dup2(out, STDOUT_FILENO) < 0) {
            // _exit skips destructors and the parent's buffered output; unwinding here would
            // delete the scratch folder and carry on running tests in the child.
            _exit(126);
        }
        execlp("node", "node", script.c_str(), static_cast<char*>(nullptr));
        // Reached only when execlp fails, since on success it does not return.
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        // A signal can interrupt the wait while the child is still running, so only other errors
        // give up.
        if (errno != EINTR) {
            throw std::runtime_error("lost the peer process");
        }
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("the peer failed (exit status " + std::to_string(WEXITSTATUS(status)) +
                                 "; 127 means node was not found)");
    }

    std::vector<foundation::json::Json> answers;
    std::ifstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) {
            continue;
        }
        try {
            answers.push_back(foundation::json::Json::parse(line));
        } catch (const std::exception& e) {
            // Counts from 1, and the quoted line is cut to 300 characters.
            throw std::runtime_error("the peer's answer " + std::to_string(answers.size() + 1) +
                                     " is not JSON (" + e.what() + "): " + line.substr(0, 300));
        }
    }
    if (answers.size() != requests.size()) {
        throw std::runtime_error("the peer answered " + std::to_string(answers.size()) + " of " +
                                 std::to_string(requests.size()) + " requests");
    }
    return answers;
}

}  // namespace jsontest
