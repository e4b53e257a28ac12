/*
 * Holds the application-wide settings and requests in one AppState, which the static methods reach
 * through State(). Quit() only raises a flag that the frame loop can poll, and no method here
 * lowers it again. The string getters return references into that state, so a caller that needs
 * the old value after a later setter call must copy it.
 */
#include "engine/core/Application.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

namespace engine {
namespace {
struct AppState {
    bool quit = false;
    std::string dataPath = ".";
    std::string version = "1.0.0";
    std::string identifier;  // the game sets its own
    RuntimePlatform platform = RuntimePlatform::Android;
    std::string lastOpenedUrl;
};
AppState& State() {
    static ProcessLocal<AppState> state;
    return *state;
}
}  // namespace

void Application::Quit() {
    State().quit = true;
}
bool Application::IsQuitRequested() {
    return State().quit;
}
const std::string& Application::PersistentDataPath() {
    return State().dataPath;
}
void Application::SetPersistentDataPath(std::string path) {
    State().dataPath = std::move(path);
}
const std::string& Application::Version() {
    return State().version;
}
void Application::SetVersion(std::string version) {
    State().version = std::move(version);
}
const std::string& Application::Identifier() {
    return State().identifier;
}
void Application::SetIdentifier(std::string identifier) {
    State().identifier = std::move(identifier);
}
RuntimePlatform Application::Platform() {
    return State().platform;
}
void Application::SetPlatform(RuntimePlatform platform) {
    State().platform = platform;
}
void Application::OpenURL(std::string url) {
    // Logged first, because the move below leaves url without a dependable value.
    Log::Info("Opening " + url);
    State().lastOpenedUrl = std::move(url);
}
const std::string& Application::LastOpenedURL() {
    return State().lastOpenedUrl;
}

}  // namespace engine
