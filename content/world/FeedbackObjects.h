#pragma once

namespace content {

struct World;

// The world's feedback pieces: the badges over the avatar for its energy and coin gains, the gesture
// reminder beside the avatar's farm and pen work (the loop without a text, as that work is walking), and
// the confetti launcher under the confetti camera, which plays only while that camera shows.
void BuildFeedbackObjects(World& world);

}  // namespace content
