#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "foundation/navigation/ContentParams.h"

namespace ZantraNavigation {

// Base of every screen view. A view is a scene object bound to a content type in its manager's table; the
// manager activates it, hands it the parameters and listens for its Opened and Closed reports. A view
// reports that it has opened only through OnOpened and that it has closed only through OnClosed; Open and
// Close themselves report neither.
//
// The kinds of view add Open overloads for their own parameter types. Parameters travel as shared_ptr, so
// a call with a type derived from both overloads' types picks neither by itself: cast it to the one meant.
class ContentBase : public engine::Behaviour {
  public:
    // The content type shown now: set in the scene, then taken from the parameters of every opening.
    const std::string& ContentType() const { return contentType_; }
    void SetContentType(std::string contentType) { contentType_ = std::move(contentType); }
    const ContentParams::CloseAction& CloseCallback() const { return closeCallback_; }
    void SetCloseCallback(ContentParams::CloseAction callback) { closeCallback_ = std::move(callback); }
    const ContentParams::OpenAction& OpenCallback() const { return openCallback_; }
    void SetOpenCallback(ContentParams::OpenAction callback) { openCallback_ = std::move(callback); }
    const std::shared_ptr<ContentParams>& Params() const { return params_; }
    void SetParams(std::shared_ptr<ContentParams> params) { params_ = std::move(params); }
    // The result the view reports when it closes; views set it before they close.
    bool IsSuccess() const { return isSuccess_; }
    void SetIsSuccess(bool isSuccess) { isSuccess_ = isSuccess; }

    engine::Event<> Opened;
    engine::Event<bool> Closed;
    engine::Event<> Opening;
    engine::Event<> Closing;

    // Takes the parameters, then activates the view.
    virtual void Open(std::shared_ptr<ContentParams> params);
    // Takes the parameters without activating.
    virtual void UpdateContent(std::shared_ptr<ContentParams> params);
    // Raises Closing, then deactivates the view.
    virtual void Close();
    // Raises Opened, then runs the open callback.
    virtual void OnOpened();
    // Raises Closed with the result, then runs the close callback with it.
    virtual void OnClosed();

    // Takes the parameters without activating (not a slot for subclasses).
    void Initialize(std::shared_ptr<ContentParams> params);
    // The virtual UpdateContent; always true.
    bool UpdateView(std::shared_ptr<ContentParams> params);
    // Activates the view's object and raises Opening.
    void InternalActivateContent();
    void OnOpening();

  protected:
    ContentBase() = default;

  private:
    void TakeParams(std::shared_ptr<ContentParams> params);

    std::string contentType_;
    ContentParams::CloseAction closeCallback_;
    ContentParams::OpenAction openCallback_;
    std::shared_ptr<ContentParams> params_;
    bool isSuccess_ = false;
};

}  // namespace ZantraNavigation
