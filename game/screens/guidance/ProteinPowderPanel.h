#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "foundation/navigation/PanelView.h"
#include "game/screens/guidance/ProteinPowderPanelParams.h"

namespace game {

// The protein-powder break ("ProteinPowderPanel"): both of its buttons start the interstitial through the
// opening's start action, and the advert's end or failure closes the panel. An opening closes once: a
// result that comes after the panel has closed (a failure followed by a late end) changes nothing.
class ProteinPowderPanel : public ZantraNavigation::PanelView {
  public:
    using ZantraNavigation::PanelView::Open;

    // Scene references.
    engine::Button* TriggerButton() const { return _triggerButton.Get(); }
    void SetTriggerButton(engine::Button* button) { _triggerButton = engine::Ref<engine::Button>(button); }
    engine::Button* BeStrongerButton() const { return _beStrongerButton.Get(); }
    void SetBeStrongerButton(engine::Button* button) {
        _beStrongerButton = engine::Ref<engine::Button>(button);
    }

    const std::shared_ptr<ProteinPowderPanelParams>& PanelParams() const { return _panelParams; }

    void Open(std::shared_ptr<ZantraNavigation::PanelParams> params) override;
    void Close() override;

  private:
    void OnStartButtonClicked();
    void OnAdEnded(std::uint64_t opening, bool watched);
    void RemoveButtonListeners();

    engine::Ref<engine::Button> _triggerButton;
    engine::Ref<engine::Button> _beStrongerButton;
    std::shared_ptr<ProteinPowderPanelParams> _panelParams;

    // Counts the openings; an advert result belongs to the opening that started it.
    std::uint64_t opening_ = 0;
    bool open_ = false;
};

}  // namespace game
