#pragma once

#include <functional>
#include <string>
#include <utility>

namespace ZantraNavigation {

// The parameters of one screen opening. The caller makes them and then shares them with the manager (its
// active parameters) and the view (its Params), so they travel as std::shared_ptr and compare by identity.
class ContentParams {
  public:
    using CloseAction = std::function<void(bool isSuccess)>;
    using OpenAction = std::function<void()>;

    ContentParams() = default;
    explicit ContentParams(std::string contentType) : contentType_(std::move(contentType)) {}
    ContentParams(const ContentParams&) = default;
    ContentParams& operator=(const ContentParams&) = default;
    virtual ~ContentParams() = default;

    const std::string& ContentType() const { return contentType_; }
    void SetContentType(std::string contentType) { contentType_ = std::move(contentType); }
    // Run when the screen has closed, with the view's result.
    const CloseAction& CloseCallback() const { return closeCallback_; }
    void SetCloseCallback(CloseAction callback) { closeCallback_ = std::move(callback); }
    // Run when the screen has finished opening.
    const OpenAction& OpenCallback() const { return openCallback_; }
    void SetOpenCallback(OpenAction callback) { openCallback_ = std::move(callback); }

  private:
    std::string contentType_;
    CloseAction closeCallback_;
    OpenAction openCallback_;
};

}  // namespace ZantraNavigation
