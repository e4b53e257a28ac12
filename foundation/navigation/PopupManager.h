#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "foundation/collections/SerializableDictionary.h"
#include "foundation/log/ZanLog.h"
#include "foundation/navigation/ContentManagerBase.h"
#include "foundation/navigation/ListContainer.h"
#include "foundation/navigation/PopupParams.h"
#include "foundation/navigation/PopupView.h"
#include "foundation/navigation/StackQueue.h"
#include "foundation/navigation/ViewInfo.h"

namespace ZantraNavigation {

class IPanelAnimationsHandler;

// Panel content type to the popup content types that may not open while that panel is shown.
using PanelBlackListDictionary =
    ZantraUtils::SerializableDictionary::SerializableDictionary<std::string, ListContainer>;

// Shows the popups, one at a time. Every request goes into the wait list; a routine opens the front entry
// whenever no popup is shown, ShouldOpenPopup is on and the shown panel does not bar it. The routine runs
// after every registration or restore (first stepped one frame later), one fixed-step length of real time
// after every close, after the next panel opening when a barred popup waits at the front, and after the
// shown panel's animations when it waited for them.
class PopupManager : public ContentManagerBase {
  public:
    // Raised when a popup is registered or restored.
    engine::Event<> IncomingPopupScreen;
    // Raised when the open routine finds nothing waiting and no popup shown.
    engine::Event<> AllPopupsClosed;

    // Scene data.
    const std::vector<std::string>& PopupsWithTransparentBackground() const {
        return popupsWithTransparentBackground_;
    }
    void SetPopupsWithTransparentBackground(std::vector<std::string> types) {
        popupsWithTransparentBackground_ = std::move(types);
    }
    const std::vector<std::string>& PopupsWithNoRaycastingBackground() const {
        return popupsWithNoRaycastingBackground_;
    }
    void SetPopupsWithNoRaycastingBackground(std::vector<std::string> types) {
        popupsWithNoRaycastingBackground_ = std::move(types);
    }
    PanelBlackListDictionary& PanelBlackList() { return panelBlackListDictionary_; }
    ListContainer& NoDuplicateList() { return noDuplicateList_; }
    bool ShouldOpenPopup() const { return shouldOpenPopup_; }
    void SetShouldOpenPopup(bool shouldOpen) { shouldOpenPopup_ = shouldOpen; }

    PopupView* ActivePopupView() const;

    void Register(const std::string& contentType, NavigationType navigationType = NavigationType::Stack);
    // Puts the popup into the wait list and restarts the open routine. A popup that cannot open now goes to
    // the front (its parameters turn to Stack); a no-duplicate content type already shown or waiting is
    // dropped.
    void Register(std::shared_ptr<PopupParams> params);
    // Puts a restore entry at the front; false when the popup's view has no popup parameters of an earlier
    // opening.
    bool Restore(const std::string& contentType, std::any restoreArgs = {});

    PopupView* Open(const std::string& contentType, NavigationType navigationType = NavigationType::Stack);
    // Opens at once, past the wait list and whatever is shown; null when that fails.
    PopupView* Open(std::shared_ptr<PopupParams> params);
    PopupView* Restore(const std::shared_ptr<ViewInfo>& info);

    // Raises Closing, then the shown view's animated close.
    void Close() override;
    void Close(const std::string& contentType);
    // The same, without animation.
    void CloseNow();
    void CloseNow(const std::string& contentType);
    void CloseButtonClicked();

    // A missing-key error for an unbound content type, an invalid-cast error for a view of another kind.
    PopupView* GetPopupView(const std::string& contentType);

    void EmptyQueue() { waitStackQueue_.Clear(); }
    bool ExistsInQueue(const std::string& contentType) const;
    bool IsQueueStackEmpty() const { return waitStackQueue_.Count() == 0; }
    const StackQueue<std::shared_ptr<ViewInfo>>& WaitList() const { return waitStackQueue_; }
    int CurrentOrder() const { return parentOrder_ + 5; }

    // Whether the shown panel bars the popup.
    bool IsBlacklisted(const std::shared_ptr<PopupParams>& params) const;
    // May the front of the wait list open now? The open routine asks with true, which, when a barred popup
    // holds the front, waits for the next panel opening and stops the routine.
    bool ShouldOpen(bool shouldRegisterForPanelOpen = false);
    engine::Routine OpenFromQueue(bool skipAnimations = false);

    void PanelOnOpened(const std::string& contentType);
    void OnAllPanelAnimationsFinished(bool isSkipped);

    void Start() override;
    void OnDestroy() override;
    void ContentClosed(bool isSuccess) override;

    const ZantraLog::ZanLog& Log() const { return log_; }

  private:
    engine::Routine OpenFromQueue(engine::Ref<PopupManager> self, bool skipAnimations);
    void RestartOpenRoutine(bool skipAnimations = false);
    void StopOpenRoutine();
    // Opens the front entry, or raises AllPopupsClosed when nothing waits.
    void OpenNextWaiting(bool skipAnimations);
    IPanelAnimationsHandler* ShownPanelAnimations() const;

    std::vector<std::string> popupsWithTransparentBackground_;
    std::vector<std::string> popupsWithNoRaycastingBackground_;
    PanelBlackListDictionary panelBlackListDictionary_;
    ListContainer noDuplicateList_;
    StackQueue<std::shared_ptr<ViewInfo>> waitStackQueue_;
    std::string openFromQueueKey_;
    ZantraLog::ZanLog log_{"PopupManager", ZantraLog::DebugLevels::Info};
    int parentOrder_ = 0;
    bool shouldOpenPopup_ = true;
};

}  // namespace ZantraNavigation
