#pragma once

namespace content {

// The scene the game starts in: the backend controller (offline-capable: remote player data off), the
// advert facade with its engine, the analytics hub, the attribution adapter, the advert screens and the
// scene controller that loads the main scene once the backend's gate opens.
void BuildBootScene();
void RegisterBootScene();

// The advert service's settings asset, "ZantraAdSettings": this game's ad units on Android and iOS.
void RegisterAdSettings();

}  // namespace content
