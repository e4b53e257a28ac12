/*
 * Turns the map's JSON into plot and region rows and refuses it at the first fault with a message
 * that says where it is. ReadMapData first reads each entry by itself, through ReadPlot and
 * ReadRegion, then CheckReferences compares ids across the finished lists. The readers throw
 * std::invalid_argument, and each level on the way out adds its place before it becomes a
 * MapDataError. LoadMapData adds the file and parsing steps, and the Shipped functions share one
 * map loaded on first use.
 */
#include "content/world/MapData.h"

#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

#include "content/world/ObjectSettings.h"
#include "content/world/PlotObjects.h"

#ifndef TONDERA_CONTENT_DIR
#error "TONDERA_CONTENT_DIR names the source tree's content folder; the build sets it"
#endif

namespace content {

namespace {

using game::WorkerCollectTypes;

// The texts are static and complete before the list is built, so an entry can refer to its string:
// a vector still growing would move the strings.
const std::vector<EnumName<WorkerCollectTypes>>& ProductNames() {
    static const std::vector<EnumName<WorkerCollectTypes>> names = [] {
        // The stored names of the members, so the data spells products as the barns' records do.
        static std::vector<std::string> texts;
        // Takes the members as running without gaps from 0 to Strawberry; one added after it would
        // not be known to the map data.
        for (int i = 0; i <= static_cast<int>(WorkerCollectTypes::Strawberry); ++i)
            texts.push_back(game::WorkerCollectTypeName(static_cast<WorkerCollectTypes>(i)));
        std::vector<EnumName<WorkerCollectTypes>> list;
        for (std::size_t i = 0; i < texts.size(); ++i)
            list.push_back({texts[i], static_cast<WorkerCollectTypes>(i)});
        return list;
    }();
    return names;
}

// Zero passes. The fallback is tested too, so a row's default must not be negative either.
float NonNegative(ObjectSettings& s, std::string_view key, float fallback) {
    const float value = s.Float(key, fallback);
    if (value < 0.0f)
        throw std::invalid_argument("setting \"" + std::string(key) + "\" must not be negative");
    return value;
}

PlotRow ReadPlot(const nlohmann::json& entry, int& id) {
    ObjectSettings s(entry);
    PlotRow row;
    // Handed out at once, before the check, so that an error in a later setting can name the plot
    // by its id.
    row.Id = id = s.Int("Id");
    // Row 3, column 5 has the id 305.
    if (row.Id <= 0) throw std::invalid_argument("setting \"Id\" must be row x 100 + column, above 0");
    row.Price = NonNegative(s, "Price", row.Price);
    row.Region = s.Int("Region", row.Region);
    row.Rewarded = s.Bool("Rewarded", row.Rewarded);
    row.RequiredRewardedAmount = NonNegative(s, "RequiredRewardedAmount", row.RequiredRewardedAmount);
    row.PreRequiredGridAmount = s.Int("PreRequiredGridAmount", row.PreRequiredGridAmount);
    if (row.PreRequiredGridAmount < 0)
        throw std::invalid_argument("setting \"PreRequiredGridAmount\" must not be negative");
    row.RequiredGridId = s.Int("RequiredGridId", row.RequiredGridId);
    row.LinkedGridIds = s.Ints("LinkedGridIds");
    int trees = 0;
    const nlohmann::json& objects = s.List("Objects");
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const nlohmann::json& o = objects[i];
        const std::string where = "object " + std::to_string(i + 1);
        if (!o.is_object() || !o.contains("Kind") || !o["Kind"].is_string())
            throw std::invalid_argument(where + " must be a JSON object with a \"Kind\" name");
        PlotObject object{o["Kind"].get<std::string>(), o};
        // Kind has its own field, so it leaves the settings before they are checked as the
        // object's own.
        object.Settings.erase("Kind");
        try {
            // Built here once and dropped, so that every setting is checked before any scene is built.
            (void)PreparePlotObject(object, {});
        } catch (const std::invalid_argument& e) {
            // Each level puts its place in front, giving for example "file: plot 305: object 2
            // (CandyTree): cause".
            throw std::invalid_argument(where + " (" + object.Kind + "): " + e.what());
        }
        // A tree's saved count is keyed by its plot's id: two trees on a plot would share it.
        if (object.Kind == "CandyTree" && ++trees > 1)
            throw std::invalid_argument(where + ": a plot holds one candy tree at most");
        row.Objects.push_back(std::move(object));
    }
    // Stays after the last read, since a setting read below it would still count as unread.
    s.CheckAllRead();
    return row;
}

RegionRow ReadRegion(const nlohmann::json& entry, int& id) {
    ObjectSettings s(entry);
    RegionRow row;
    row.RegionId = id = s.Int("RegionId");
    if (row.RegionId < 1) throw std::invalid_argument("setting \"RegionId\" must be 1 or more");
    // No fallback is given, and CheckReferences wants both ids listed, so a region cannot go
    // without a bridge plot and a barn plot.
    row.BridgeGridId = s.Int("BridgeGridId");
    row.BarnGridId = s.Int("BarnGridId");
    row.BarnOffset = s.Vector("BarnOffset", row.BarnOffset);
    row.Products = s.Enums<WorkerCollectTypes>("Products", ProductNames());
    const nlohmann::json& workers = s.List("Workers");
    for (std::size_t i = 0; i < workers.size(); ++i) {
        try {
            ObjectSettings w(workers[i]);
            WorkerRow worker;
            worker.Product = w.Enum<WorkerCollectTypes>("Product", ProductNames(), worker.Product);
            worker.TargetGridIds = w.Ints("TargetGridIds");
            w.CheckAllRead();
            row.Workers.push_back(std::move(worker));
        } catch (const std::invalid_argument& e) {
            throw std::invalid_argument("worker " + std::to_string(i + 1) + ": " + e.what());
        }
    }
    s.CheckAllRead();
    return row;
}

// Reads one entry of a list, naming it in the message by its id once that is known, else by its place.
template <class Read>
auto Entry(const std::string& source, const char* what, std::size_t index, Read read) {
    // 0 means not known yet. Both readers refuse 0 as an id, so it cannot stand for a valid entry;
    // the third entry is then named #3.
    int id = 0;
    try {
        return read(id);
    } catch (const std::invalid_argument& e) {
        const std::string name = id != 0 ? std::to_string(id) : "#" + std::to_string(index + 1);
        throw MapDataError(source + ": " + what + " " + name + ": " + e.what());
    }
}

// The id sets are filled before any reference is looked up, so a plot may name one listed after
// it.
void CheckReferences(const MapData& map, const std::string& source) {
    std::set<int> plots;
    for (const PlotRow& row : map.Plots)
        if (!plots.insert(row.Id).second)
            throw MapDataError(source + ": plot " + std::to_string(row.Id) + ": listed twice");
    std::set<int> regions;
    for (const RegionRow& row : map.Regions)
        if (!regions.insert(row.RegionId).second)
            throw MapDataError(source + ": region " + std::to_string(row.RegionId) + ": listed twice");
    const auto fail = [&](const char* what, int id, const std::string& text) {
        throw MapDataError(source + ": " + what + " " + std::to_string(id) + ": " + text);
    };
    const auto plot = [&](const char* what, int id, const char* field, int target) {
        if (!plots.contains(target))
            fail(what, id,
                 std::string(field) + " names plot " + std::to_string(target) + ", which is not listed");
    };
    if (!plots.contains(map.StartGridId))
        throw MapDataError(source + ": StartGridId names plot " + std::to_string(map.StartGridId) +
                           ", which is not listed");
    for (const PlotRow& row : map.Plots) {
        if (!regions.contains(row.Region))
            fail("plot", row.Id, "Region " + std::to_string(row.Region) + " is not listed");
        // 0 means no required plot, so only other values are looked up.
        if (row.RequiredGridId != 0) plot("plot", row.Id, "RequiredGridId", row.RequiredGridId);
        for (int linked : row.LinkedGridIds) {
            plot("plot", row.Id, "LinkedGridIds", linked);
            if (linked == row.Id) fail("plot", row.Id, "LinkedGridIds names the plot itself");
        }
    }
    // Counted over the whole map, not for each plot.
    int finishes = 0;
    for (const PlotRow& row : map.Plots)
        for (std::size_t i = 0; i < row.Objects.size(); ++i) {
            if (row.Objects[i].Kind != "FinishPlace") continue;
            const std::string where = "object " + std::to_string(i + 1) + " (FinishPlace): ";
            // The journey's end has one controller, which the game controller holds.
            if (++finishes > 1) fail("plot", row.Id, where + "the map holds one journey end at most");
            // A field left out is not looked up. The settings are still raw JSON, so the
            // conversion to int relies on ReadPlot having checked them: a text here would throw a
            // JSON error, not a MapDataError.
            for (const char* field : {"RequiredGridId", "EndBridgeGridId"})
                if (row.Objects[i].Settings.contains(field))
                    plot("plot", row.Id, (where + field).c_str(), row.Objects[i].Settings[field].get<int>());
        }
    for (const RegionRow& row : map.Regions) {
        // Unlike RequiredGridId, 0 gets no exemption here.
        plot("region", row.RegionId, "BridgeGridId", row.BridgeGridId);
        plot("region", row.RegionId, "BarnGridId", row.BarnGridId);
        for (const WorkerRow& worker : row.Workers)
            for (int target : worker.TargetGridIds) plot("region", row.RegionId, "TargetGridIds", target);
    }
}

}  // namespace

