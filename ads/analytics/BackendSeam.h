#pragma once

#include <functional>

namespace ZantraGM {
class ZanGmConfig;
}

namespace ZantraAds {

// Where the attribution and analytics adapters reach the parts of the backend client that are not in the
// tree yet: the identity record held by the backend facade (ZanGm.Config), the reporting facade's
// attribution upload (ZanGm.Reporting) and the backend controller's readiness gate
// (ZanGmControllerBase.DoAfterInitialized).
//
// A seam: the backend client installs these when it starts; once it is in the tree, each call forwards to
// it directly. Installed links go at a process-state reset.
struct BackendSeam {
    // The identity record, or null while the backend controller has not made it.
    static ZantraGM::ZanGmConfig* Config();
    static void SetConfig(std::function<ZantraGM::ZanGmConfig*()> config);

    // Starts the backend's attribution upload; does nothing while no reporting facade is linked.
    static void UpdatePlayerAttribution();
    static void SetUpdatePlayerAttribution(std::function<void()> update);

    // Runs the action once the backend controller's gate is open. Until a controller is linked the gate is
    // the backend facade's own (ZanGm.DoAfterInitialized).
    static void ControllerDoAfterInitialized(std::function<void()> action);
    static void SetControllerDoAfterInitialized(std::function<void(std::function<void()>)> gate);
};

}  // namespace ZantraAds
