#pragma once

namespace content {

// The scene that the application starts in.
inline constexpr const char* BootScene = "Boot";

// Registers the shipped scenes, templates and tables with the engine. Call after every process-state reset.
void RegisterContent();

}  // namespace content
