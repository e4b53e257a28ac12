#pragma once

#include <memory>
#include <string>

#include "foundation/log/ZanLog.h"
#include "foundation/navigation/ContentManagerBase.h"
#include "foundation/navigation/PanelParams.h"
#include "foundation/navigation/PanelView.h"

namespace ZantraNavigation {

// Shows the full-screen panels, one at a time. A panel closes within Close(): the view closes and reports
// closed at once, so the manager is idle again when Close returns.
class PanelManager : public ContentManagerBase {
  public:
    // The active view when it is a panel view.
    PanelView* ActivePanelView() const;
    // The panel shown last, recorded when it reported closed.
    PanelView* PreviousPanelView() const { return previousPanelView_.Get(); }

    ContentBase* Open(const std::string& contentType);
    // Null, with nothing raised, while a panel is shown or for an unbound content type.
    virtual ContentBase* Open(std::shared_ptr<PanelParams> params);

    void ChangePanel(const std::string& contentType);
    // Nothing when that content type is shown; else closes the shown panel and opens the new one one
    // fixed-step length of real time after it reported closed (at once when none is shown).
    void ChangePanel(std::shared_ptr<PanelParams> params);

    // The bound view as a panel view (null for another kind of view); an unbound content type is an error.
    PanelView* GetPanelView(const std::string& contentType);

    void Close() override;
    void ContentClosed(bool isSuccess) override;

    const ZantraLog::ZanLog& Log() const { return log_; }

  private:
    engine::Ref<PanelView> previousPanelView_;
    ZantraLog::ZanLog log_{"PanelManager", ZantraLog::DebugLevels::Info};
};

}  // namespace ZantraNavigation
