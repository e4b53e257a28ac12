#pragma once

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Object.h"

namespace ZantraNavigation {

class PanelManager;
class PopupManager;
class OverlayManager;

// The navigation component of the UI scene. Its references to the three managers are scene data that the
// framework does not read (Nav finds the managers itself). With HandleBackKey on it binds the device's back
// key (escape) to Nav::HandleEscapeButton; the game leaves it off.
class YolNavigation : public engine::Behaviour {
  public:
    PanelManager* PanelManagerRef() const { return panelManager_.Get(); }
    void SetPanelManagerRef(PanelManager* manager);
    PopupManager* PopupManagerRef() const { return popupManager_.Get(); }
    void SetPopupManagerRef(PopupManager* manager);
    OverlayManager* OverlayManagerRef() const { return overlayManager_.Get(); }
    void SetOverlayManagerRef(OverlayManager* manager);

    bool HandleBackKey() const { return handleBackKey_; }
    void SetHandleBackKey(bool handle) { handleBackKey_ = handle; }

    void Update() override;

  private:
    engine::Ref<PanelManager> panelManager_;
    engine::Ref<PopupManager> popupManager_;
    engine::Ref<OverlayManager> overlayManager_;
    bool handleBackKey_ = false;
};

// How every caller reaches the three managers of the loaded UI scene. Each is found on first use and
// cached; a destroyed one (after a scene change) is looked up again. Null when the scene has none.
class Nav : public YolNavigation {
  public:
    static PanelManager* Panel();
    static PopupManager* Popup();
    static OverlayManager* Overlay();

    // One press of the back key: closes a shown popup that has a close button, then, in the same press, on
    // the main-menu panel quits when the previous press was less than a second ago (else remembers this
    // press), and on any other panel changes to the main-menu panel.
    static void HandleEscapeButton();

    // When the last back-key press on the main-menu panel was (UTC); the minimum date-time at first.
    static engine::DateTime LastQuitRequested();
};

}  // namespace ZantraNavigation
