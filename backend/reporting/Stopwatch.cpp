#include "backend/reporting/Stopwatch.h"

#include <limits>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace ZantraGM {

void Stopwatch::Start() {
    if (running_) return;
    startedAt_ = engine::Time::RealtimeSinceStartup();
    running_ = true;
}

void Stopwatch::Stop() {
    if (!running_) return;
    accumulated_ += engine::Time::RealtimeSinceStartup() - startedAt_;
    running_ = false;
}

void Stopwatch::Reset() {
    running_ = false;
    accumulated_ = 0.0;
}

void Stopwatch::Restart() {
    Reset();
    Start();
}

double Stopwatch::ElapsedSeconds() const {
    double elapsed = accumulated_;
    if (running_) elapsed += engine::Time::RealtimeSinceStartup() - startedAt_;
    // An engine reset moves the clock's origin; a stopwatch never reads less than nothing.
    return elapsed > 0.0 ? elapsed : 0.0;
}

int Stopwatch::RoundedSeconds(double seconds) {
    // Beyond the 32-bit range the answer is the limit anyway; keep the narrowing to float defined.
    if (seconds >= 2147483648.0) return std::numeric_limits<int>::max();
    if (seconds <= -2147483648.0) return std::numeric_limits<int>::min();
    return engine::Mathf::RoundToInt(static_cast<float>(seconds));
}

}  // namespace ZantraGM
