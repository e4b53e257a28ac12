/*
 * Boots the game for each test and compares what stands in the scene with what the map data and
 * the game's source text ask for. A table of rows pairs a count, taken from the live scene or the
 * map, with an expected number, and one test walks that table. Two more tests look up the content
 * types named in the source and the plot ids named by code and data. A row or content type with a
 * pending reason leaves those checks and becomes a parameterised test, which skips until the
 * expectation holds and then fails. The tables are read when tests are registered, before an
 * engine runs, so building them must not touch the scene; their callables run after the boot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/world/MapData.h"
#include "content/world/PenObjects.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "foundation/navigation/ContentManagerBase.h"
#include "foundation/navigation/OverlayManager.h"
#include "foundation/navigation/PanelManager.h"
#include "foundation/navigation/PopupManager.h"
#include "game/activities/farms/EnergyFarmBehaviour.h"
#include "game/activities/farms/FarmBehaviour.h"
#include "game/activities/map/MapController.h"
#include "game/activities/map/MapElement.h"
#include "game/activities/map/MapRegion.h"
#include "game/activities/map/RegionMapContainer.h"
#include "game/activities/minigames/BarbellBehaviour.h"
#include "game/activities/minigames/CandyTreeBehaviour.h"
#include "game/activities/minigames/GymCenterBehaviour.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/activities/minigames/RopeJumpBehaviour.h"
#include "game/activities/minigames/WallClimbBehaviour.h"
#include "game/activities/pens/AnimalFarmBehaviour.h"
#include "game/core/assets/LanguageController.h"
#include "game/core/assets/ProfileController.h"
#include "game/core/config/GameConfig.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/finish/FinishController.h"
#include "game/core/finish/FinishPlaceBehaviour.h"
#include "game/core/flow/GameController.h"
#include "game/core/flow/InGameController.h"
#include "game/core/input/InputController.h"
#include "game/core/jobs/GameStatePersistencyController.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "game/core/plots/GridTriggerBehaviour.h"
#include "game/core/scooter/ScooterPlatformController.h"
#include "game/core/workers/RegionalWorkerController.h"
#include "game/core/workers/WorkerController.h"
#include "game/core/workers/WorkerStorageController.h"
#include "game/screens/cards/CapacityContainer.h"
#include "game/screens/cards/UpgradeContainer.h"
#include "game/screens/guidance/Navigation3DBehaviour.h"
#include "game/screens/guidance/NavigationController.h"
#include "game/screens/guidance/NavigationTutorialTarget.h"
#include "game/screens/guidance/ProteinPowderController.h"
#include "game/screens/guidance/TutorialController.h"
#include "game/screens/guidance/UINavigationTutorialController.h"
#include "game/screens/hud/CalorieResourceContainerElement.h"
#include "game/screens/hud/EnergyResourceContainerElement.h"
#include "game/screens/hud/MiniGameBar.h"
#include "game/screens/screens/CrossfadeBehaviour.h"
#include "game/world/avatar/AnimationBehaviour.h"
#include "game/world/avatar/MovementBehaviour.h"
#include "game/world/avatar/Player.h"
#include "game/world/avatar/PlayerScooterBehaviour.h"
#include "game/world/avatar/RageModeBehaviour.h"
#include "game/world/avatar/ScooterBehaviour.h"
#include "game/world/avatar/SpecialEffectsController.h"
#include "game/world/buildings/BarnBuildingBehaviour.h"
#include "game/world/buildings/BuildingsTriggerBehaviour.h"
#include "game/world/characters/GymBodySpeechController.h"
#include "game/world/characters/PersonalTrainerBehaviour.h"
#include "game/world/characters/SportspersonBehaviour.h"
#include "game/world/feedback/ConfettiBehaviour.h"
#include "game/world/feedback/LevelBehaviour.h"
#include "game/world/feedback/MovingIconAnimator.h"
#include "game/world/feedback/RandomCoinController.h"
#include "game/world/feedback/ReceivedResourceIndicator.h"
#include "game/world/feedback/TutorialReminderBehaviour.h"
#include "game/world/workers/AttackerAIBehaviour.h"
#include "game/world/workers/WorkerAIBehaviour.h"
#include "platform/network/Reachability.h"
#include "tests/support/EngineFixture.h"

namespace {

// Boots the shipped content as `tondera run` does, offline, and plays until the level object stands.
class SceneCensusTest : public testsupport::EngineTest {
  protected:
    // The order matters: the network state is scripted and the content registered before the boot,
    // since the start-up reads both as it runs.
    void SetUp() override {
        EngineTest::SetUp();
        platform::DefaultReachability::Instance().Script(platform::NetworkReachability::None);
        content::RegisterContent();
        engine::Engine::Boot(content::BootScene);
        RunFor(3.0);
        // The first operand guards the second, so a controller that was never created gives a
        // failed assertion instead of a null dereference. A fatal failure in SetUp also keeps the
        // test body from running, which is why the tests below use GameController::Instance()
        // without checking it again.
        ASSERT_TRUE(game::GameController::IsInstantiated() &&
                    game::GameController::Instance()->IsInitialized());
    }
};

const content::MapData& Map() {
    return content::ShippedMap();
}

template <class T>
std::size_t CountOf() {
    return engine::SceneObject::FindObjectsOfType<T>(true).size();
}

// Compares the kind by exact, case-sensitive text and sums over the plots, so two plots with one
// and three matching objects give 4. A misspelt kind gives 0 without an error, and a PerKind row
// would then accept a scene with none of that class. The KindOnMap rows close that gap by
// demanding at least one object of each kind used in the table.
std::size_t ObjectsOfKind(std::string_view kind) {
    std::size_t n = 0;
    for (const content::PlotRow& plot : Map().Plots)
        n += static_cast<std::size_t>(std::ranges::count(plot.Objects, kind, &content::PlotObject::Kind));
    return n;
}

std::size_t WorkerRows() {
    std::size_t n = 0;
    for (const content::RegionRow& region : Map().Regions) n += region.Workers.size();
    return n;
}

// Counts the subset of WorkerRows whose product belongs to a pen. Two expectations rest on it: the
// number of AttackerAIBehaviour, and the number of AnimationBehaviour, which adds one for the
// avatar.
std::size_t PenWorkerRows() {
    std::size_t n = 0;
    for (const content::RegionRow& region : Map().Regions)
        n += static_cast<std::size_t>(std::ranges::count_if(
            region.Workers, [](const content::WorkerRow& w) { return content::IsPenProduct(w.Product); }));
    return n;
}

// A class of the game and how often the scene holds it; a pending row waits for work under way elsewhere.
struct ClassRow {
    // Starts the failure message and, for a pending row, also becomes the test's name once other
    // characters are replaced by underscores.
    std::string Name;
    // A callable and not a number, because the table is built before the scene exists; Census
    // calls it after the boot.
    std::function<std::size_t()> Count;
    std::function<std::size_t()> Expected;
    // Empty means that the census test checks the row. Any text moves the row to the pending suite
    // and is printed there as the reason.
    std::string Pending = {};
};

// Expects exactly one, so a duplicate fails just as a missing object does. T must be given
// explicitly, since no argument lets the compiler deduce it.
template <class T>
ClassRow Once(std::string name, std::string pending = {}) {
    return {std::move(name), &CountOf<T>, [] { return std::size_t{1}; }, std::move(pending)};
}

template <class T>
ClassRow PerKind(std::string name, std::string kind, std::string pending = {}) {
    // The lambda holds its own copy of the kind, because the row lives in a static table long
    // after this parameter is gone.
    return {std::move(name), &CountOf<T>, [kind] { return ObjectsOfKind(kind); }, std::move(pending)};
}

// For counts that are neither one nor the number of objects of a single kind: the expectation is a
// callable that can add up or reuse the row counters above.
template <class T>
ClassRow Per(std::string name, std::function<std::size_t()> expected, std::string pending = {}) {
    return {std::move(name), &CountOf<T>, std::move(expected), std::move(pending)};
}

ClassRow KindOnMap(std::string kind, std::string pending = {}) {
    // The count is capped at 1 so that the row asks for presence and not for a number: seven
    // objects of the kind give 1 and pass, none gives 0 and fails. It reads the map data and not
    // the scene; whether the objects were really built is left to the rows that count classes or
    // tags.
    return {"a " + kind + " on the map", [kind] { return std::min<std::size_t>(ObjectsOfKind(kind), 1); },
            [] { return std::size_t{1}; }, std::move(pending)};
}

const std::vector<ClassRow>& ClassRows() {
    // Built once and never changed afterwards. PendingRows keeps references to these elements, so
    // the vector must stay static and must not grow after it is built.
    static const std::vector<ClassRow> rows = {
        // Controllers and the avatar: one each.
        Once<game::GameController>("GameController"),
        Once<game::InGameController>("InGameController"),
        Once<game::CalorieController>("CalorieController"),
        Once<game::InputController>("InputController"),
        Once<game::GridController>("GridController"),
        Once<game::GameStatePersistencyController>("GameStatePersistencyController"),
        Once<game::LanguageController>("LanguageController"),
        Once<game::TutorialController>("TutorialController"),
        Once<game::ProfileController>("ProfileController"),
        Once<game::ProteinPowderController>("ProteinPowderController"),
        Once<game::WorkerController>("WorkerController"),
        Once<game::WorkerStorageController>("WorkerStorageController"),
        Once<game::MapController>("MapController"),
        Once<game::ScooterPlatformController>("ScooterPlatformController"),
        Once<game::GymBodySpeechController>("GymBodySpeechController"),
        // The in-game panel's cards and world map.
        Once<game::CapacityContainer>("CapacityContainer"),
        Once<game::UpgradeContainer>("UpgradeContainer"),
        Once<game::MapElement>("MapElement"),
        // The HUD's bars, and the capacity card's two icon bursts that fly to them.
        Once<game::EnergyResourceContainerElement>("EnergyResourceContainerElement"),
        Once<game::CalorieResourceContainerElement>("CalorieResourceContainerElement"),
        Per<game::MovingIconAnimator>("MovingIconAnimator", [] { return std::size_t{2}; }),
        Once<game::MiniGameBar>("MiniGameBar"),
        Once<game::CrossfadeBehaviour>("CrossfadeBehaviour"),
        Once<ZantraNavigation::PanelManager>("PanelManager"),
        Once<ZantraNavigation::PopupManager>("PopupManager"),
        Once<ZantraNavigation::OverlayManager>("OverlayManager"),
        Once<game::Player>("Player"),
        Once<game::MiniGameController>("MiniGameController"),
        Once<game::MovementBehaviour>("MovementBehaviour"),
        // The avatar's, and the arms of each pen worker.
        Per<game::AnimationBehaviour>("AnimationBehaviour", [] { return 1 + PenWorkerRows(); }),
        Once<game::PlayerScooterBehaviour>("PlayerScooterBehaviour"),
        Once<game::RageModeBehaviour>("RageModeBehaviour"),
        Once<game::ScooterBehaviour>("ScooterBehaviour"),
        Once<game::PersonalTrainerBehaviour>("PersonalTrainerBehaviour"),
        Once<game::LevelBehaviour>("LevelBehaviour"),
        Once<game::SpecialEffectsController>("SpecialEffectsController"),
        Once<game::ConfettiBehaviour>("ConfettiBehaviour"),
        // The avatar's gain badges, and the reminder beside its farm and pen work.
        Once<game::ReceivedResourceIndicator>("ReceivedResourceIndicator"),
        Once<game::TutorialReminderBehaviour>("TutorialReminderBehaviour"),
        {"the farm and pen work the reminder watches",
         [] {
             // Without a reminder in the scene the count is 0, so this row reports a mismatch
             // against 2 and the remaining rows are still checked.
             auto* reminder = engine::SceneObject::FindObjectOfType<game::TutorialReminderBehaviour>(true);
             return reminder ? reminder->TargetMiniGames().size() : 0;
         },
         [] { return std::size_t{2}; }},
        Once<game::NavigationController>("NavigationController"),
        Once<game::Navigation3DBehaviour>("Navigation3DBehaviour"),
        Once<game::UINavigationTutorialController>("UINavigationTutorialController"),
        Once<game::RandomCoinController>("RandomCoinController"),
        Once<game::FinishController>("FinishController"),
        // One per plot, and what the map puts on the plots.
        Per<game::GridBehaviour>("GridBehaviour", [] { return Map().Plots.size(); }),
        Per<game::GridTriggerBehaviour>("GridTriggerBehaviour", [] { return Map().Plots.size(); }),
        PerKind<game::CandyTreeBehaviour>("CandyTreeBehaviour", "CandyTree"),
        PerKind<game::BarbellBehaviour>("BarbellBehaviour", "Barbell"),
        PerKind<game::GymCenterBehaviour>("GymCenterBehaviour", "GymMat"),
        PerKind<game::RopeJumpBehaviour>("RopeJumpBehaviour", "RopeJump"),
        PerKind<game::WallClimbBehaviour>("WallClimbBehaviour", "ClimbingWall"),
        PerKind<game::FarmBehaviour>("FarmBehaviour", "CropFarm"),
        PerKind<game::EnergyFarmBehaviour>("EnergyFarmBehaviour", "EnergyFarm"),
        PerKind<game::AnimalFarmBehaviour>("AnimalFarmBehaviour", "AnimalPen"),
        PerKind<game::FinishPlaceBehaviour>("FinishPlaceBehaviour", "FinishPlace"),
        PerKind<game::SportspersonBehaviour>("SportspersonBehaviour", "Sportsperson"),
        {"activity tag WalkingPad",
         [] { return engine::SceneObject::FindGameObjectsWithTag("WalkingPad").size(); },
         [] { return ObjectsOfKind("WalkingPad"); }},
        {"activity tag Boxing", [] { return engine::SceneObject::FindGameObjectsWithTag("Boxing").size(); },
         [] { return ObjectsOfKind("BoxingBag"); }},
        // Every kind of plot object the game has stands somewhere on the shipped map.
        KindOnMap("WalkingPad"),
        KindOnMap("BoxingBag"),
        KindOnMap("CandyTree"),
        KindOnMap("EnergyCenter"),
        KindOnMap("Barbell"),
        KindOnMap("GymMat"),
        KindOnMap("RopeJump"),
        KindOnMap("ClimbingWall"),
        KindOnMap("CropFarm"),
        KindOnMap("EnergyFarm"),
        KindOnMap("FinishPlace"),
        KindOnMap("AnimalPen"),
        KindOnMap("SweetStorage"),
        KindOnMap("MeatStorage"),
        KindOnMap("Sportsperson"),
        // The energy centre and the two storage buildings of the storage workers.
        Per<game::BuildingsTriggerBehaviour>("BuildingsTriggerBehaviour",
                                             [] {
                                                 // Three kinds share one trigger class, so their
                                                 // counts are added: one centre and one storage of
                                                 // each sort would make 3 expected triggers.
                                                 return ObjectsOfKind("EnergyCenter") +
                                                        ObjectsOfKind("SweetStorage") +
                                                        ObjectsOfKind("MeatStorage");
                                             }),
        // One per region, and the region's workers.
        Per<game::RegionalWorkerController>("RegionalWorkerController", [] { return Map().Regions.size(); }),
        Per<game::BarnBuildingBehaviour>("BarnBuildingBehaviour", [] { return Map().Regions.size(); }),
        Per<game::MapRegion>("MapRegion", [] { return Map().Regions.size(); }),
        Per<game::RegionMapContainer>("RegionMapContainer", [] { return Map().Regions.size(); }),
        Per<game::WorkerAIBehaviour>("WorkerAIBehaviour", &WorkerRows),
        Per<game::AttackerAIBehaviour>("AttackerAIBehaviour", &PenWorkerRows),
    };
    return rows;
}

// Returns an empty string when the counts agree and a readable mismatch otherwise, for example
// "Player: 0 in the scene, 1 expected". The census test compares the result with "", and a pending
// row takes emptiness as its sign that the expectation now holds, so a match must stay the empty
// string.
std::string Census(const ClassRow& row) {
    const std::size_t count = row.Count();
    const std::size_t expected = row.Expected();
    if (count == expected) return {};
    return row.Name + ": " + std::to_string(count) + " in the scene, " + std::to_string(expected) +
           " expected";
}

TEST_F(SceneCensusTest, EveryClassTheSceneShouldHoldIsThereAsOftenAsExpected) {
    for (const ClassRow& row : ClassRows())
        if (row.Pending.empty()) {
            // A non-fatal check against the empty string: the failure output shows the mismatch
            // text itself, and one boot reports all wrong rows together.
            EXPECT_EQ(Census(row), "");
        }
}

// The content type names the code opens: every name of a panel, popup or overlay written in the game's
// source (outside content/, which binds them). Names that are not opened here are listed with the reason.
std::set<std::string> OpenedContentTypes() {
    // The keys must equal the name in the source exactly. The reasons are for the reader; the code
    // looks at the keys alone.
    static const std::map<std::string, std::string> notOpened = {
        {"ATTCustomOverlay", "an analytics event name"},
        {"ATTNativeOverlay", "an analytics event name"},
        {"GameoverPanel", "a log line"},
        {"MainMenuPanel", "the back key's home panel; the game leaves the back key off"},
    };
    // Matches a whole quoted literal made of letters, digits and underscores that ends in one of
    // the three suffixes, with at least one character before the suffix. "InGamePanel" matches,
    // while "Panel" alone or a literal with a space or slash does not. Group 1 is the name without
    // its quotes. A name put together from pieces at run time is not found, and a quoted name
    // inside a comment is.
    const std::regex name("\"([A-Za-z0-9_]+(Panel|Popup|Overlay))\"");
    std::set<std::string> types;
    const std::filesystem::path root = TONDERA_SOURCE_DIR;
    // A new source layer has to be added here, or the names it opens go unchecked. A listed
    // directory that does not exist makes the iterator throw, which fails the test.
    for (const char* layer : {"foundation", "backend", "stats", "ads", "game"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / layer)) {
            const auto extension = entry.path().extension();
            if (extension != ".cpp" && extension != ".h") continue;
            std::ifstream in(entry.path());
            // The extra parentheses around the first argument keep this from being parsed as a
            // function declaration. The text needs a named variable because the regex iterator
            // below holds iterators into it, and the regex must outlive that iterator too.
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (auto it = std::sregex_iterator(text.begin(), text.end(), name); it != std::sregex_iterator();
                 ++it)
                if (!notOpened.contains((*it)[1])) types.insert((*it)[1]);
        }
    return types;
}

// Maps a content type to the reason why its binding is still awaited. An entry takes the type out
// of the bound check and gives it a row in the pending suite; with the map empty, each scanned
// name must be bound.
const std::map<std::string, std::string>& PendingContentTypes() {
    static const std::map<std::string, std::string> pending = {};
    return pending;
}

bool IsBound(const std::string& type) {
    for (auto* manager : engine::SceneObject::FindObjectsOfType<ZantraNavigation::ContentManagerBase>(true)) {
        engine::Ref<ZantraNavigation::ContentBase> view;
        // Both halves are needed: a definition can exist under the name while its reference leads
        // to no view, and that does not count as bound. One manager with a usable view is enough.
        if (manager->Definitions().TryGetValue(type, view) && view.Get()) return true;
    }
    return false;
}

TEST_F(SceneCensusTest, EveryContentTypeTheCodeOpensIsBound) {
    const std::set<std::string> types = OpenedContentTypes();
    // Guards against a scan that finds nothing, for instance through a wrong root or a broken
    // pattern; the loop below would then have nothing to check and would pass. The two names are
    // known to be opened by the game's source.
    EXPECT_TRUE(types.contains("InGamePanel") && types.contains("NoInternetOverlay"))
        << "the scan found no names";
    for (const std::string& type : types)
        if (!PendingContentTypes().contains(type)) {
            EXPECT_TRUE(IsBound(type)) << type << " is opened but not bound";
        }
}

// Reads the leading id of each entry and drops what follows the first colon, so "12:300/15:500"
// split at '/' gives 12 and 15. An entry without a colon is read whole, because find returns npos
// and substr then takes the entire text. Empty entries, as from a doubled separator, are skipped;
// an entry that does not start with a number makes stoi throw and fails the calling test.
std::vector<int> IdsOf(std::string_view text, char separator) {
    std::vector<int> ids;
    std::stringstream in{std::string(text)};
    for (std::string entry; std::getline(in, entry, separator);)
        if (!entry.empty()) ids.push_back(std::stoi(entry.substr(0, entry.find(':'))));
    return ids;
}

// Every plot id that the code, the guide, a building or a migration names, with who names it.
std::vector<std::pair<std::string, int>> NamedPlotIds() {
    // Kept as a list of pairs, so an id named by several sources appears once for each and a
    // failure tells which source is wrong. The configured lists could be read at any time, but the
    // controllers, regions and workers need the booted scene.
    std::vector<std::pair<std::string, int>> named;
    const auto add = [&](const std::string& who, int id) { named.emplace_back(who, id); };
    for (int id : IdsOf(game::GameConfig::InitialOpenedGridIds, ',')) add("the initial opened plots", id);
    for (int id : IdsOf(game::GridController::DefaultRewardedList, '/'))
        add("the default rewarded plots", id);
    for (int id : IdsOf(game::GameConfig::DefaultLandPrices(), '/')) add("the default land prices", id);
    auto* game = game::GameController::Instance();
    // An entry of -1 in this migration list is passed over and not looked up as a plot. The
    // rewarded list below has no such exception, so a -1 there would be reported.
    for (int id : game->ChangedGridIdsForNewUpdate().Values())
        if (id != -1) add("the opened-plot migration", id);
    for (int id : game->ChangedRewardedGridIdsForNewUpdate().Values()) add("the rewarded-plot migration", id);
    auto* grids = game->GridController.Get();
    add("the scooter's plot", grids->ScooterLandId());
    add("the avatar's start plot", engine::SceneObject::FindObjectOfType<game::Player>(true)->StartGridId());
    for (auto* region : engine::SceneObject::FindObjectsOfType<game::MapRegion>(true))
        add("a map region's bridge", region->_mapRegionData.BridgeGridID);
    for (auto* worker : engine::SceneObject::FindObjectsOfType<game::WorkerAIBehaviour>(true))
        for (int id : worker->TargetGridIds) add("a worker's target", id);
    return named;
}

// Looks ids up in the grid controller's own table, that is, among the plots that were registered
// at run time and not merely written in the map data. The checks do not stop the test, so one run
// lists each bad id with its source.
TEST_F(SceneCensusTest, EveryPlotIdThatIsNamedIsAPlotOfTheScene) {
    auto* grids = game::GameController::Instance()->GridController.Get();
    for (const auto& [who, id] : NamedPlotIds())
        EXPECT_TRUE(grids->Grids.ContainsKey(id)) << who << " names plot " << id << ", which the scene lacks";
    // A building stands on a plot, and so does the guide's every goal.
    for (auto* barn : engine::SceneObject::FindObjectsOfType<game::BarnBuildingBehaviour>(true))
        EXPECT_NE(barn->Object().GetComponentInParent<game::GridBehaviour>(true), nullptr)
            << barn->Object().Name();
    // These objects carry no plot id to look up, so the test climbs the hierarchy instead: a null
    // result means that no parent plot was found.
    for (auto* goal : engine::SceneObject::FindObjectsOfType<game::NavigationTutorialTarget>(true))
        EXPECT_NE(goal->Object().GetComponentInParent<game::GridBehaviour>(true), nullptr)
            << goal->Object().Name();
}

// A row waiting for work under way elsewhere is skipped with its reason; once the scene holds what it
// asks for, it fails, so that the row is turned on.
struct PendingRow {
    std::string Name;
    std::string Reason;
    // Called inside the test after the boot; the name and reason can be read without a scene.
    std::function<bool()> Holds;
};

// Class rows come first, then content types, in the fixed order of their tables. That order is a
// contract: registration and the running test each build this list anew and meet through an index
// alone. The class lambdas refer to elements of the static table, while the content lambdas copy
// their type name.
std::vector<PendingRow> PendingRows() {
    std::vector<PendingRow> rows;
    for (const ClassRow& row : ClassRows())
        if (!row.Pending.empty())
            rows.push_back({row.Name, row.Pending, [&row] { return Census(row).empty(); }});
    for (const auto& [type, reason] : PendingContentTypes())
        rows.push_back({type, reason, [type] { return IsBound(type); }});
    return rows;
}

// The parameter is an index into PendingRows and not the row itself. Deriving from the census
// fixture gives each pending row its own booted game.
class SceneCensusPendingTest : public SceneCensusTest, public testing::WithParamInterface<std::size_t> {};
// Once nothing is pending, the suite has no rows.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SceneCensusPendingTest);

TEST_P(SceneCensusPendingTest, Row) {
    const PendingRow row = PendingRows().at(GetParam());
    // GTEST_SKIP returns from the test body, so the failure below is reached only when the
    // expectation already holds.
    if (!row.Holds()) GTEST_SKIP() << row.Name << " pending: " << row.Reason;
    ADD_FAILURE() << row.Name << " is now as expected: turn its row on by removing its pending reason in "
                  << "tests/content/SceneCensusTest.cpp (" << row.Reason << ")";
}

// The range excludes its end, so two pending rows give indices 0 and 1 and an empty list gives
// none. It is evaluated when gtest registers the tests, before any SetUp has run, so PendingRows
// may collect callables but must not call them.
INSTANTIATE_TEST_SUITE_P(Rows, SceneCensusPendingTest, testing::Range(std::size_t{0}, PendingRows().size()),
                         [](const testing::TestParamInfo<std::size_t>& row) {
                             std::string name = PendingRows().at(row.param).Name;
                             // gtest accepts only letters, digits and underscores in a parameter
                             // name, so "a CropFarm on the map" becomes "a_CropFarm_on_the_map".
                             // The names must also be unique within the suite: two pending rows
                             // that differ only in punctuation would collide. Taking the character
                             // as unsigned char matters because isalnum is undefined for negative
                             // values.
                             std::ranges::replace_if(
                                 name, [](unsigned char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

}  // namespace
