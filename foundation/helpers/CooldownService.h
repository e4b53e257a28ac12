#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/helpers/Cooldown.h"

namespace Game::Scripts::Utility {

// A set of cooldowns by name. Update advances them in the order they were created.
class CooldownService {
  public:
    // nullptr, and nothing changes, when the name is taken.
    std::shared_ptr<Cooldown> CreateCooldown(const std::string& name, float cooldownTime,
                                             bool startWithCooldown = true, float cooldownModifier = 1.0f);
    // Restart the named cooldown; nothing for an unknown name.
    void StartCooldown(std::string_view name);
    void ResetCooldown(std::string_view name);
    bool RemoveCooldown(std::string_view name);
    // True for an unknown name, else the cooldown's OnCooldown.
    bool CheckCooldownState(std::string_view name) const;
    void Update(float dt);

  private:
    std::shared_ptr<Cooldown> Find(std::string_view name) const;

    std::vector<std::pair<std::string, std::shared_ptr<Cooldown>>> _cooldowns;
};

}  // namespace Game::Scripts::Utility
