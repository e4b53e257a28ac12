#pragma once

#include <string>
#include <vector>

namespace content {

// The level objects, "Levels/Level_" followed by a name, each with its sky; the in-game controller takes
// them in turn as the player level rises.
const std::vector<std::string>& LevelNames();
void RegisterLevels();

}  // namespace content
