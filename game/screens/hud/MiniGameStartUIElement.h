#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/activities/minigames/IMiniGame.h"

namespace ZantraAds {
class RewardedButtonBehaviour;
class ZanAd;
}  // namespace ZantraAds

namespace game {

class InGamePanel;
class MiniGameStartUIBundle;

// The start panel of the in-game panel. Whenever the avatar stands at a startable activity the panel shows
// for it; the activity picks the visible buttons and their art. The normal button starts it; the rewarded
// button starts it after a rewarded advert, for free when the activity says so, or at once in the rage
// look. Every accepted start click is announced on MiniGameStartClicked before the activity starts, and
// only one click is accepted until the panel is reset or an advert attempt ends.
class MiniGameStartUIElement : public engine::Behaviour {
  public:
    static engine::Event<IMiniGame*, bool>& MiniGameStartClicked();

    // Scene data.
    engine::Ref<engine::SceneObject> _container;
    engine::Ref<ZantraAds::RewardedButtonBehaviour> _rewardedButtonBehaviour;
    engine::Ref<engine::SceneObject> _noInternetOverlay;
    engine::Ref<engine::Button> _interactionButton;
    engine::Ref<engine::Image> _rewardedAdIcon;
    engine::Ref<engine::Image> _rewardedIcon;
    engine::Ref<engine::Image> _interactionIcon;
    engine::Ref<engine::Image> _noInternetIcon;
    engine::Ref<engine::SceneObject> _forceRewardedBlocker;
    engine::SpriteRef _rewardedIconSprite;
    engine::SpriteRef _rewardedFreeIconSprite;

    IMiniGame* MiniGame() const { return _miniGame.Get(); }
    bool CanClick() const { return _canClick; }
    bool IsOpenedByRageMiniGames() const { return _isOpenedByRageMiniGames; }

    // What activities call while they dress the panel.
    void SetSprites(const std::shared_ptr<const MiniGameStartUIBundle>& bundle);
    void ToggleRewardedButtonVisibility(bool visible);
    void ToggleInteractionButton(bool visible);
    void ShowRageModeMiniGameStartUI();

    void OnShowMiniGameStartUI(IMiniGame* game);
    void OnHideMiniGameStartUI();
    void OnResetMiniGameStartUI();

    void StartMiniGame();
    void OnRewardedClicked();

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void InternetConnectionStatusChanged(bool hasConnection);
    void OnAdResulted(bool watched);
    void StartMiniGameWithReward(bool startMiniGame);
    void OnRewardHidden();
    void SetActive(const engine::Ref<engine::SceneObject>& object, bool active);
    void SetInteractionButtonClickable(bool clickable);

    MiniGameRef _miniGame;
    engine::Ref<InGamePanel> _inGamePanel;
    bool _isOpenedByRageMiniGames = false;
    bool _hasInternetConnection = false;
    bool _canClick = true;
    bool subscribed_ = false;
    bool adResultSubscribed_ = false;
    engine::Ref<ZantraAds::ZanAd> adSubscribedTo_;
};

}  // namespace game
