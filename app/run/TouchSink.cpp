/*
 * Forwards each touch and, when recording, keeps a copy.
 */
#include "app/run/TouchSink.h"

namespace app {

void TouchSink::Play(const TouchEvent& event) {
    feeder_.Play(event);
    if (record_) played_.push_back(event);
}

}  // namespace app
