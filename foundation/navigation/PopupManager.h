#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "foundation/collections/SerializableDictionary.h"
#include "foundation/log/ZanLog.h"
#include "foundation/navigation/ListContainer.h"
#include "foundation/navigation/PopupParams.h"
#include "foundation/navigation/PopupView.h"
#include "foundation/navigation/QueuedContentManager.h"
#include "foundation/navigation/ViewInfo.h"

namespace ZantraNavigation {

// Panel content type to the popup content types that may not open while that panel is shown.
using PanelBlackListDictionary =
    ZantraUtils::SerializableDictionary::SerializableDictionary<std::string, ListContainer>;

// Shows the popups, one at a time, through the shared wait list: a popup barred under the shown panel waits
// for the next panel opening, and the open routine waits for the shown panel's own animations by ending and
// running again once they have finished.
class PopupManager : public QueuedContentManager<ViewInfo> {
  public:
    PopupManager() : QueuedContentManager("PopupManager") {}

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
    bool ShouldOpenPopup() const { return OpenSwitch(); }
    void SetShouldOpenPopup(bool shouldOpen) { SetOpenSwitch(shouldOpen); }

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

    void EmptyQueue() { Queue().Clear(); }
    int CurrentOrder() const { return parentOrder_ + 5; }

    // Whether the shown panel bars the popup.
    bool IsBlacklisted(const std::shared_ptr<PopupParams>& params) const override;

    void PanelOnOpened(const std::string& contentType);
    void OnAllPanelAnimationsFinished(bool isSkipped);

    void Start() override;

    const ZantraLog::ZanLog& Log() const { return log_; }

  protected:
    // A force-show popup opens over the panel that bars it.
    bool OpensPastBlacklist(const ViewInfo& front) const override;
    // Waits for the next panel opening.
    void RetryOnNextOpening() override;
    // Ends the run; the panel's AllAnimationsFinished restarts it, skipping the wait.
    std::optional<engine::Wait> WaitForPanelAnimations(IPanelAnimationsHandler& animations) override;
    void OpenEntry(const std::shared_ptr<ViewInfo>& entry) override;
    void RaiseAllClosed() override { AllPopupsClosed.Raise(); }

  private:
    std::vector<std::string> popupsWithTransparentBackground_;
    std::vector<std::string> popupsWithNoRaycastingBackground_;
    PanelBlackListDictionary panelBlackListDictionary_;
    ZantraLog::ZanLog log_{"PopupManager", ZantraLog::DebugLevels::Info};
    int parentOrder_ = 0;
};

}  // namespace ZantraNavigation
