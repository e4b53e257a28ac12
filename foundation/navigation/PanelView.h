#pragma once

#include <functional>
#include <memory>

#include "foundation/log/ZanLog.h"
#include "foundation/navigation/ContentBase.h"
#include "foundation/navigation/PanelParams.h"

namespace ZantraNavigation {

// Base of every panel view. The game's panels override Open(PanelParams) (calling this one first) and
// Close (calling the base Close and then OnClosed).
class PanelView : public ContentBase {
  public:
    using ContentBase::Open;

    // The base open with these parameters.
    virtual void Open(std::shared_ptr<PanelParams> params);

    // Stores the parameters, then the virtual Open(PanelParams).
    void OpenPanel(std::shared_ptr<PanelParams> params);
    // The virtual Close, then OnClosed.
    void ClosePanel();

    // The stored parameters themselves.
    const std::shared_ptr<PanelParams>& Parameters() const { return panelParams_; }
    // A fresh shallow copy of them (null when the panel was never opened).
    std::shared_ptr<PanelParams> GetParameters() const;

    const ZantraLog::ZanLog& Log() const { return log_; }

  protected:
    PanelView() = default;

    // Transitions the framework neither sets nor runs; for the panels' own use.
    std::function<void()> openingTransition_;
    std::function<void()> closingTransition_;

  private:
    friend class PanelManager;

    std::shared_ptr<PanelParams> panelParams_;
    ZantraLog::ZanLog log_{"PanelView", ZantraLog::DebugLevels::Info};
};

}  // namespace ZantraNavigation
