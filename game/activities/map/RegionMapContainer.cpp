/*
 * Keeps a map card in step with the region record it shares. A locked card waits for the record's
 * Unlocked event; an unlocked one above the starting region waits for the journey's reset, and
 * each of these events swaps one wait for the other. Position and language events move the marker
 * and refresh the header. The Listen helpers remember what is subscribed, so repeated calls do not
 * double a handler.
 */
#include "game/activities/map/RegionMapContainer.h"

#include <utility>

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/core/finish/FinishController.h"
#include "platform/localisation/Localisation.h"

namespace game {

namespace {
constexpr float kArrowBob = 10.0f;
constexpr float kArrowBobDuration = 0.5f;
}  // namespace

void RegionMapContainer::Awake() {
    platform::Localisation::LanguageChanged().Subscribe(this, &RegionMapContainer::UpdateHeaderText);
}

// The record is shared and the language and reset events are static, so all of them can outlive
// the card. Each subscription must be dropped here, and the endless arrow tween killed.
void RegionMapContainer::OnDestroy() {
    platform::Localisation::LanguageChanged().Unsubscribe(this, &RegionMapContainer::UpdateHeaderText);
    ListenUnlocked(false);
    ListenReset(false);
    if (_mapRegionData && positionListened_)
        _mapRegionData->PlayerPositionUpdated().Unsubscribe(this,
                                                            &RegionMapContainer::OnPlayerPositionUpdated);
    positionListened_ = false;
    arrowTween_.Kill();
}

void RegionMapContainer::Initialize(std::shared_ptr<MapRegionData> mapRegion) {
    if (!mapRegion) return;
    _mapRegionData = std::move(mapRegion);
    // Subscribed before the state is known; Unlock() below drops it again, so only a locked card
    // keeps waiting.
    ListenUnlocked(true);
    if (!positionListened_) {
        _mapRegionData->PlayerPositionUpdated().Subscribe(this, &RegionMapContainer::OnPlayerPositionUpdated);
        positionListened_ = true;
    }
    if (_mapRegionData->IsUnlocked()) {
        Unlock();
        if (!IsStartingRegion()) ListenReset(true);
    } else {
        Lock();
    }

    // The marker stays hidden until the region reports the avatar's position.
    ShowMarker(false);
    if (engine::Image* background = _backgroundImage.Get(); background && !_colors.empty()) {
        // Neighbouring cards alternate; a single colour serves them all.
        const std::size_t index = static_cast<std::size_t>(GetTransform().GetSiblingIndex()) % 2;
        // Sibling 2 takes the first colour and sibling 3 the second; colours beyond the second are
        // not used.
        background->SetColor(_colors[index < _colors.size() ? index : 0]);
    }
    if (engine::Image* picture = _mapImage.Get()) picture->SetSprite(_mapRegionData->RegionMapSprite);
    if (engine::Image* items = _itemsImage.Get()) items->SetSprite(_mapRegionData->ContentSprite);
    UpdateHeaderText();

    if (engine::RectTransform* arrow = _arrow.Get()) {
        // A repeated Initialize must not leave two tweens moving the same arrow. It bobs 10 units
        // up in half a second and back in the next.
        arrowTween_.Kill();
        arrowTween_ =
            engine::Tweens::AnchorPosY(*arrow, arrow->AnchoredPosition().y + kArrowBob, kArrowBobDuration)
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1, engine::LoopType::Yoyo);
    }
}

void RegionMapContainer::Unlock() {
    ListenUnlocked(false);
    if (engine::SceneObject* locked = _lockScreenParent.Get()) locked->SetActive(false);
    if (engine::SceneObject* unlocked = _unlockScreenParent.Get()) unlocked->SetActive(true);
}

void RegionMapContainer::Lock() {
    if (!IsStartingRegion()) ListenReset(false);
    if (engine::SceneObject* locked = _lockScreenParent.Get()) locked->SetActive(true);
    if (engine::SceneObject* unlocked = _unlockScreenParent.Get()) unlocked->SetActive(false);
}

