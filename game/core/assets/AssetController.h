#pragma once

#include <cstdint>
#include <memory>

#include "engine/ui/Graphic.h"
#include "foundation/collections/SerializableDictionary.h"
#include "foundation/helpers/SingletonBehaviour.h"
#include "game/core/assets/InteractionKeys.h"
#include "game/core/assets/MiniGameTypeKey.h"

namespace game {

// Defined with the worker storage and the animals; declared here with their underlying type so that the
// icon tables do not need those parts.
enum class WorkerCollectTypes : int;
enum class AnimalType : int;
// The screens' art records (button, advert-button and overlay sprites); the tables only hold them.
class MiniGameStartUIBundle;
class InteractionUIBundle;

template <class K, class V>
using AssetTable = ZantraUtils::SerializableDictionary::SerializableDictionary<K, V>;

class WorkerTypeSprites : public AssetTable<WorkerCollectTypes, engine::SpriteRef> {};
class HarvestAnimalTypeSprites : public AssetTable<AnimalType, engine::SpriteRef> {};
class MiniGameStartUISprites
    : public AssetTable<MiniGameTypeKey, std::shared_ptr<const MiniGameStartUIBundle>> {};
class InteractionUISprites : public AssetTable<InteractionKeys, std::shared_ptr<const InteractionUIBundle>> {
};

// The scene's icon tables. Every lookup gives none for a key the table does not hold.
class AssetController : public ZantraUtils::SingletonBehaviour<AssetController> {
  public:
    engine::SpriteRef GetWorkerSprite(WorkerCollectTypes type) const;
    engine::SpriteRef GetAnimalHarvestButtonSprite(AnimalType type) const;
    std::shared_ptr<const MiniGameStartUIBundle> GetMiniGameStartUISprite(MiniGames type, int subType) const;
    std::shared_ptr<const InteractionUIBundle> GetInteractionUIBundle(InteractionKeys type) const;

    // What the scene sets.
    WorkerTypeSprites& WorkerCollectIcons() { return _workerCollectIcons; }
    HarvestAnimalTypeSprites& AnimalHarvestIcons() { return _animalHarvestIcons; }
    MiniGameStartUISprites& MiniGameStartUIIcons() { return _miniGameStartUIIcons; }
    InteractionUISprites& InteractionUIIcons() { return _interactionUIIcons; }

  protected:
    void OnAwake() override {}

  private:
    WorkerTypeSprites _workerCollectIcons;
    HarvestAnimalTypeSprites _animalHarvestIcons;
    MiniGameStartUISprites _miniGameStartUIIcons;
    InteractionUISprites _interactionUIIcons;
};

}  // namespace game
