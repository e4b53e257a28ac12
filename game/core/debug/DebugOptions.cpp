/*
 * Offers the game's debug actions and values to the platform's debug console, and is compiled only
 * when the debug options are enabled. Register() hands the console a list built by Entries(); each
 * entry calls back into the live DebugOptions object, which forwards to the player data, the
 * scene's controllers, the ads or the backend. The object and the hooks share one process-local
 * State. Controllers, backend config and hooks may be absent, and the options that use them then
 * do nothing or show a fallback value.
 */
#include "game/core/debug/DebugOptions.h"

#if TONDERA_DEBUG_OPTIONS_ENABLED

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "ads/controller/ZanAdController.h"
#include "ads/rateus/ZanRateUsController.h"
#include "ads/ui/RewardedButtonBehaviour.h"
#include "backend/client/ZanGm.h"
#include "backend/client/ZanGmControllerBase.h"
#include "backend/identity/ZanGmConfig.h"
#include "engine/core/Application.h"
#include "engine/core/Permission.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/plots/GridController.h"

namespace game {

namespace {
using Tamvira::FloatingPoint::ScientificFloat;
using Kind = platform::DebugOption::Kind;
using Value = platform::DebugOption::Value;

// The hooks are kept beside the options object, not in it, so SetHooks can run before the object
// exists and does not create it.
struct State {
    std::unique_ptr<DebugOptions> current;
    DebugOptions::Hooks hooks;
};

State& Shared() {
    static engine::ProcessLocal<State> state;
    return *state;
}

// Null while there is no calorie controller, so callers test the result before using it.
CalorieController* Calories() {
    return CalorieController::Instance();
}

// The plot manager of the scene (the game controller's).
GridController* Grids() {
    return engine::SceneObject::FindObjectOfType<GridController>();
}

// Builds an entry with just a press action; Get, Set and Sort stay as a new DebugOption has them.
platform::DebugOption Button(std::string name, std::string category, std::function<void()> press) {
    platform::DebugOption o;
    o.Name = std::move(name);
    o.Category = std::move(category);
    o.OptionKind = Kind::Button;
    o.Press = std::move(press);
    return o;
}

// Builds an entry that shows a value through get and changes it through set. The kind must agree
// with the type that get puts in the Value and that set takes out. An entry without a sort number
// passes on an empty optional.
platform::DebugOption ValueEntry(std::string name, std::string category, Kind kind,
                                 std::function<Value()> get, std::function<void(const Value&)> set,
                                 std::optional<int> sort = std::nullopt) {
    platform::DebugOption o;
    o.Name = std::move(name);
    o.Category = std::move(category);
    o.Sort = sort;
    o.OptionKind = kind;
    o.Get = std::move(get);
    o.Set = std::move(set);
    return o;
}
}  // namespace

// Makes the object on first use, and again when the shared state no longer holds one. Callers
// should fetch it at each use instead of keeping the reference.
DebugOptions& DebugOptions::Current() {
    State& state = Shared();
    if (!state.current) state.current.reset(new DebugOptions());
    return *state.current;
}

// Building the entry list creates the options object if needed. The ads side receives a function,
// not the present flag, so a later change of AdsGodMode is seen the next time that function is
// called.
void DebugOptions::Register() {
    platform::DebugConsole::Get().AddOptionContainer("DebugOptions", Current().Entries());
    ZantraAds::RewardedButtonBehaviour::SetAdsGodModeSource(
        [] { return DebugOptions::Current().AdsGodMode; });
}

void DebugOptions::SetHooks(Hooks hooks) {
    Shared().hooks = std::move(hooks);
}

// The order matters: the deletion is saved before the application is told to quit.
void DebugOptions::ClearPlayerPrefs() {
    engine::Prefs::DeleteAll();
    engine::Prefs::Save();
    engine::Application::Quit();
}

int DebugOptions::Level() const {
    return PlayerData::Instance().PlayerLevel();
}
void DebugOptions::SetLevel(int value) {
    PlayerData::Instance().SetPlayerLevel(value);
}

// An id of 0 stands for a player not known yet; an id of 42 would show as "42 (Gm)".
std::string DebugOptions::PlayerId() const {
    const std::int64_t id = ZantraGM::ZanGm::PlayerId();
    if (id == 0) return "Not Initialized yet.";
    return std::to_string(id) + " (Gm)";
}

// Does nothing without a plot manager in the scene. The loop walks its own copy of the ids, so
// opening a plot cannot disturb the iteration even if it changes the manager's list.
void DebugOptions::OpenAllGrids() {
    GridController* grids = Grids();
    if (!grids) return;
    const std::vector<int> ids = grids->GridIds();
    for (int id : ids) grids->OpenGrid(id);
}

// Works like OpenAllGrids, with its own copy of the ids, but opens each plot's canvas instead of
// the plot.
void DebugOptions::OpenAllGridCanvas() {
    GridController* grids = Grids();
    if (!grids) return;
    const std::vector<int> ids = grids->GridIds();
    for (int id : ids) grids->OpenGridCanvas(id);
}

// Reads the running controller when there is one and otherwise falls back to the amount in the
// player data.
float DebugOptions::Energy() const {
    return Calories() ? Calories()->Energy() : PlayerData::Instance().Energy();
}
// Goes through the controller alone; without one the value is dropped and the player data stays as
// it was.
void DebugOptions::SetEnergy(float value) {
    if (CalorieController* calories = Calories()) calories->SetEnergy(value);
}
float DebugOptions::Calorie() const {
    return Calories() ? Calories()->Calorie() : PlayerData::Instance().Calorie();
}
void DebugOptions::SetCalorie(float value) {
    if (CalorieController* calories = Calories()) calories->SetCalorie(value);
}

// Replaces the coin amount instead of adding to it. The number, 9 x 10^18, lies just under the
// signed 64-bit limit of about 9.22 x 10^18.
void DebugOptions::AddMaxCoin() {
    PlayerData::Instance().SetCoinAmount(
        Tamvira::FloatingPoint::detail::Convert(std::uint64_t{9000000000000000000ULL}));
}

// Prefix and Power show and edit the two parts of the staged amount in _coin, which is added to
// the player's coins when AddCoin is pressed.
float DebugOptions::Prefix() const {
    return _coin->Prefix();
}
void DebugOptions::SetPrefix(float value) {
    _coin->SetPrefix(value);
}
int DebugOptions::Power() const {
    return _coin->Power();
}
void DebugOptions::SetPower(int value) {
    _coin->SetPower(value);
}

// Leaves a copy of the amount staged, so pressing again adds it again. If the store and _coin
// shared one object, a later SetPrefix or SetPower would change the player's coins directly.
void DebugOptions::AddCoin() {
    PlayerData::Instance().SetCoinAmount(PlayerData::Instance().CoinAmount() + _coin);
    // The sum may be the staged object itself, now held (and rounded) by the store: stage a copy.
    _coin = std::make_shared<ScientificFloat>(_coin->Prefix(), _coin->Power());
}

// The three ad starters do nothing while there is no ad controller.
void DebugOptions::StartBanner() {
    if (ZantraAds::ZanAdController* ads = ZantraAds::ZanAdController::Instance()) ads->StartBanner();
}
void DebugOptions::StartInterstitial() {
    if (ZantraAds::ZanAdController* ads = ZantraAds::ZanAdController::Instance()) ads->StartInterstitial();
}
void DebugOptions::StartRewarded() {
    if (ZantraAds::ZanAdController* ads = ZantraAds::ZanAdController::Instance()) ads->StartRewarded("");
}

// Shows 0 when the backend has no config yet, so a 0 on the console does not prove that experiment
// 0 is set. ABTestGroup behaves the same way.
int DebugOptions::ABTestId() const {
    ZantraGM::ZanGmConfig* config = ZantraGM::ZanGm::Config();
    return config ? config->ExperimentId() : 0;
}
void DebugOptions::SetABTestId(int value) {
    if (ZantraGM::ZanGmConfig* config = ZantraGM::ZanGm::Config()) config->SetExperimentId(value);
}
int DebugOptions::ABTestGroup() const {
    ZantraGM::ZanGmConfig* config = ZantraGM::ZanGm::Config();
    return config ? config->ExperimentVariant() : 0;
}
void DebugOptions::SetABTestGroup(int value) {
    if (ZantraGM::ZanGmConfig* config = ZantraGM::ZanGm::Config()) config->SetExperimentVariant(value);
}

// The hook is optional and is tested first, so the button has no effect until SetHooks has
// supplied it.
void DebugOptions::OpenPanel() {
    if (Shared().hooks.TryOpenProteinPowderPanel) Shared().hooks.TryOpenProteinPowderPanel();
}

void DebugOptions::ShowRateUs() {
    ZantraAds::ZanRateUsController::ShowRateUs();
}

// Without a hook the answer is the zero value, Brazil. The enum is written as game::Nationality
// because this method's own name hides it inside the class.
game::Nationality DebugOptions::Nationality() const {
    return Shared().hooks.GetNationality ? Shared().hooks.GetNationality() : game::Nationality{};
}
void DebugOptions::SetNationality(game::Nationality value) {
    if (Shared().hooks.SetNationality) Shared().hooks.SetNationality(value);
}

// Asks for the permission by its Android name; the outcome is not read back here.
void DebugOptions::AdIdPermission() {
    engine::Permission::RequestUserPermission("com.google.android.gms.permission.AD_ID");
}

// This flag and the custom number below are held by static functions of the backend's base class,
// not by this object, so replacing the object does not touch them. The two are set separately.
bool DebugOptions::UseCustomBuildNumber() const {
    return ZantraGM::ZanGmControllerBase::IsCustomBuildNumberUsageForced();
}
void DebugOptions::SetUseCustomBuildNumber(bool value) {
    ZantraGM::ZanGmControllerBase::SetIsCustomBuildNumberUsageForced(value);
}
float DebugOptions::CustomBuildNumber() const {
    return ZantraGM::ZanGmControllerBase::CustomBuildNumber();
}
void DebugOptions::SetCustomBuildNumber(float value) {
    ZantraGM::ZanGmControllerBase::SetCustomBuildNumber(value);
}

// Nothing in this class catches the exception; it leaves through the button's press function into
// whatever called it.
void DebugOptions::ThrowException() {
    throw std::runtime_error("Test Exception");
}

std::vector<platform::DebugOption> DebugOptions::Entries() {
    // Entries reach the container through Current() at each use, so a console that outlives a reset
    // acts on the live container.
    auto self = [] { return &DebugOptions::Current(); };
    // Each entry holds its own copy of self, which captures nothing, so no entry refers to this
    // function's locals or to the object it was called on.
    std::vector<platform::DebugOption> e;
    e.push_back(Button("ClearPlayerPrefs", "", [self] { self()->ClearPlayerPrefs(); }));
    // The setter takes out the same type that the getter puts in, here int. With a standard
    // variant, a value of another type makes std::get throw std::bad_variant_access.
    e.push_back(ValueEntry(
        "Level", "GamePlay", Kind::Int, [self] { return Value{self()->Level()}; },
        [self](const Value& v) { self()->SetLevel(std::get<int>(v)); }));
    // The empty braces leave the setter unset, as the id can be shown but has nothing to change it
    // with.
    e.push_back(
        ValueEntry("PlayerId", "GamePlay", Kind::Text, [self] { return Value{self()->PlayerId()}; }, {}));
    e.push_back(Button("OpenAllGrids", "Grids", [self] { self()->OpenAllGrids(); }));
    e.push_back(Button("OpenAllGridCanvas", "Grids", [self] { self()->OpenAllGridCanvas(); }));
    e.push_back(ValueEntry(
        "Energy", "Resources", Kind::Float, [self] { return Value{self()->Energy()}; },
        [self](const Value& v) { self()->SetEnergy(std::get<float>(v)); }));
    e.push_back(ValueEntry(
        "Calorie", "Resources", Kind::Float, [self] { return Value{self()->Calorie()}; },
        [self](const Value& v) { self()->SetCalorie(std::get<float>(v)); }));
    e.push_back(Button("AddMaxCoin", "Resources", [self] { self()->AddMaxCoin(); }));
    e.push_back(ValueEntry(
        "Prefix", "Resources", Kind::Float, [self] { return Value{self()->Prefix()}; },
        [self](const Value& v) { self()->SetPrefix(std::get<float>(v)); }));
    e.push_back(ValueEntry(
        "Power", "Resources", Kind::Int, [self] { return Value{self()->Power()}; },
        [self](const Value& v) { self()->SetPower(std::get<int>(v)); }));
    e.push_back(Button("AddCoin", "Resources", [self] { self()->AddCoin(); }));
    e.push_back(Button("StartBanner", "", [self] { self()->StartBanner(); }));
    e.push_back(Button("StartInterstitial", "Ads", [self] { self()->StartInterstitial(); }));
    e.push_back(Button("StartRewarded", "Ads", [self] { self()->StartRewarded(); }));
    // Reads and writes the field directly; the function given to the ads in Register() reads the
    // same field.
    e.push_back(ValueEntry(
        "AdsGodMode", "Ads", Kind::Bool, [self] { return Value{self()->AdsGodMode}; },
        [self](const Value& v) { self()->AdsGodMode = std::get<bool>(v); }));
    // The trailing 4 is the sort number; ABTestGroup passes 5 and GodMode 8, while the other value
    // entries leave it out.
    e.push_back(ValueEntry(
        "ABTestId", "GameBase", Kind::Int, [self] { return Value{self()->ABTestId()}; },
        [self](const Value& v) { self()->SetABTestId(std::get<int>(v)); }, 4));
    e.push_back(ValueEntry(
        "ABTestGroup", "GameBase", Kind::Int, [self] { return Value{self()->ABTestGroup()}; },
        [self](const Value& v) { self()->SetABTestGroup(std::get<int>(v)); }, 5));
    e.push_back(ValueEntry(
        "GodMode", "Gameplay", Kind::Bool, [self] { return Value{self()->GodMode}; },
        [self](const Value& v) { self()->GodMode = std::get<bool>(v); }, 8));
    e.push_back(Button("Open Panel", "ProteinPowder", [self] { self()->OpenPanel(); }));
    e.push_back(Button("ShowRateUs", "RateUs", [self] { self()->ShowRateUs(); }));
    // The enum travels as its number: Japan is shown as 7, and a 7 coming back is cast to Japan
    // before it reaches the hook.
    e.push_back(ValueEntry(
        "Nationality", "Debug", Kind::Enum, [self] { return Value{static_cast<int>(self()->Nationality())}; },
        [self](const Value& v) {
            self()->SetNationality(static_cast<game::Nationality>(std::get<int>(v)));
        }));
    e.push_back(Button("AdIdPermission", "Ad_Id Permission", [self] { self()->AdIdPermission(); }));
    e.push_back(ValueEntry(
        "UseCustomBuildNumber", "Build Number Test", Kind::Bool,
        [self] { return Value{self()->UseCustomBuildNumber()}; },
        [self](const Value& v) { self()->SetUseCustomBuildNumber(std::get<bool>(v)); }));
    e.push_back(ValueEntry(
        "CustomBuildNumber", "Build Number Test", Kind::Float,
        [self] { return Value{self()->CustomBuildNumber()}; },
        [self](const Value& v) { self()->SetCustomBuildNumber(std::get<float>(v)); }));
    e.push_back(Button("ThrowException", "Crashlytics", [self] { self()->ThrowException(); }));
    return e;
}

}  // namespace game

#endif  // TONDERA_DEBUG_OPTIONS_ENABLED