void RegionMapContainer::UpdateHeaderText() {
    if (!_mapRegionData) return;
    if (engine::Text* header = _headerText.Get()) header->SetText(_mapRegionData->HeaderText());
}

// Unlock() has dropped the Unlocked subscription, so a record that announces its unlock again does
// not reach this card until a reset has locked it.
void RegionMapContainer::OnUnlocked() {
    Unlock();
    if (!IsStartingRegion()) ListenReset(true);
}

void RegionMapContainer::OnReset() {
    if (!_mapRegionData || IsStartingRegion()) return;
    // Writes to the shared record, so the region holding it locks too and forwards the change to
    // its own listeners.
    _mapRegionData->SetIsUnlocked(false);
    ListenUnlocked(true);
    Lock();
}

// The offset is a share of the picture, so it is scaled by the picture's current size. An offset
// of (0.75, 0.5) on a 400 by 300 picture puts the marker at (300, 150), counted from the corner
// where both shares are 0.
void RegionMapContainer::OnPlayerPositionUpdated(engine::Vector2 offset) {
    engine::RectTransform* marker = _playerTarget.Get();
    const engine::Image* picture = _mapImage.Get();
    const engine::RectTransform* pictureRect = picture ? picture->GetRectTransform() : nullptr;
    if (!marker || !pictureRect) return;
    ShowMarker(true);
    const engine::Rect size = pictureRect->GetRect();
    marker->SetAnchoredPosition({offset.x * size.width, offset.y * size.height});
}

void RegionMapContainer::OnEnable() {
    if (!Object().ActiveInHierarchy()) return;
    engine::Ref<RegionMapContainer> self(this);
    // The card may be destroyed before the fixed update comes, hence the Ref that is checked again
    // inside.
    ZantraCoroutine::CoroutineController::DoAfterFixedUpdate([self] {
        if (RegionMapContainer* card = self.Get()) card->FitPicture();
    });
}

void RegionMapContainer::OnDisable() {
    ShowMarker(false);
}

void RegionMapContainer::FitPicture() {
    engine::Image* picture = _mapImage.Get();
    engine::RectTransform* rect = picture ? picture->GetRectTransform() : nullptr;
    const engine::RectTransform* parent = rect ? rect->ParentRect() : nullptr;
    if (!rect || !parent) return;
    // Resets the size to the sprite's own, so the ratio below comes from the sprite and not from
    // an earlier fit.
    picture->SetNativeSize();
    const engine::Vector2 native = rect->SizeDelta();
    // A picture without height (no sprite yet) has no aspect ratio to keep.
    if (native.y <= 0.0f) return;
    const float height = parent->GetRect().height;
    // Fills the parent's height and keeps the ratio: a 400 by 200 sprite in a parent 100 high
    // becomes 200 by 100.
    rect->SetSizeDelta({native.x * height / native.y, height});
}

// Acts only on a change of state, so callers may ask for the same state twice. Without a record
// there is nothing to subscribe to, and the flag stays as it was.
void RegionMapContainer::ListenUnlocked(bool listen) {
    if (!_mapRegionData || listen == unlockedListened_) return;
    if (listen)
        _mapRegionData->Unlocked().Subscribe(this, &RegionMapContainer::OnUnlocked);
    else
        _mapRegionData->Unlocked().Unsubscribe(this, &RegionMapContainer::OnUnlocked);
    unlockedListened_ = listen;
}

// Needs no record, unlike ListenUnlocked, because the reset event belongs to the whole game.
void RegionMapContainer::ListenReset(bool listen) {
    if (listen == resetListened_) return;
    if (listen)
        FinishController::Reset().Subscribe(this, &RegionMapContainer::OnReset);
    else
        FinishController::Reset().Unsubscribe(this, &RegionMapContainer::OnReset);
    resetListened_ = listen;
}

void RegionMapContainer::ShowMarker(bool shown) {
    if (engine::RectTransform* marker = _playerTarget.Get()) marker->Object().SetActive(shown);
}

}  // namespace game
