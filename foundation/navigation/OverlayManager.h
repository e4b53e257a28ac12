#pragma once

#include <any>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "foundation/collections/SerializableDictionary.h"
#include "foundation/log/ZanLog.h"
#include "foundation/navigation/ContentManagerBase.h"
#include "foundation/navigation/ListContainer.h"
#include "foundation/navigation/OverlayParams.h"
#include "foundation/navigation/OverlayView.h"
#include "foundation/navigation/StackQueue.h"

namespace ZantraNavigation {

class IPanelAnimationsHandler;

// Overlay content type to the overlay content types that may not open while it is shown.
using OverlayBlackListDictionary =
    ZantraUtils::SerializableDictionary::SerializableDictionary<std::string, ListContainer>;

// Shows the overlays (screens above popups), one at a time: directly with Open, or through a wait list
// that works as the popup manager's does.
class OverlayManager : public ContentManagerBase {
  public:
    // An entry of the overlay wait list.
    class ViewInfo {
      public:
        std::shared_ptr<ZantraNavigation::OverlayParams> Params;

        static std::shared_ptr<ViewInfo> CreateOpenInfo(
            std::shared_ptr<ZantraNavigation::OverlayParams> params);
        // With the parameters the overlay's view was last opened with (null when it has none); the
        // arguments are not kept.
        static std::shared_ptr<ViewInfo> CreateRestoreInfo(const std::string& contentType,
                                                           std::any restoreArgs);
    };

    // Raised when the open routine finds nothing waiting and no overlay shown.
    engine::Event<> AllOverlaysClosed;

    // Scene data.
    ListContainer& NoDuplicateList() { return noDuplicateList_; }
    OverlayBlackListDictionary& OverlayBlackList() { return overlayBlackListDictionary_; }
    bool ShouldOpenOverlay() const { return shouldOpenOverlay_; }
    void SetShouldOpenOverlay(bool shouldOpen) { shouldOpenOverlay_ = shouldOpen; }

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

    bool ExistsInQueue(const std::string& contentType) const;
    bool IsQueueStackEmpty() const { return waitStackQueue_.Count() == 0; }

    // Whether the shown overlay bars this one.
    bool IsBlacklisted(const std::shared_ptr<ZantraNavigation::OverlayParams>& params) const;
    bool ShouldOpen(bool shouldRegisterForPanelOpen = false);
    engine::Routine OpenFromQueue(bool skipAnimations = false);

    void OverlayOnOpened(const std::string& contentType);

    void OnDestroy() override;
    void ContentClosed(bool isSuccess) override;

    const ZantraLog::ZanLog& Log() const { return log_; }

  private:
    engine::Routine OpenFromQueue(engine::Ref<OverlayManager> self, bool skipAnimations);
    void RestartOpenRoutine(bool skipAnimations = false);
    void StopOpenRoutine();
    void OpenNextWaiting(bool skipAnimations);
    IPanelAnimationsHandler* ShownPanelAnimations() const;

    ListContainer noDuplicateList_;
    OverlayBlackListDictionary overlayBlackListDictionary_;
    StackQueue<std::shared_ptr<ViewInfo>> waitStackQueue_;
    std::string openFromQueueKey_;
    bool shouldOpenOverlay_ = true;
    engine::Ref<OverlayView> previousOverlayView_;
    ZantraLog::ZanLog log_{"ContentManagerBase", ZantraLog::DebugLevels::Info};
};

}  // namespace ZantraNavigation
