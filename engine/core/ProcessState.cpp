#include "engine/core/ProcessState.h"

#include <vector>

namespace engine {
namespace {
std::vector<ProcessState::ResetFn>& Resets() {
    static std::vector<ProcessState::ResetFn> resets;
    return resets;
}
}  // namespace

bool ProcessState::RegisterReset(ResetFn reset) {
    Resets().push_back(std::move(reset));
    return true;
}

void ProcessState::ResetAll() {
    // A reset may register another (first use of a static during a reset): iterate by index.
    auto& resets = Resets();
    for (std::size_t i = resets.size(); i-- > 0;) {
        auto fn = resets[i];
        fn();
    }
}

}  // namespace engine
