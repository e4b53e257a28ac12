#pragma once

#include <filesystem>

namespace content {

// The scene that the application starts in.
inline constexpr const char* BootScene = "Boot";

// The game's package name, as the stores and the outside services know it.
inline constexpr const char* ApplicationIdentifier = "com.zantra.tondera";

// The version the game reports; the backend compares it with the lowest version it still serves.
inline constexpr const char* ApplicationVersion = "1.18";

// Gives the engine the game's identifier and version, and registers the shipped scenes, templates and tables;
// the main scene over the shipped map or over the map of `mapFile`. Call after every process-state reset.
// Throws content::MapDataError (content/world/MapDataError.h) when the map cannot make a world.
void RegisterContent();
void RegisterContent(const std::filesystem::path& mapFile);

}  // namespace content
