#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

// A named event at a normalised time of its clip (0 is the start, 1 the end). The animator hands it to
// every component of its object that registered a handler under FunctionName.
struct AnimationClipEvent {
    float Time = 0.0f;
    std::string FunctionName;
    std::string StringParameter;
    float FloatParameter = 0.0f;
    int IntParameter = 0;
};

// The root's displacement from the clip's start, in the object's own axes, at a normalised time.
struct RootMotionKey {
    float Time = 0.0f;
    Vector3 Displacement;
};

// What a state plays: its length in seconds at speed 1, whether it loops, its events and its root-motion
// curve (both in time order once the controller is built).
struct AnimationClip {
    std::string Name;
    float Length = 1.0f;
    bool Loop = false;
    std::vector<AnimationClipEvent> Events;
    std::vector<RootMotionKey> RootMotion;

    // The curve at a normalised time in [0, 1], linear between keys and held beyond the end keys; zero
    // without keys.
    Vector3 RootDisplacementAt(float normalizedTime) const;
};

}  // namespace engine
