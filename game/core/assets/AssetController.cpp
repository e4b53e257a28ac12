/*
 * Answers icon lookups from the scene's tables; the getters share one Find helper and differ only
 * in table and key.
 */
#include "game/core/assets/AssetController.h"

namespace game {

namespace {
template <class Table, class Key>
typename Table::Map::value_type::second_type Find(const Table& table, const Key& key) {
    // The result of TryGetValue is ignored, so a missing key relies on the default-constructed
    // value being empty. A table of plain numbers would need an explicit initial value here.
    typename Table::Map::value_type::second_type value;
    table.TryGetValue(key, value);
    return value;
}
}  // namespace

engine::SpriteRef AssetController::GetWorkerSprite(WorkerCollectTypes type) const {
    return Find(_workerCollectIcons, type);
}

engine::SpriteRef AssetController::GetAnimalHarvestButtonSprite(AnimalType type) const {
    return Find(_animalHarvestIcons, type);
}

std::shared_ptr<const MiniGameStartUIBundle> AssetController::GetMiniGameStartUISprite(MiniGames type,
                                                                                       int subType) const {
    // Activity kind and subtype are looked up together as one key.
    return Find(_miniGameStartUIIcons, MiniGameTypeKey(type, subType));
}

std::shared_ptr<const InteractionUIBundle> AssetController::GetInteractionUIBundle(
    InteractionKeys type) const {
    return Find(_interactionUIIcons, type);
}

}  // namespace game
