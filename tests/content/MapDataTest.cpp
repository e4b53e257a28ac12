/*
 * Checks that a map document is read into the expected plots and regions, and that a bad one is
 * refused with a message saying where and what. The first two tests share one small valid
 * document: one reads it unchanged, the other applies a single edit per case to a fresh copy and
 * compares the error text. The last test goes through the loader that takes a path, so it works
 * with files in the temporary directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <unistd.h>

#include "content/world/MapData.h"

namespace {

using nlohmann::json;

// The edits below address plots and regions by array index, so the order here matters: index 0 is
// plot 4749 with no objects, 1 is 4750 with one candy tree, 2 is 4751 with the crop farm.
// Reordering them would make the edits hit other plots than their messages name.
json SmallMap() {
    return json::parse(R"({
        "StartGridId": 4749,
        "Plots": [
            {"Id": 4749, "Price": 1},
            {"Id": 4750, "Price": 160, "Objects": [{"Kind": "CandyTree"}]},
            {"Id": 4751, "Price": 30, "Region": 2, "LinkedGridIds": [4750],
             "Objects": [{"Kind": "CropFarm", "FarmType": "Pizza", "Rows": 2, "Position": [1, 0, 2]}]}
        ],
        "Regions": [
            {"RegionId": 1, "BridgeGridId": 4749, "BarnGridId": 4750, "Products": ["Burger"],
             "Workers": [{"Product": "Burger", "TargetGridIds": [4751]}]},
            {"RegionId": 2, "BridgeGridId": 4751, "BarnGridId": 4751}
        ]
    })");
}

// Turns the outcome of a read into text that can be compared. Only MapDataError is caught; an
// exception of another type leaves the function and fails the test.
std::string ErrorOf(const json& document) {
    try {
        content::ReadMapData(document, "map.json");
    } catch (const content::MapDataError& e) {
        return e.what();
    }
    // No expected message starts like this, so a bad document that is accepted fails its
    // comparison.
    return "(read without error)";
}

TEST(MapDataTest, ReadsPlotsRegionsAndTheSettingsThatDifferFromTheDefaults) {
    const content::MapData map = content::ReadMapData(SmallMap(), "map.json");
    EXPECT_EQ(map.StartGridId, 4749);
    ASSERT_EQ(map.Plots.size(), 3u);
    // The first plot gives no Region, so this 1 is the default.
    EXPECT_EQ(map.Plots[0].Region, 1);
    EXPECT_EQ(map.Plots[2].Region, 2);
    EXPECT_EQ(map.Plots[2].LinkedGridIds, std::vector<int>{4750});
    ASSERT_EQ(map.Plots[2].Objects.size(), 1u);
    EXPECT_EQ(map.Plots[2].Objects[0].Kind, "CropFarm");
    // Kind has its own field and is not repeated in Settings, which holds just the remaining three
    // keys with their JSON values.
    EXPECT_EQ(map.Plots[2].Objects[0].Settings,
              json::parse(R"({"FarmType": "Pizza", "Rows": 2, "Position": [1, 0, 2]})"));
    ASSERT_EQ(map.Regions.size(), 2u);
    ASSERT_EQ(map.Regions[0].Workers.size(), 1u);
    EXPECT_EQ(map.Regions[0].Workers[0].TargetGridIds, std::vector<int>{4751});
    // Region 2 has no Products key; a list left out is read as empty.
    EXPECT_TRUE(map.Regions[1].Products.empty());
}

// Each mistake is refused with the file, the plot or region, and what is wrong.
TEST(MapDataTest, BadDataIsRefusedWithWhereAndWhat) {
    struct Case {
        std::function<void(json&)> Edit;
        // Only the start of the expected error. The cases that list permitted names stop after the
        // first ones, so adding a name at the end of such a list does not break them.
        std::string Message;
    };
    const Case cases[] = {
        {[](json& m) { m["Plots"][1]["Objects"][0]["Kind"] = "CandyTre"; },
         "map.json: plot 4750: object 1 (CandyTre): unknown kind \"CandyTre\""},
        {[](json& m) { m["Plots"][1]["Objects"][0]["Rows"] = 3; },
         "map.json: plot 4750: object 1 (CandyTree): unknown setting \"Rows\""},
        {[](json& m) { m["Plots"][2]["Objects"][0]["FarmType"] = "Rice"; },
         "map.json: plot 4751: object 1 (CropFarm): setting \"FarmType\" must be one of Burger, Gatorade"},
        {[](json& m) { m["Plots"][2]["Objects"][0]["Rows"] = 2.5; },
         "map.json: plot 4751: object 1 (CropFarm): setting \"Rows\" must be an integer"},
        {[](json& m) { m["Plots"][2]["Objects"][0]["Columns"] = 0; },
         "map.json: plot 4751: object 1 (CropFarm): a crop farm needs at least one row and column"},
        {[](json& m) {
             // One number short of the three a position needs.
             m["Plots"][2]["Objects"][0]["Position"] = json::array({1, 2});
         },
         "map.json: plot 4751: object 1 (CropFarm): setting \"Position\" must be three numbers"},
        {[](json& m) {
             // Plot 4750 already has a tree, so this adds a second. Objects are counted from 1 in
             // the messages, which makes the new one object 2.
             m["Plots"][1]["Objects"].push_back({{"Kind", "CandyTree"}});
         },
         "map.json: plot 4750: object 2: a plot holds one candy tree at most"},
        {[](json& m) {
             // The outer braces become an array holding one object: nlohmann builds an object only
             // from a list whose elements are all pairs that start with a string.
             m["Plots"][0]["Objects"] = {{{"Kind", "MeatStorage"}, {"FirstRoute", json::array()}}};
         },
         "map.json: plot 4749: object 1 (MeatStorage): a meat storage's worker needs a point on each route"},
        {[](json& m) {
             // The first point is complete and the second lacks a number, so the check has to go
             // past the first point of a route to refuse this.
             m["Plots"][0]["Objects"] = {{{"Kind", "MeatStorage"}, {"SecondRoute", {{1, 0, 0}, {1, 0}}}}};
         },
         "map.json: plot 4749: object 1 (MeatStorage): setting \"SecondRoute\" must be three numbers"},
        {[](json& m) {
             m["Plots"][0]["Objects"] = {{{"Kind", "Sportsperson"}, {"Sport", "Yoga"}}};
         },
         "map.json: plot 4749: object 1 (Sportsperson): setting \"Sport\" must be one of Sprint, Burpee"},
        {[](json& m) { m["Plots"][1]["Objects"][0] = "CandyTree"; },
         "map.json: plot 4750: object 1 must be a JSON object with a \"Kind\" name"},
        {[](json& m) { m["Plots"][1]["Price"] = "cheap"; },
         "map.json: plot 4750: setting \"Price\" must be a number"},
        {[](json& m) { m["Plots"][1]["Price"] = -5; },
         "map.json: plot 4750: setting \"Price\" must not be negative"},
        {[](json& m) { m["Plots"][1]["Prise"] = 5; }, "map.json: plot 4750: unknown setting \"Prise\""},
        {[](json& m) { m["Plots"][1].erase("Id"); }, "map.json: plot #2: setting \"Id\" is missing"},
        {[](json& m) { m["Plots"][1]["Id"] = 1LL << 40; },
         "map.json: plot #2: setting \"Id\" must be an integer"},
        {[](json& m) { m["Plots"][1]["Id"] = 4749; }, "map.json: plot 4749: listed twice"},
        {[](json& m) { m["Plots"][1]["Region"] = 3; }, "map.json: plot 4750: Region 3 is not listed"},
        {[](json& m) { m["Plots"][1]["LinkedGridIds"] = json::array({4851}); },
         "map.json: plot 4750: LinkedGridIds names plot 4851, which is not listed"},
        {[](json& m) {
             // The object itself is well formed; what is refused is its reference to a plot that
             // the map does not list.
             m["Plots"][0]["Objects"] = {{{"Kind", "FinishPlace"}, {"RequiredGridId", 5851}}};
         },
         "map.json: plot 4749: object 1 (FinishPlace): RequiredGridId names plot 5851, which is not listed"},
        {[](json& m) {
             // Both journey ends require plot 4750, which is listed, so the reference check has
             // nothing to refuse. The limit counts across plots: the end on 4749 is accepted and
             // the one on 4750 is reported.
             m["Plots"][0]["Objects"] = {{{"Kind", "FinishPlace"}, {"RequiredGridId", 4750}}};
             m["Plots"][1]["Objects"] = {{{"Kind", "FinishPlace"}, {"RequiredGridId", 4750}}};
         },
         "map.json: plot 4750: object 1 (FinishPlace): the map holds one journey end at most"},
        {[](json& m) { m["Regions"][0]["BridgeGridId"] = 4760; },
         "map.json: region 1: BridgeGridId names plot 4760, which is not listed"},
        {[](json& m) { m["Regions"][0]["Products"] = json::array({"Tofu"}); },
         "map.json: region 1: setting \"Products\" must list names of Pig, Cow"},
        {[](json& m) { m["Regions"][0]["Workers"][0]["Product"] = 7; },
         "map.json: region 1: worker 1: setting \"Product\" must be one of"},
        {[](json& m) { m["Regions"][1]["RegionId"] = 1; }, "map.json: region 1: listed twice"},
        {[](json& m) { m["StartGridId"] = 1; }, "map.json: StartGridId names plot 1, which is not listed"},
        {[](json& m) { m["Plot"] = m["Plots"]; }, "map.json: unknown setting \"Plot\""},
        {[](json& m) { m = json::array(); }, "map.json: must be a JSON object"},
    };
    for (const Case& c : cases) {
        // Parsed anew for each case, so that one edit cannot leak into the next and every error
        // has a single cause.
        json document = SmallMap();
        c.Edit(document);
        const std::string error = ErrorOf(document);
        // Compares only as many characters as the case gives. An error shorter than that is
        // returned whole by substr and simply compares unequal, and the full text is printed on
        // failure.
        EXPECT_EQ(error.substr(0, c.Message.size()), c.Message) << error;
    }
}

TEST(MapDataTest, AFileThatIsMissingOrNotJsonIsNamedInTheError) {
    const std::filesystem::path dir = testing::TempDir();
    // One file per process, as other checkouts' tests may run beside this one.
    const std::filesystem::path broken = dir / ("broken-map-" + std::to_string(::getpid()) + ".json");
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before the loader opens it. The JSON breaks off after a comma, which no
    // parser can accept as complete.
    std::ofstream(broken) << "{\"StartGridId\": 4749,";
    for (const auto& [file, message] : {std::pair{dir / "no-such-map.json", std::string(": cannot be read")},
                                        std::pair{broken, std::string(": not valid JSON: ")}}) {
        try {
            content::LoadMapData(file);
            ADD_FAILURE() << file << " read without error";
        } catch (const content::MapDataError& e) {
            // Searching backwards from position 0 can match only at the very start, so a result of
            // 0 means the error begins with the path and the message. Whatever detail follows is
            // left open.
            EXPECT_EQ(std::string(e.what()).rfind(file.string() + message, 0), 0u) << e.what();
        }
    }
}

}  // namespace
