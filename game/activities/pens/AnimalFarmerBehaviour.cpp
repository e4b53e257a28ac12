/*
 * Keeps the list of pens a farmer stands in and switches its tool, arm IK, animation and feeding
 * subscription together as one state. ActivateTool starts by calling DeactivateTools, so a new
 * tool is always set up from the put-away state, and leaving the last pen runs the same teardown.
 * While the bucket is out, the animation relay's feeding event leads to
 * InstantiateFeedingParticles, which uses the burst chosen at activation. Awake has to run first,
 * as it caches the animation component the other methods use.
 */
#include "game/activities/pens/AnimalFarmerBehaviour.h"

#include <algorithm>
#include <stdexcept>

#include "engine/rendering/ParticleSystem.h"
#include "game/activities/pens/AnimalFarmBehaviour.h"
#include "game/world/avatar/AnimationBehaviour.h"
#include "game/world/avatar/AnimationEvents.h"
#include "game/world/avatar/Player.h"

namespace game {

void AnimalFarmerBehaviour::Awake() {
    _animationBehaviour = Object().GetComponent<game::AnimationBehaviour>();
    // Read once: a Player component added after Awake does not change IsPlayer.
    _isPlayer = Object().GetComponent<game::Player>() != nullptr;
    if (!_animationBehaviour) throw std::invalid_argument("AnimationBehaviour component needed!");
}

void AnimalFarmerBehaviour::OnDestroy() {
    // Goes to the relay that was really subscribed, because the public _animationEvents may have
    // been set to another one since.
    if (game::AnimationEvents* relay = subscribedRelay_.Get())
        relay->FeedingAnimTriggered().Unsubscribe(this, &AnimalFarmerBehaviour::OnFeedingAnimTriggered);
    subscribedRelay_ = nullptr;
}

bool AnimalFarmerBehaviour::IsInFarm(const AnimalFarmBehaviour* pen) const {
    return std::any_of(_animalFarms.begin(), _animalFarms.end(),
                       [pen](const engine::Ref<AnimalFarmBehaviour>& f) { return f.Get() == pen; });
}

std::vector<AnimalFarmBehaviour*> AnimalFarmerBehaviour::AnimalFarms() const {
    std::vector<AnimalFarmBehaviour*> pens;
    for (const engine::Ref<AnimalFarmBehaviour>& f : _animalFarms)
        if (f) pens.push_back(f.Get());
    return pens;
}

void AnimalFarmerBehaviour::FarmAreaEntered(AnimalFarmBehaviour* pen) {
    // A pen already listed is not added again, so one exit undoes any number of enters.
    if (pen && !IsInFarm(pen)) _animalFarms.emplace_back(pen);
}

void AnimalFarmerBehaviour::FarmAreaExit(AnimalFarmBehaviour* pen) {
    if (!IsInFarm(pen)) return;
    // References that no longer resolve go out with the pen. Otherwise a list of one dead pen and
    // pen A would not become empty when A is left, and the tool would stay out.
    std::erase_if(_animalFarms,
                  [pen](const engine::Ref<AnimalFarmBehaviour>& f) { return !f || f.Get() == pen; });
    if (_animalFarms.empty()) DeactivateTools();
}

void AnimalFarmerBehaviour::DeactivateTools() {
    for (engine::SceneObject* tool : {_stick.Get(), _foodBucket.Get(), _longSticRewarded.Get()})
        if (tool) tool->SetActive(false);
    if (engine::PolyIk* ik = _ik.Get()) {
        ik->rightHandIk = false;
        ik->leftHandIk = false;
        ik->SetEnabled(false);
    }
    if (game::AnimationEvents* relay = subscribedRelay_.Get())
        relay->FeedingAnimTriggered().Unsubscribe(this, &AnimalFarmerBehaviour::OnFeedingAnimTriggered);
    subscribedRelay_ = nullptr;
    _currentWorkingTypeOfTool = AnimalFarmWorkingType::None;
    // The animator is reset only when a tool was out, so a call with empty hands leaves the
    // running animation alone. The test has to come before currentTool_ is cleared.
    if (currentTool_)
        if (game::AnimationBehaviour* animations = _animationBehaviour.Get()) animations->ResetAnimator();
    currentTool_ = nullptr;
}

engine::SceneObject* AnimalFarmerBehaviour::ActivateTool(AnimalFarmWorkingType type, bool isRewarded) {
    DeactivateTools();
    game::AnimationBehaviour* animations = _animationBehaviour.Get();
    if (type == AnimalFarmWorkingType::Harvest) {
        // A rewarded harvest falls back to the ordinary stick when the scene sets no long one.
        currentTool_ = isRewarded && _longSticRewarded ? _longSticRewarded : _stick;
        if (engine::PolyIk* ik = _ik.Get()) {
            ik->rightHandIk = true;
            ik->SetEnabled(true);
        }
        if (animations) {
            animations->ResetTriggers();
            animations->TriggerPokingAnimation();
        }
        _currentWorkingTypeOfTool = AnimalFarmWorkingType::Harvest;
    } else if (type == AnimalFarmWorkingType::Feeding) {
        currentTool_ = _foodBucket;
        // Points into this component's own fields, and DeactivateTools leaves it set, so a later
        // direct burst still uses the last feeding choice.
        currentBurst_ = isRewarded ? &_rewardedFeedingParticles : &_feedingParticles;
        if (animations) {
            animations->ResetTriggers();
            animations->TriggerFeedingAnimation();
        }
        if (game::AnimationEvents* relay = _animationEvents.Get()) {
            relay->FeedingAnimTriggered().Subscribe(this, &AnimalFarmerBehaviour::OnFeedingAnimTriggered);
            subscribedRelay_ = relay;
        }
        _currentWorkingTypeOfTool = AnimalFarmWorkingType::Feeding;
    }
    // Any type other than Harvest and Feeding leaves currentTool_ null, so the old tool is put
    // away and null is returned.
    if (engine::SceneObject* tool = currentTool_.Get()) tool->SetActive(true);
    return currentTool_.Get();
}

void AnimalFarmerBehaviour::InstantiateFeedingParticles() {
    // Before the first feeding activation no burst is chosen, and the ordinary one stands in.
    const engine::Template* burst = currentBurst_ ? currentBurst_ : &_feedingParticles;
    if (!*burst) return;
    game::AnimationBehaviour* animations = _animationBehaviour.Get();
    engine::Transform* bone = animations ? animations->HalterBone.Get() : nullptr;
    const engine::Vector3 at = bone ? bone->Position() : GetTransform().Position();
    engine::SceneObject& copy = burst->Instantiate(at, GetTransform().Rotation());
    if (engine::ParticleSystem* particles = copy.GetComponent<engine::ParticleSystem>())
        particles->Play(true);
}

}  // namespace game
