/*
 * Narrows the engine's game clock to the float used for recorded times.
 */
#include "foundation/helpers/LastInputTimeHelper.h"

#include "engine/core/Time.h"

namespace Game::Scripts::Helpers {

float LastInputTimeHelper::CurrentTime() const {
    return static_cast<float>(engine::Time::GameTime());
}

}  // namespace Game::Scripts::Helpers
