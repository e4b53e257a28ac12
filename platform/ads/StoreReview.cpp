/*
 * Hands out review operations while they are still open and completes them later through a
 * closure, which is either posted to the engine or kept until CompletePending. The outcome is
 * fixed when the operation starts, so a script changed afterwards affects only later operations.
 */
#include "platform/ads/StoreReview.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "platform/ServiceSlot.h"

namespace platform {
namespace {
using Slot = detail::ServiceSlot<StoreReview, DefaultStoreReview>;
}  // namespace

void ReviewOperation::Complete(ReviewErrorCode error, std::optional<ReviewInfo> result) {
    if (done_) return;
    done_ = true;
    error_ = error;
    // A result passed along with an error is dropped, so Result holds a value only after a
    // success.
    result_ = error == ReviewErrorCode::NoError ? std::move(result) : std::nullopt;
}

StoreReview& StoreReview::Get() {
    return Slot::Get();
}
void StoreReview::Install(std::shared_ptr<StoreReview> review) {
    Slot::Install(std::move(review));
}

DefaultStoreReview& DefaultStoreReview::Instance() {
    return Slot::DefaultInstance();
}

void DefaultStoreReview::Finish(std::function<void()> answer) {
    if (hold_) {
        pending_.push_back(std::move(answer));
    } else {
        engine::Engine::Post(std::move(answer));
    }
}

std::shared_ptr<ReviewOperation> DefaultStoreReview::RequestReviewFlow() {
    ++requests_;
    auto op = std::make_shared<ReviewOperation>();
    const ReviewErrorCode error = requestError_;
    std::optional<ReviewInfo> info;
    if (error == ReviewErrorCode::NoError) {
        info = ReviewInfo{nextToken_++};
        issued_.push_back(info->Token);
    }
    // The closure shares ownership of the operation, so completing it is valid even if the caller
    // has let go of its pointer.
    Finish([op, error, info] { op->Complete(error, info); });
    return op;
}

std::shared_ptr<ReviewOperation> DefaultStoreReview::LaunchReviewFlow(const ReviewInfo& info) {
    launches_.push_back(info);
    auto op = std::make_shared<ReviewOperation>();
    // A scripted error wins over the token check. Tokens are not used up: after requests issued 1
    // and 2, launching twice with 1 succeeds both times, while 3 gives InvalidReviewInfo.
    ReviewErrorCode error = launchError_;
    if (error == ReviewErrorCode::NoError &&
        std::find(issued_.begin(), issued_.end(), info.Token) == issued_.end())
        error = ReviewErrorCode::InvalidReviewInfo;
    Finish([op, error] { op->Complete(error); });
    return op;
}

std::size_t DefaultStoreReview::CompletePending() {
    auto pending = std::exchange(pending_, {});
    for (auto& answer : pending) answer();
    return pending.size();
}

}  // namespace platform
