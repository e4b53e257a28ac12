/*
 * Holds named cooldowns in a vector, in creation order, and finds them by linear search. Ownership
 * is shared with callers: a cooldown they still hold stays valid after its removal, but later
 * calls to Update no longer advance it.
 */
#include "foundation/helpers/CooldownService.h"

#include <algorithm>

namespace Game::Scripts::Utility {

std::shared_ptr<Cooldown> CooldownService::Find(std::string_view name) const {
    for (const auto& [key, cooldown] : _cooldowns)
        if (key == name) return cooldown;
    return nullptr;
}

std::shared_ptr<Cooldown> CooldownService::CreateCooldown(const std::string& name, float cooldownTime,
                                                          bool startWithCooldown, float cooldownModifier) {
    // Refusing a taken name keeps names unique, so the first match in Find is also the only one.
    if (Find(name)) return nullptr;
    auto cooldown = std::make_shared<Cooldown>(cooldownTime, startWithCooldown, cooldownModifier);
    _cooldowns.emplace_back(name, cooldown);
    return cooldown;
}

void CooldownService::StartCooldown(std::string_view name) {
    if (auto cooldown = Find(name)) cooldown->StartCooldown();
}

void CooldownService::ResetCooldown(std::string_view name) {
    if (auto cooldown = Find(name)) cooldown->ResetCooldown();
}

bool CooldownService::RemoveCooldown(std::string_view name) {
    auto it =
        std::find_if(_cooldowns.begin(), _cooldowns.end(), [&](const auto& e) { return e.first == name; });
    if (it == _cooldowns.end()) return false;
    _cooldowns.erase(it);
    return true;
}

bool CooldownService::CheckCooldownState(std::string_view name) const {
    auto cooldown = Find(name);
    return !cooldown || cooldown->OnCooldown();
}

void CooldownService::Update(float dt) {
    // Over a copy: a finished handler may create or remove cooldowns.
    auto cooldowns = _cooldowns;
    // A cooldown removed by a handler during this pass is still advanced if its turn has not come,
    // and one created during it waits for the next Update.
    for (auto& entry : cooldowns) entry.second->Update(dt);
}

}  // namespace Game::Scripts::Utility
