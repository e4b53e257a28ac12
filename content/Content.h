#pragma once

namespace content {

// The scene that the application starts in.
inline constexpr const char* BootScene = "Boot";

// The game's package name, as the stores and the outside services know it.
inline constexpr const char* ApplicationIdentifier = "com.zantra.tondera";

// Gives the engine the game's identifier and registers the shipped scenes, templates and tables. Call after
// every process-state reset.
void RegisterContent();

}  // namespace content
