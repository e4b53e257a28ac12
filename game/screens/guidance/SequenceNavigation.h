#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "game/screens/guidance/NavigationBase.h"
#include "game/screens/guidance/NavigationTutorialTarget.h"

namespace game {

// The guided start: the goals of the plots in their order, each completed by its own action. The orders of
// the completed goals are stored, each after a comma (",0,10,20"), so a later start resumes at the first
// goal not stored.
class SequenceNavigation : public NavigationBase {
  public:
    SequenceNavigation(Player* player, GridController* gridController);
    ~SequenceNavigation() override;

    // The stored list split at ',' with its empty first entry; older stored ids are moved over first.
    const std::vector<std::string>& CompleteTutorials();
    // A goal of the scene whose order is not stored remains. Orders stored for goals that are no longer in
    // the scene do not end the sequence.
    bool CanEnable();

    bool CanShowNavigationArrow() const override;
    engine::Vector3 GetTargetPosition() override;
    void Begin() override;
    void Dispose() override;

    const std::vector<engine::Ref<NavigationTutorialTarget>>& TutorialTargets() const {
        return _tutorialTargets;
    }

  private:
    void LoadTutorialTargets();
    void ChangeOldIdsToNewIds();
    void OnGridOpened(GridBehaviour* grid);
    void OnNavigationTutorialCompleted(NavigationTutorialTarget* target);
    NavigationTutorialTarget* FirstOpenTarget() const;

    std::unordered_map<std::string, std::string> _updatedKeysWithV113;
    std::vector<engine::Ref<NavigationTutorialTarget>> _tutorialTargets;
    std::optional<std::vector<std::string>> _completeTutorials;
    bool subscribed_ = false;
};

}  // namespace game
