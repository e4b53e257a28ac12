#pragma once

// The tester's debug entries exist in debug builds, or where TONDERA_DEBUG_OPTIONS is defined; a release
// build carries none of them (clearing all data, free coins, forced adverts).
#if !defined(NDEBUG) || defined(TONDERA_DEBUG_OPTIONS)
#define TONDERA_DEBUG_OPTIONS_ENABLED 1
#else
#define TONDERA_DEBUG_OPTIONS_ENABLED 0
#endif

#if TONDERA_DEBUG_OPTIONS_ENABLED

#include <functional>
#include <string>
#include <vector>

#include "foundation/numbers/ScientificFloat.h"
#include "game/core/assets/Nationality.h"
#include "platform/debugconsole/DebugConsole.h"

namespace game {

// The debug console's entries: read and change the player's progress and meters, give coins, open
// plots, trigger adverts and the review prompt, override the A/B-test group, ask for the advertising-id
// permission, force a build number, clear every stored value and throw a test error. Every write goes
// through the setter the game itself uses, so the usual events and clamps apply.
class DebugOptions {
  public:
    // The one container; a process-state reset makes a fresh one.
    static DebugOptions& Current();
    // After the first scene has loaded: hands the entries to the console and lets the rewarded button
    // read AdsGodMode.
    static void Register();

    // The neighbours this container reaches that the game core does not own: the scene's protein-powder
    // controller and the game controller's nationality. Unbound, the entries do nothing.
    struct Hooks {
        // Finds the scene's protein-powder controller and, when there is one, asks it to open its panel.
        std::function<void()> TryOpenProteinPowderPanel;
        std::function<Nationality()> GetNationality;
        std::function<void(Nationality)> SetNationality;
    };
    static void SetHooks(Hooks hooks);

    // Read by the rewarded button and the interstitial break.
    bool AdsGodMode = false;
    // Only the console shows it.
    bool GodMode = false;

    void ClearPlayerPrefs();
    int Level() const;
    void SetLevel(int value);
    std::string PlayerId() const;
    void OpenAllGrids();
    void OpenAllGridCanvas();
    float Energy() const;
    void SetEnergy(float value);
    float Calorie() const;
    void SetCalorie(float value);
    void AddMaxCoin();
    float Prefix() const;
    void SetPrefix(float value);
    int Power() const;
    void SetPower(int value);
    void AddCoin();
    void StartBanner();
    void StartInterstitial();
    void StartRewarded();
    int ABTestId() const;
    void SetABTestId(int value);
    int ABTestGroup() const;
    void SetABTestGroup(int value);
    void OpenPanel();
    void ShowRateUs();
    game::Nationality Nationality() const;
    void SetNationality(game::Nationality value);
    void AdIdPermission();
    bool UseCustomBuildNumber() const;
    void SetUseCustomBuildNumber(bool value);
    float CustomBuildNumber() const;
    void SetCustomBuildNumber(float value);
    [[noreturn]] void ThrowException();

    // The console's entries, with their display names, categories and sort orders.
    std::vector<platform::DebugOption> Entries();

  private:
    Tamvira::FloatingPoint::ScientificFloatPtr _coin = Tamvira::FloatingPoint::ScientificFloat::Zero();
};

}  // namespace game

#endif  // TONDERA_DEBUG_OPTIONS_ENABLED
