/*
 * Plays the consent SDK from scripted values. Both steps note the request at once and do the rest
 * through Later, where the status changes before the callback runs, so the callback already sees
 * the new one.
 */
#include "platform/ads/ConsentManagement.h"

#include <utility>

#include "engine/core/Engine.h"
#include "platform/ServiceSlot.h"

namespace platform {
namespace {
using Slot = detail::ServiceSlot<ConsentManagement, DefaultConsentManagement>;
}  // namespace

ConsentManagement& ConsentManagement::Get() {
    return Slot::Get();
}
void ConsentManagement::Install(std::shared_ptr<ConsentManagement> consent) {
    Slot::Install(std::move(consent));
}

DefaultConsentManagement& DefaultConsentManagement::Instance() {
    return Slot::DefaultInstance();
}

DefaultConsentManagement::DefaultConsentManagement() : alive_(std::make_shared<bool>(true)) {}

void DefaultConsentManagement::Later(std::function<void(DefaultConsentManagement&)> work) {
    std::weak_ptr<bool> alive = alive_;
    // The weak reference drops the work if this object is destroyed before it runs.
    engine::Engine::Post([this, alive, work = std::move(work)] {
        if (alive.lock()) work(*this);
    });
}

void DefaultConsentManagement::Update(const ConsentRequestParameters& parameters, Callback onUpdated) {
    updates_.push_back(parameters);
    Later([onUpdated = std::move(onUpdated)](DefaultConsentManagement& self) {
        // Scripts are read when the work runs, not at the call. A failed update leaves the status
        // alone.
        if (!self.updateError_ && self.afterUpdate_) self.status_ = *self.afterUpdate_;
        // A copy, so a callback that scripts a new error does not change its own argument.
        const std::optional<ConsentFormError> error = self.updateError_;
        if (onUpdated) onUpdated(error);
    });
}

void DefaultConsentManagement::LoadAndShowConsentFormIfRequired(Callback onDismissed) {
    ++formRequests_;
    Later([onDismissed = std::move(onDismissed)](DefaultConsentManagement& self) {
        const std::optional<ConsentFormError> error = self.formError_;
        // With an error, or any status but Required, no form is counted, yet the callback still
        // comes.
        if (!error && self.status_ == ConsentInformationStatus::Required) {
            ++self.formsShown_;
            if (self.afterForm_) self.status_ = *self.afterForm_;
        }
        if (onDismissed) onDismissed(error);
    });
}

}  // namespace platform
