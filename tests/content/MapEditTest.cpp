#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <unistd.h>

#include "app/run/SceneSnapshot.h"
#include "content/Content.h"
#include "content/world/MapData.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/activities/map/MapController.h"
#include "game/activities/map/MapRegion.h"
#include "game/activities/minigames/BarbellBehaviour.h"
#include "game/activities/minigames/CandyTreeBehaviour.h"
#include "game/core/config/GameConfig.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "game/screens/guidance/EndlessNavigation.h"
#include "game/world/avatar/Player.h"
#include "platform/network/Reachability.h"
#include "tests/support/EngineFixture.h"

namespace {

using nlohmann::json;

// The shipped game booted offline over an edited copy of the shipped map: only the data changes.
class MapEditTest : public testsupport::EngineTest {
  protected:
    void BootOver(const std::function<void(json&)>& edit) {
        json map = json::parse(std::ifstream(content::ShippedMapFile()));
        edit(map);
        // One file per test and process, as the tests and other checkouts' runs go side by side.
        const std::filesystem::path file =
            std::filesystem::path(testing::TempDir()) /
            (std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
             std::to_string(::getpid()) + ".json");
        std::ofstream(file) << map.dump(2);
        platform::DefaultReachability::Instance().Script(platform::NetworkReachability::None);
        content::RegisterContent(file);
        engine::Engine::Boot(content::BootScene);
        RunFrames(10);
        ASSERT_TRUE(game::GameController::IsInstantiated() &&
                    game::GameController::Instance()->IsInitialized());
        grids_ = game::GameController::Instance()->GridController.Get();
        ASSERT_NE(grids_, nullptr);
    }

    static json& Plot(json& map, int id) {
        for (json& plot : map["Plots"])
            if (plot["Id"] == id) return plot;
        throw std::out_of_range("no plot " + std::to_string(id));
    }

    // The value of an attribute of the first SVG element holding `marker`.
    static std::string Attribute(const std::string& svg, const std::string& marker, const std::string& name) {
        const std::size_t at = svg.find(marker);
        if (at == std::string::npos) return {};
        const std::size_t start = svg.rfind('<', at);
        const std::size_t end = svg.find('>', at);
        const std::string element = svg.substr(start, end - start);
        const std::size_t value = element.find(" " + name + "=\"");
        if (value == std::string::npos) return {};
        const std::size_t from = value + name.size() + 3;
        return element.substr(from, element.find('"', from) - from);
    }

    static int PlotOf(const engine::Component& c) {
        auto* grid = c.Object().GetComponentInParent<game::GridBehaviour>(true);
        return grid ? grid->Id() : 0;
    }

    game::GridController* grids_ = nullptr;
};

TEST_F(MapEditTest, AnActivityMovedToAnotherPlotInTheDataStandsThere) {
    BootOver([](json& map) {
        Plot(map, 4949).erase("Objects");
        // Beside the boxing bag, ahead of the guide's marker that follows it.
        auto& objects = Plot(map, 4850)["Objects"];
        objects.insert(objects.begin() + 1, json{{"Kind", "Barbell"}});
    });
    const auto barbells = engine::SceneObject::FindObjectsOfType<game::BarbellBehaviour>(true);
    ASSERT_EQ(barbells.size(), 1u);
    EXPECT_EQ(PlotOf(*barbells[0]), 4850);
    EXPECT_TRUE(barbells[0]->Object().ActiveInHierarchy()) << "4850 is open from the start";

    // The picture of the world shows it there too: plot 4850 spans x 495..505 and z 475..485.
    const std::string svg = app::SceneSnapshot().Svg();
    const float x = std::stof(Attribute(svg, "data-kind=\"Barbell\"", "data-x"));
    const float z = std::stof(Attribute(svg, "data-kind=\"Barbell\"", "data-z"));
    EXPECT_TRUE(x > 495.0f && x < 505.0f && z > 475.0f && z < 485.0f) << x << ", " << z;
}

// A plot added to region 2 joins the plot table, its tree joins region 2, and the idle guide, which leads to
// the cheapest plot on offer, leads to it.
TEST_F(MapEditTest, APlotAddedToARegionJoinsTheSceneTheRegionAndTheGuide) {
    BootOver([](json& map) {
        map["Plots"].push_back({{"Id", 4848},
                                {"Price", 5},
                                {"Region", 2},
                                {"Objects", {{{"Kind", "CandyTree"}, {"CandyTreeType", "Oreo"}}}}});
    });
    game::GridBehaviour* added = grids_->Grids.Find(4848);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->RequiredMoney, 5.0f);

    auto* map = engine::SceneObject::FindObjectOfType<game::MapController>(true);
    ASSERT_NE(map, nullptr);
    int treesOfRegion2 = 0;
    for (const auto& region : map->MapRegions)
        for (const auto& [tree, type] : region->Trees()) {
            if (PlotOf(*tree.Get()) != 4848) continue;
            EXPECT_EQ(region->_mapRegionData.RegionID, 2);
            EXPECT_EQ(type, game::CandyTreeType::Oreo);
            ++treesOfRegion2;
        }
    EXPECT_EQ(treesOfRegion2, 1);

    game::EndlessNavigation guide(nullptr, engine::SceneObject::FindObjectOfType<game::Player>(), grids_);
    game::GridBehaviour* cheapest = guide.GetCheapestGrid();
    ASSERT_NE(cheapest, nullptr);
    EXPECT_EQ(cheapest->Id(), 4848);

    // The picture draws the plot, and region 2's border runs along its west side (x 475, z 475..485).
    const std::string svg = app::SceneSnapshot().Svg();
    EXPECT_NE(svg.find("id=\"plot-4848\""), std::string::npos);
    EXPECT_NE(Attribute(svg, "id=\"region-2\"", "d").find("M475,-475 L475,-485"), std::string::npos);
}

// A price is the data's: the plot costs it, and it is the default price list that the saved prices take
// and a journey's reset restores.
TEST_F(MapEditTest, APriceChangedInTheDataIsWhatThePlotCosts) {
    BootOver([](json& map) { Plot(map, 4950)["Price"] = 7; });
    EXPECT_EQ(grids_->Grids.Find(4950)->RequiredMoney, 7.0f);
    for (const std::string& list : {game::GameConfig::Instance().LandPrices.Value(),
                                    game::PlayerData::Instance().GridsRemainingPrices()}) {
        EXPECT_NE(list.find("/4950:7/"), std::string::npos) << list;
        EXPECT_EQ(list.find("5449:"), std::string::npos) << "a plot bought with adverts has no energy price";
    }
}

}  // namespace
