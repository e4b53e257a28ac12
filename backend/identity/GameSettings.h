#pragma once

#include <string>

namespace ZantraGM {

// The backend controller's component settings, set in the boot scene; only the defaults live in code.
struct GameSettings {
    // The store id used on iOS.
    std::string AppStoreId;
    // Given to progress tracking.
    bool PersistentProgressEnabled = false;
    // Copied into the game settings record.
    bool LegacyMarketingEnabled = false;
    // Copied into the game settings record; also chooses how the start-up gate waits.
    bool RemotePlayerDataEnabled = false;
    // Start the handshake on the controller's first frame.
    bool InitializeAutomatically = true;
};

}  // namespace ZantraGM
