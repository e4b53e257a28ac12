#pragma once

#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "foundation/helpers/SingletonBehaviour.h"
#include "game/core/economy/UpgradeTypes.h"
#include "game/world/workers/WorkerBehaviour.h"

namespace game {

// Places the older fixed pair of shuttle workers (1 carries candies, 2 meat) for a player whose saved
// levels have them, and opens or refreshes one when its upgrade is reported.
class WorkerController : public ZantraUtils::SingletonBehaviour<WorkerController> {
  public:
    void Initialize();

    // Scene data.
    engine::Template Worker1Template;
    engine::Template Worker2Template;
    engine::Ref<engine::Transform> Worker1InitPos;
    engine::Ref<engine::Transform> Worker1TargetPos;
    engine::Ref<engine::Transform> Worker2InitPos;
    WorkerBehaviour::Path Worker2TargetsOne;
    WorkerBehaviour::Path Worker2TargetsTwo;

    WorkerBehaviour* Worker1() const { return _worker1.Get(); }
    WorkerBehaviour* Worker2() const { return _worker2.Get(); }

    void OnDisable() override;

  protected:
    void OnAwake() override {}

  private:
    void OnWorkerStorageUpgradeDone(UpgradeTypes type);
    void OnGridOpened(bool opened, bool whichWorker);
    // A copy of the template under this component's parent, at the given point or else at the worker's own
    // initial point.
    WorkerBehaviour* Place(const engine::Template& workerTemplate, engine::Transform* at);
    void SendWorker1();
    void SendWorker2();
    void Unsubscribe();

    engine::Ref<WorkerBehaviour> _worker1;
    engine::Ref<WorkerBehaviour> _worker2;
    bool _subscribed = false;
};

}  // namespace game
