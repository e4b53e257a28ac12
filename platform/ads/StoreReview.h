#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

enum class ReviewErrorCode { NoError, ServiceUnavailable, InvalidRequest, InvalidReviewInfo };

// What a review flow is launched with: the store's permission for one prompt.
struct ReviewInfo {
    std::uint64_t Token = 0;
    bool operator==(const ReviewInfo&) const = default;
};

// One asynchronous step of the review flow. It is done once the store answered; then it either succeeded
// (a request also carries its ReviewInfo) or reports an error. Its state changes only on the main thread.
class ReviewOperation {
  public:
    bool IsDone() const { return done_; }
    bool IsSuccessful() const { return done_ && error_ == ReviewErrorCode::NoError; }
    ReviewErrorCode Error() const { return error_; }
    // The review information of a successful request; none otherwise.
    const std::optional<ReviewInfo>& Result() const { return result_; }

    // Main thread only. The first completion counts; later ones are ignored.
    void Complete(ReviewErrorCode error, std::optional<ReviewInfo> result = std::nullopt);

  private:
    bool done_ = false;
    ReviewErrorCode error_ = ReviewErrorCode::NoError;
    std::optional<ReviewInfo> result_;
};

// The store's in-app review: first ask for a review flow, then launch it with the information the request
// gave. Whether the store then shows its prompt is the store's decision; the game learns nothing of it.
class StoreReview {
  public:
    virtual ~StoreReview() = default;
    virtual std::shared_ptr<ReviewOperation> RequestReviewFlow() = 0;
    virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) = 0;

    // The installed implementation, else the default (DefaultStoreReview).
    static StoreReview& Get();
    // nullptr brings the default back. Gone at a process-state reset.
    static void Install(std::shared_ptr<StoreReview> review);
};

// The stand-in: operations succeed at the start of the next frame unless scripted to fail or to wait.
// A launch with information this stand-in did not hand out fails with InvalidReviewInfo.
class DefaultStoreReview : public StoreReview {
  public:
    std::shared_ptr<ReviewOperation> RequestReviewFlow() override;
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override;

    // Later requests (launches) fail with the code; NoError makes them succeed again.
    void ScriptRequestError(ReviewErrorCode error) { requestError_ = error; }
    void ScriptLaunchError(ReviewErrorCode error) { launchError_ = error; }
    // Later operations stay open until CompletePending (true) or answer at the next frame again (false).
    void HoldOperations(bool hold) { hold_ = hold; }
    // Answers every held operation as scripted, in start order, at once. Main thread only.
    std::size_t CompletePending();

    std::size_t RequestCount() const { return requests_; }
    const std::vector<ReviewInfo>& Launches() const { return launches_; }

    // The process-wide default instance (the one Get hands out when nothing is installed).
    static DefaultStoreReview& Instance();

  private:
    void Finish(std::function<void()> answer);

    ReviewErrorCode requestError_ = ReviewErrorCode::NoError;
    ReviewErrorCode launchError_ = ReviewErrorCode::NoError;
    bool hold_ = false;
    std::size_t requests_ = 0;
    std::uint64_t nextToken_ = 1;
    std::vector<std::uint64_t> issued_;
    std::vector<ReviewInfo> launches_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace platform
