/*
 * Keeps a panel's parameters and passes its opening and closing on to the virtual methods that
 * concrete panels override.
 */
#include "foundation/navigation/PanelView.h"

namespace ZantraNavigation {

void PanelView::Open(std::shared_ptr<PanelParams> params) {
    ContentBase::Open(std::shared_ptr<ContentParams>(std::move(params)));
}

void PanelView::OpenPanel(std::shared_ptr<PanelParams> params) {
    // Stored before Open runs, so an override of Open can already read Parameters().
    panelParams_ = params;
    Open(std::move(params));
}

void PanelView::ClosePanel() {
    Close();
    OnClosed();
}

std::shared_ptr<PanelParams> PanelView::GetParameters() const {
    return panelParams_ ? panelParams_->CreateShallowCopy() : nullptr;
}

}  // namespace ZantraNavigation