MapData ReadMapData(const nlohmann::json& document, const std::string& source) {
    MapData map;
    try {
        ObjectSettings top(document);
        map.StartGridId = top.Int("StartGridId");
        const nlohmann::json& plots = top.List("Plots");
        const nlohmann::json& regions = top.List("Regions");
        // Checked before the entries, so a fault in the top level is reported ahead of one in a
        // plot.
        top.CheckAllRead();
        for (std::size_t i = 0; i < plots.size(); ++i)
            map.Plots.push_back(Entry(source, "plot", i, [&](int& id) { return ReadPlot(plots[i], id); }));
        for (std::size_t i = 0; i < regions.size(); ++i)
            map.Regions.push_back(
                Entry(source, "region", i, [&](int& id) { return ReadRegion(regions[i], id); }));
    } catch (const std::invalid_argument& e) {
        throw MapDataError(source + ": " + e.what());
    }
    // Outside the try, as its errors already carry the source.
    CheckReferences(map, source);
    return map;
}

MapData LoadMapData(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw MapDataError(file.string() + ": cannot be read");
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        throw MapDataError(file.string() + ": not valid JSON: " + e.what());
    }
    return ReadMapData(document, file.string());
}

// The folder is fixed when the program is built, so the source tree must still be there at run
// time.
std::filesystem::path ShippedMapFile() {
    return std::filesystem::path(TONDERA_CONTENT_DIR) / "world" / "MainMap.json";
}

const MapData& ShippedMap() {
    // Loaded on the first call, and later changes to the file are not seen. If loading throws, the
    // static stays unset and the next call tries again.
    static const MapData map = LoadMapData(ShippedMapFile());
    return map;
}

// The reference points into the shared map and stays valid while the program runs; the first use
// can throw as ShippedMap does.
const std::vector<PlotRow>& ShippedPlots() {
    return ShippedMap().Plots;
}

const std::vector<RegionRow>& ShippedRegions() {
    return ShippedMap().Regions;
}

}  // namespace content
