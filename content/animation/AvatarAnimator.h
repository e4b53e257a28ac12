#pragma once

#include <memory>

#include "engine/animation/AnimatorController.h"

namespace content {

// The avatar's animator controller: every parameter the avatar's animation facade sets, the poses of the
// activities and the clip events that pace them.
std::shared_ptr<const engine::AnimatorController> AvatarAnimatorController();

}  // namespace content
