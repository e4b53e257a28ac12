/*
 * Hides the map overlay until the game is ready, opens and closes its window, builds the region
 * cards and scrolls the strip to the avatar's region. Opening and closing both run through Enable,
 * which sets _enabled, switches the window and only then asks for the scroll. The scroll needs
 * cards from Initialize and a player reference from Start; lacking either, it leaves the strip
 * where it is. Finding the region also moves the marker on its card, because the region's record
 * announces the new position to its listeners.
 */
#include "game/activities/map/MapElement.h"

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/activities/map/MapRegion.h"
#include "game/activities/map/MapRegionData.h"
#include "game/activities/map/RegionMapContainer.h"
#include "game/core/config/GameConfig.h"
#include "game/core/flow/GameController.h"
#include "game/screens/guidance/TutorialController.h"
#include "game/world/avatar/Player.h"

namespace game {

namespace {
constexpr float kPulseScale = 1.2f;
constexpr float kPulseDuration = 1.0f;
// How far above the avatar a region's box may hang.
constexpr float kRayLength = 100.0f;

bool MapSwitchedOn() {
    return GameConfig::Instance().MapEnabled.Value();
}
}  // namespace

// The overlay goes dark at once and comes back only after the game has initialised and one more
// fixed update has passed. The switch is read inside the last callback, so its value at that
// moment decides. The callbacks hold a Ref, not a bare pointer, as the element may be destroyed
// while they wait.
void MapElement::Awake() {
    Object().SetActive(false);
    engine::Ref<MapElement> self(this);
    if (GameController* game = GameController::Instance())
        game->DoAfterInitialized([self] {
            ZantraCoroutine::CoroutineController::DoAfterFixedUpdate([self] {
                if (MapElement* map = self.Get(); map && MapSwitchedOn()) map->Object().SetActive(true);
            });
        });
    if (engine::Prefs::GetInt(MapClickedKey, 0) == 0) RedMark(true);
}

void MapElement::Start() {
    if (engine::Button* button = _mapButton.Get())
        button->OnClick().AddListener(this, &MapElement::OnClickMapButton);
    if (engine::Button* button = _closeButton.Get())
        button->OnClick().AddListener(this, &MapElement::OnClickCloseButton);
    if (GameController* game = GameController::Instance()) _player = game->Player();
    _targetLayer = engine::Layers::GetMask({"MapRegion"});
    // A map opened before its first frame (the debug shortcut) stays open.
    if (engine::SceneObject* window = _mapTarget.Get()) window->SetActive(_enabled);
}

void MapElement::OnDestroy() {
    if (engine::Button* button = _mapButton.Get()) {
        button->OnClick().RemoveListener(this, &MapElement::OnClickMapButton);
        // The pulse loops without end, so it has to be ended together with its owner.
        engine::Tweens::Kill(button->GetTransform());
    }
    if (engine::Button* button = _closeButton.Get())
        button->OnClick().RemoveListener(this, &MapElement::OnClickCloseButton);
}

void MapElement::RedMark(bool shown) {
    if (engine::Image* mark = _redMark.Get()) mark->Object().SetActive(shown);
    engine::Button* button = _mapButton.Get();
    if (!button) return;
    engine::Transform& t = button->GetTransform();
    // Killing first keeps a second pulse from stacking on a running one. It can stop the button at
    // an in-between size, which is why hiding the mark sets the scale back to 1. From a scale of 1
    // the pulse runs to 1.2 in one second and back in the next.
    engine::Tweens::Kill(t);
    if (shown) {
        engine::Tweens::Scale(t, t.LocalScale() * kPulseScale, kPulseDuration)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Yoyo);
    } else {
        t.SetLocalScale({1.0f, 1.0f, 1.0f});
    }
}

void MapElement::OnClickMapButton() {
    engine::Prefs::SetInt(MapClickedKey, 1);
    RedMark(false);
    Enable(true);
}

void MapElement::Enable(bool enable) {
    // With the switch off, neither opening nor closing has an effect, and the tutorial is left
    // alone.
    if (!MapSwitchedOn()) return;
    Object().SetActive(true);
    // Must be set before the scroll below, which returns early while the map is closed.
    _enabled = enable;
    if (engine::SceneObject* window = _mapTarget.Get()) window->SetActive(enable);
    UpdateScrollViewPosition();
    TutorialController* tutorials = TutorialController::Instance();
    if (enable) {
        if (tutorials) tutorials->PauseActiveTutorial();
        GetTransform().SetAsLastSibling();
    } else if (tutorials) {
        tutorials->ResumeActiveTutorial();
    }
}

void MapElement::Initialize(const std::vector<std::shared_ptr<MapRegionData>>& mapRegions) {
    if (_initalized) return;
    engine::SceneObject* parent = _containerParent.Get();
    for (const std::shared_ptr<MapRegionData>& record : mapRegions) {
        // Null records are skipped, so Containers can be shorter than mapRegions. Find a card by
        // its RegionID, not by its index.
        if (!record || !_regionMapContainer || !parent) continue;
        engine::SceneObject& copy = _regionMapContainer.Instantiate(&parent->GetTransform());
        RegionMapContainer* card = copy.GetComponent<RegionMapContainer>();
        if (!card) continue;
        card->Initialize(record);
        Containers.emplace_back(card);
    }
    _initalized = true;
}

// Region boxes hang above the ground, so a ray straight up from the avatar, limited to the
// MapRegion layer, finds the one overhead. The hit point goes to the region, whose record passes
// it on to the card.
MapRegion* MapElement::UpdatePlayerPosition() {
    const Player* player = _player.Get();
    if (!player) return nullptr;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(player->GetTransform().Position(), {0.0f, 1.0f, 0.0f}, hit, kRayLength,
                                  _targetLayer))
        return nullptr;
    MapRegion* region = hit.Object().GetComponent<MapRegion>();
    if (region) region->UpdatePlayerPosition(hit.Point);
    return region;
}

void MapElement::UpdateScrollViewPosition() {
    if (!_initalized || !_enabled) return;
    const MapRegion* region = UpdatePlayerPosition();
    if (!region) return;
    const auto card = std::find_if(Containers.begin(), Containers.end(), [region](const auto& c) {
        return c && c->RegionID() == region->RegionID();
    });
    engine::ScrollRect* scroll = _scrollRect.Get();
    if (card == Containers.end() || !scroll) return;
    engine::RectTransform* content = scroll->Content();
    const engine::RectTransform* viewport = scroll->Viewport();
    // Gives null when the card's root has a plain transform; the strip then stays put.
    const auto* cardRect = dynamic_cast<const engine::RectTransform*>(&(*card)->GetTransform());
    if (!content || !viewport || !cardRect) return;
    // The strip lays its cards out at the end of the frame; a window opened just now has not been yet.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    // Shifts the content so that the card's position falls on the viewport's middle. With a
    // viewport of 800 and a content of 2400, a card at 1000 gives 400 - 1000 = -600. A card at 200
    // gives 200 and is held at 0; one at 2200 gives -1800 and is held at -1600. Content narrower
    // than the viewport stays at 0.
    const float viewportWidth = viewport->GetRect().width;
    const float x = viewportWidth * 0.5f - cardRect->AnchoredPosition().x;
    // Far enough left to bring the last card in, no further: an empty stretch would follow it otherwise.
    const float leftmost = -std::max(0.0f, content->GetRect().width - viewportWidth);
    content->SetAnchoredPosition({std::clamp(x, leftmost, 0.0f), content->AnchoredPosition().y});
}

}  // namespace game
