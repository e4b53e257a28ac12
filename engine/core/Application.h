#pragma once

#include <string>

namespace engine {

// The operating system the game is built for. The desktop build stands in for an Android device, so that is
// the default; tests switch it to see the other paths.
enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer };

class Application {
  public:
    // Asks the frame loop to stop after this frame; the loop then delivers the quit callbacks.
    static void Quit();
    static bool IsQuitRequested();

    // Where the application keeps its files (the preference store among them).
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string path);

    static const std::string& Version();
    static void SetVersion(std::string version);
    // The game's package name; empty until the game sets it.
    static const std::string& Identifier();
    static void SetIdentifier(std::string identifier);

    static RuntimePlatform Platform();
    static void SetPlatform(RuntimePlatform platform);

    // Hands the address to the platform's browser. The headless build has none: the address is logged
    // and kept, so that tests and the debug console can read what the game asked to open.
    static void OpenURL(std::string url);
    // The last address handed to OpenURL; empty when none.
    static const std::string& LastOpenedURL();
};

}  // namespace engine
