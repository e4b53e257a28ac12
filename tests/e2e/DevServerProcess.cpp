/*
 * Runs the development backend as a child process and reads what it leaves on disk. The
 * constructor spawns the program with its output sent to a file, then polls that file until the
 * address appears, the child exits or 20 seconds pass; it ends with a listening child or throws.
 * The destructor stops that child. OnlyDevice and Record look into the data directory directly,
 * without asking the server.
 */
#include "tests/e2e/DevServerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/app/AppProcess.h"

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kListening = "listening on ";
constexpr std::string_view kRecordExtension = ".device.json";

}  // namespace

DevServerProcess::DevServerProcess(const fs::path& dataDirectory, const std::optional<fs::path>& settingsFile)
    : data_(dataDirectory), output_(dataDirectory.string() + ".out") {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Its standard output goes to a file, read for the address; nothing the server writes later can block
    // on a pipe nobody reads.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<std::string> words{TONDERA_DEVSERVER, "--port", "0", "--data", data_.string()};
    if (settingsFile) words.insert(words.end(), {"--settings", settingsFile->string()});
    std::vector<char*> argv;
    // argv points into the strings of words, so words must stay unchanged from here until the
    // spawn.
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&pid_, TONDERA_DEVSERVER, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, hence strerror(spawned) and not errno.
    if (spawned != 0) {
        pid_ = -1;
        throw std::runtime_error(std::string("cannot start " TONDERA_DEVSERVER ": ") +
                                 std::strerror(spawned));
    }
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (url_.empty() && std::chrono::steady_clock::now() < limit) {
        const std::string text = Output();
        const auto at = text.find(kListening);
        // Waiting for the comma keeps a half-written address from being taken: "listening on U,
        // data in D" gives U.
        const auto end = at == std::string::npos ? at : text.find(',', at);
        if (end != std::string::npos) {
            url_ = text.substr(at + kListening.size(), end - at - kListening.size());
            break;
        }
        int status = 0;
        // With WNOHANG this gives 0 while the child runs and its pid once it has ended, which also
        // reaps it. A child ended by a signal is reported as code -1.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            throw std::runtime_error("tondera_devserver stopped at start (exit code " + std::to_string(code) +
                                     "): " + Output());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A constructor that throws gets no destructor call, so the child is killed and reaped here.
    if (url_.empty()) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        throw std::runtime_error("tondera_devserver did not say where it listens: " + Output());
    }
}

DevServerProcess::~DevServerProcess() {
    // kill with a pid of -1 would signal every process the user may signal, so without a child
    // nothing is sent.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
}

std::optional<std::string> DevServerProcess::OnlyDevice() const {
    std::optional<std::string> device;
    std::error_code ec;
    // The error_code overload gives an empty range for a missing directory instead of throwing.
    for (const auto& entry : fs::directory_iterator(data_, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(kRecordExtension)) device = name.substr(0, name.size() - kRecordExtension.size());
    }
    return device;
}

std::optional<nlohmann::json> DevServerProcess::Record(const std::string& deviceId) const {
    const std::string text = apptest::ReadText(data_ / (deviceId + std::string(kRecordExtension)));
    // With exceptions off, text that is not JSON, empty text included, comes back as discarded and
    // so as nullopt.
    auto record = nlohmann::json::parse(text, nullptr, false);
    if (record.is_discarded() || !record.is_object()) return std::nullopt;
    return record;
}

std::string DevServerProcess::Output() const {
    return apptest::ReadText(output_);
}

}  // namespace e2e
