// tondera_devserver: the game's backend on 127.0.0.1, for trying `tondera run --backend` by hand.
#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>

#include "content/boot/BackendSettings.h"
#include "tests/support/backend/DevBackend.h"

namespace {

// Written by the signal handler and polled by main's loop, which is how Ctrl+C or SIGTERM leads to
// an orderly exit.
std::atomic<bool> stopping{false};

void Stop(int) {
    stopping = true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{
        "The game's backend on 127.0.0.1: handshakes, session reports and player data kept per device"};
    testsupport::backend::DevBackend::Settings settings;
    // These defaults go in before the options are bound to the same fields, so leaving out
    // --game-id or --key keeps the content's own values.
    settings.GameId = content::Backend().GameId;
    settings.SecretKey = content::Backend().SecretKey;
    std::string data;
    std::string remoteSettings;
    cli.add_option("--port", settings.Port, "Port to listen on, 127.0.0.1 only (0: a free one)")
        ->check(CLI::Range(0, 65535));
    cli.add_option("--data", data, "Directory that keeps each device's player data")->required();
    cli.add_option("--game-id", settings.GameId, "The game id the client must send");
    cli.add_option("--key", settings.SecretKey, "The key the client's handshake must carry");
    CLI::Option* settingsFile = cli.add_option(
        "--settings", remoteSettings,
        "JSON file of the remote settings every handshake hands out, an object of setting names "
        "to values (default: none)");
    // Returns from main on a bad command line or --help; data has its value only after this, hence
    // the copy below it.
    CLI11_PARSE(cli, argc, argv);
    settings.DataDirectory = data;

    try {
        if (*settingsFile)
            settings.RemoteSettings = testsupport::backend::DevBackend::ReadRemoteSettings(remoteSettings);
        testsupport::backend::DevBackend backend(settings);
        std::signal(SIGINT, Stop);
        std::signal(SIGTERM, Stop);
        // DevServerProcess cuts the address out between "listening on " and the next comma, so the
        // end-to-end tests depend on this wording.
        std::printf("tondera_devserver: listening on %s, data in %s\n", backend.BaseUrl().c_str(),
                    data.c_str());
        if (*settingsFile)
            std::printf("tondera_devserver: remote settings %s\n", settings.RemoteSettings.dump().c_str());
        std::printf("tondera_devserver: try  tondera run --backend %s\n", backend.BaseUrl().c_str());
        // Output sent to a file is fully buffered, so without the flush a reader waiting for the
        // address could see nothing while the loop sleeps.
        std::fflush(stdout);
        while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tondera_devserver: %s\n", e.what());
        return 2;
    }
    return 0;
}
