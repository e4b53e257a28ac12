#pragma once

namespace engine {
class Transform;
}

namespace game {
class Player;
}

namespace content {

// The avatar: a kinematic body with a capsule on the layer "Player", tagged "Player", carrying the avatar's
// root, drag movement, animation facade and mini-game dispatcher; its model (the first child) carries the
// animator with the avatar's controller, the clip-event relay, the body (blend shape 0 fat, 1 fit), the
// calorie-burn particle, the hand bones and rage mode's crown and burst; the avatar also carries rage mode
// with its close-up camera.
game::Player& BuildAvatar(int startGridId, engine::Transform* parent = nullptr);

}  // namespace content
