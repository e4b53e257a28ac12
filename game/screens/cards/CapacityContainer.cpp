#include "game/screens/cards/CapacityContainer.h"

#include "engine/core/ProcessState.h"

namespace game {

engine::Event<>& CapacityContainer::OnCapacityContainerClosed() {
    static engine::ProcessLocal<engine::Event<>> event;
    return *event;
}

}  // namespace game
