/*
 * Carries a view through opening and closing: parameters are taken in first, then the object is
 * activated, and the finished states are reported separately through OnOpened and OnClosed, events
 * before callbacks.
 */
#include "foundation/navigation/ContentBase.h"

#include "engine/core/SceneObject.h"

namespace ZantraNavigation {

// With null parameters the callbacks and content type of the previous opening stay in force, while
// Params becomes null.
void ContentBase::TakeParams(std::shared_ptr<ContentParams> params) {
    if (params) {
        closeCallback_ = params->CloseCallback();
        openCallback_ = params->OpenCallback();
        contentType_ = params->ContentType();
    }
    params_ = std::move(params);
}

void ContentBase::Open(std::shared_ptr<ContentParams> params) {
    TakeParams(std::move(params));
    InternalActivateContent();
}

void ContentBase::UpdateContent(std::shared_ptr<ContentParams> params) {
    TakeParams(std::move(params));
}

void ContentBase::Initialize(std::shared_ptr<ContentParams> params) {
    TakeParams(std::move(params));
}

bool ContentBase::UpdateView(std::shared_ptr<ContentParams> params) {
    UpdateContent(std::move(params));
    return true;
}

void ContentBase::InternalActivateContent() {
    Object().SetActive(true);
    Opening.Raise();
}

void ContentBase::OnOpening() {
    Opening.Raise();
}

void ContentBase::Close() {
    Closing.Raise();
    Object().SetActive(false);
}

void ContentBase::OnOpened() {
    Opened.Raise();
    // A copy: the callback may open the view again and replace its own slot.
    if (auto callback = openCallback_) callback();
}

void ContentBase::OnClosed() {
    const bool result = isSuccess_;
    // ContentManagerBase drops its active view during this event, so the close callback already
    // finds the manager idle.
    Closed.Raise(result);
    if (auto callback = closeCallback_) callback(result);
}

}  // namespace ZantraNavigation
