#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "foundation/collections/SerializableDictionary.h"
#include "foundation/log/ZanLog.h"
#include "foundation/navigation/ListContainer.h"
#include "foundation/navigation/OverlayManagerViewInfo.h"
#include "foundation/navigation/OverlayParams.h"
#include "foundation/navigation/OverlayView.h"
#include "foundation/navigation/QueuedContentManager.h"

namespace ZantraNavigation {

// Overlay content type to the overlay content types that may not open while it is shown.
using OverlayBlackListDictionary =
    ZantraUtils::SerializableDictionary::SerializableDictionary<std::string, ListContainer>;

// Shows the overlays (screens above popups), one at a time: directly with Open, or through the shared wait
// list. An overlay is barred by the shown overlay; a barred front waits for this manager's next opening, and
// the open routine waits for the shown panel's own animations by waiting until no overlay is shown.
class OverlayManager : public QueuedContentManager<OverlayManagerViewInfo> {
  public:
    using ViewInfo = OverlayManagerViewInfo;

    OverlayManager() : QueuedContentManager("OverlayManager") {}

    // Raised when the open routine finds nothing waiting and no overlay shown.
    engine::Event<> AllOverlaysClosed;

    // Scene data.
    OverlayBlackListDictionary& OverlayBlackList() { return overlayBlackListDictionary_; }
    bool ShouldOpenOverlay() const { return OpenSwitch(); }
    void SetShouldOpenOverlay(bool shouldOpen) { SetOpenSwitch(shouldOpen); }

    OverlayView* ActiveOverlayView() const;
    // The overlay shown last, recorded when it reported closed.
    OverlayView* PreviousOverlayView() const { return previousOverlayView_.Get(); }

    // Null while an overlay is shown; else opens with the default parameters.
    ContentBase* Open(const std::string& contentType);
    // Opens at once, whatever is shown: a shown overlay stays on screen while the new one becomes the
    // active view. Null for an unbound content type.
    virtual ContentBase* Open(std::shared_ptr<ZantraNavigation::OverlayParams> params);

    void Register(const std::string& contentType, NavigationType navigationType = NavigationType::Stack);
    void Register(std::shared_ptr<ZantraNavigation::OverlayParams> params);

    // Raises Closing, then the shown view's close.
    void Close() override;
    void CloseButtonClicked();

    // A missing-key error for an unbound content type, an invalid-cast error for a view of another kind.
    OverlayView* GetOverlayView(const std::string& contentType);

    // Whether the shown overlay bars this one.
    bool IsBlacklisted(const std::shared_ptr<ZantraNavigation::OverlayParams>& params) const override;

    void OverlayOnOpened(const std::string& contentType);

    // Records the closed overlay as the previous one first.
    void ContentClosed(bool isSuccess) override;

    const ZantraLog::ZanLog& Log() const { return log_; }

  protected:
    // Overlays have no force-show: with the switch on, the front opens whatever bars it.
    bool OpensPastBlacklist(const ViewInfo& /*front*/) const override { return true; }
    // Waits for this manager's next opening.
    void RetryOnNextOpening() override;
    // Waits, checking once per frame, until no overlay is shown.
    std::optional<engine::Wait> WaitForPanelAnimations(IPanelAnimationsHandler& animations) override;
    void OpenEntry(const std::shared_ptr<ViewInfo>& entry) override { Open(entry->Params); }
    void RaiseAllClosed() override { AllOverlaysClosed.Raise(); }

  private:
    OverlayBlackListDictionary overlayBlackListDictionary_;
    engine::Ref<OverlayView> previousOverlayView_;
    ZantraLog::ZanLog log_{"ContentManagerBase", ZantraLog::DebugLevels::Info};
};

}  // namespace ZantraNavigation
