/*
 * Plays the game's backend on the loopback interface for development, keeping one record per
 * device in memory and on disk. The constructor loads the records before it starts the server,
 * whose handlers then work under one mutex. A handshake creates or finds a device and hands out
 * its token; later posts are matched to the device by that token, which also yields the key for
 * the encrypted payloads. Session reports bring numbered deltas that are patched into the player
 * data, and the record is then written back.
 */
#include "tests/support/backend/DevBackend.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "backend/identity/ZanGmConfig.h"
#include "backend/net/ZanGmSecurity.h"
#include "engine/json/JsonUtility.h"
#include "foundation/json/JsonDiffPatch.h"
#include "tests/support/backend/BackendAnswers.h"

namespace testsupport::backend {

namespace fs = std::filesystem;
using engine::Json;

// What is remembered of one device, in memory and in its file. Data is the player data as JSON
// text, and DiffCount is the count of the last delta applied to it, so the two have to change
// together.
struct DevBackend::Device {
    std::string DeviceId;
    std::int64_t PlayerId = 0;
    std::string Token;
    std::uint64_t DiffCount = 0;
    std::string Data = "{}";
};

namespace {

constexpr const char* kTracker = "/tracker";
// What the record file of a device is called: the device id, which the handshake checked, and this.
constexpr const char* kRecordExtension = ".device.json";

// Device ids name files: only short ids of letters, digits, '-' and '_' are taken.
bool UsableDeviceId(const std::string& id) {
    // Letters are compared by range, so the locale has no say. Dots and slashes fall outside the
    // set, so an id cannot lead to another directory, and the 64 character limit keeps file names
    // short.
    return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_';
    });
}

std::string NewToken() {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device source;
    // The distribution includes both ends. The array holds 62 characters and a terminating null,
    // so its size is 63 and the last index to pick is 61.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string token;
    for (int i = 0; i < 24; ++i) token += kLetters[pick(source)];
    return token;
}

std::int64_t NowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The reason goes both to the error output and into the answer, whose return code is -1 where
// successful calls send 0.
LoopbackAnswer Refused(int status, const std::string& why) {
    std::fprintf(stderr, "tondera_devserver: refused: %s\n", why.c_str());
    return {status, ServerAnswer(-1, {{"message", why}})};
}

const std::string* Field(const ReceivedRequest& request, std::string_view name) {
    return request.Field(name);
}

// Why the value cannot be the remote settings, none when it can: the game reads each setting through its
// text form, which objects and lists of lists do not have.
std::optional<std::string> SettingsFault(const Json& settings) {
    if (!settings.is_object()) return "the remote settings are not a JSON object of setting names to values";
    for (const auto& [name, value] : settings.items()) {
        if (name.empty()) return "a remote setting has no name";
        // A list is usable when no element is an object or a list: ["a", 1] passes, [[1]] does
        // not. An empty list passes.
        bool usable = !value.is_object();
        if (value.is_array())
            for (const Json& element : value) usable = usable && !element.is_object() && !element.is_array();
        if (!usable)
            return "the remote setting \"" + name + "\" is not a text, a number, a boolean or a list of them";
    }
    return std::nullopt;
}

}  // namespace

DevBackend::DevBackend(Settings settings) : settings_(std::move(settings)) {
    // Checked first, so that bad settings fail before a directory is created or a port is opened.
    if (auto fault = SettingsFault(settings_.RemoteSettings)) throw std::invalid_argument(*fault);
    std::error_code ec;
    fs::create_directories(settings_.DataDirectory, ec);
    if (ec)
        throw std::runtime_error("cannot use the data directory '" + settings_.DataDirectory.string() +
                                 "': " + ec.message());
    // The server is not running yet, so the records can be filled in without the lock.
    Load();
    server_ = std::make_unique<LoopbackServer>(settings_.Port);
    server_->SetRecording(false);
    const std::string tracker = kTracker;
    server_->Serve(tracker + "/initialize", [this](const ReceivedRequest& r) { return Initialize(r); });
    server_->Serve(tracker + "/updateSessionData",
                   [this](const ReceivedRequest& r) { return SessionData(r); });
    // These posts are only checked for their sender and counted, except that the last one also
    // clears the player data.
    for (const char* path :
         {"/updateSessionDataSuccess", "/updatePlayerProgress", "/performance", "/setPlayerProperty",
          "/updateSession", "/updatePlayerAppsFlyerAttributes", "/updatePlayerPushAttributes",
          "/updatePlayerAdvertiserId", "/deleteRemotePlayerData"})
        server_->Serve(tracker + path, [this](const ReceivedRequest& r) { return Accept(r); });
    // Lies outside the tracker prefix, asks for no key and is not counted in served_. The time is
    // sent as text, unlike the number in the handshake.
    server_->Serve("/getServerTime", [](const ReceivedRequest&) {
        return LoopbackAnswer{200, Json{{"timestamp", std::to_string(NowMilliseconds())}}.dump()};
    });
}

Json DevBackend::ReadRemoteSettings(const fs::path& file) {
    const std::string named = "the remote settings '" + file.string() + "'";
    std::error_code ec;
    // With the error code, a missing file gives false instead of a filesystem exception, so the
    // caller gets the message below. An empty file gets past the reading and is reported as not
    // being JSON.
    if (!fs::is_regular_file(file, ec)) throw std::runtime_error(named + " are not a file one can read");
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) throw std::runtime_error("cannot read " + named);
    Json settings;
    try {
        settings = Json::parse(text.str());
    } catch (const Json::parse_error& e) {
        throw std::runtime_error(named + " are not JSON: " + e.what());
    }
    // The constructor makes the same check, but only here can the message name the file.
    if (auto fault = SettingsFault(settings)) throw std::runtime_error(named + ": " + *fault);
    return settings;
}

DevBackend::~DevBackend() {
    // The server's thread goes first: no handler may run on a backend being taken apart.
    server_.reset();
}

int DevBackend::Port() const {
    return server_->Port();
}

std::string DevBackend::BaseUrl() const {
    return server_->BaseUrl();
}

// Returns a copy made under the lock, since the server's thread may replace the text at any
// moment. An unknown device gives no value, which differs from a known one whose data is "{}".
std::optional<std::string> DevBackend::PlayerData(const std::string& deviceId) const {
    std::lock_guard lock(mutex_);
    const auto it = devices_.find(deviceId);
    if (it == devices_.end()) return std::nullopt;
    return it->second.Data;
}

// Paths are counted without the tracker prefix, as in "/initialize". Refused requests do not
// count, and a path never served gives 0.
int DevBackend::Served(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto it = served_.find(path);
    return it == served_.end() ? 0 : it->second;
}

// Checks the game's id and key before it looks at the device id, so a stranger's request creates
// no record. A known device gets its old player id, token and data again.
LoopbackAnswer DevBackend::Initialize(const ReceivedRequest& request) {
    std::lock_guard lock(mutex_);
    const std::string* key = Field(request, "secretKey");
    const std::string* game = Field(request, "gameId");
    if (!key || *key != settings_.SecretKey || !game || *game != std::to_string(settings_.GameId))
        return Refused(403, "the handshake does not carry this game's id and key");
    const std::string* deviceId = Field(request, "deviceId");
    if (!deviceId || !UsableDeviceId(*deviceId))
        return Refused(400, "the handshake carries no usable device id");

    auto [it, isNew] = devices_.try_emplace(*deviceId);
    Device& device = it->second;
    if (isNew) {
        // Player ids go on from the highest one known, starting at 1001. With 1001 and 1004 on
        // record the next is 1005. The new entry is already in the map, but its id is still 0 and
        // cannot raise the maximum.
        std::int64_t highest = 1000;
        for (const auto& [id, other] : devices_) highest = std::max(highest, other.PlayerId);
        device.DeviceId = *deviceId;
        device.PlayerId = highest + 1;
        device.Token = NewToken();
        Store(device);
    }
    // The key comes from the token sent in this same answer, so the receiver can derive it and
    // open the two encrypted members.
    const auto payloadKey = ZantraGM::ZanGmConfig::SecurityKeyFor(device.Token);
    // The player data goes in as a string holding JSON, not as a nested object, and the count is
    // text as well. The receiver therefore has to parse twice.
    const Json content{{"data", device.Data},
                       {"remotePlayerDataDiffCount", std::to_string(device.DiffCount)}};
    const Json gameSettings{{"remotePlayerDataEnabled", true}};
    Json answer{{"playerId", device.PlayerId},
                {"token", device.Token},
                {"gameSettings", gameSettings.dump()},
                {"serverTime", NowMilliseconds()},
                {"settings", ZantraGM::ZanGmSecurity::Encrypt(settings_.RemoteSettings.dump(), *payloadKey)},
                {"remotePlayerData", ZantraGM::ZanGmSecurity::Encrypt(content.dump(), *payloadKey)}};
    if (!settings_.CountryCode.empty()) answer["countryCode"] = settings_.CountryCode;
    ++served_["/initialize"];
    return {200, ServerAnswer(0, answer)};
}

// After the handshake a device sends its token as the secretKey. A player id is optional, but one
// that is sent has to match. The pointer leads into devices_, so the caller has to hold the mutex
// while using it.
DevBackend::Device* DevBackend::Sender(const ReceivedRequest& request) {
    const std::string* key = Field(request, "secretKey");
    const std::string* player = Field(request, "playerId");
    if (!key) return nullptr;
    for (auto& [id, device] : devices_)
        if (*key == device.Token && (!player || *player == std::to_string(device.PlayerId))) return &device;
    return nullptr;
}

// Works in two passes: it first collects and checks the deltas, then applies them to a copy of the
// player data. A refusal at any point leaves the device as it was.
LoopbackAnswer DevBackend::SessionData(const ReceivedRequest& request) {
    std::lock_guard lock(mutex_);
    Device* device = Sender(request);
    if (!device) return Refused(403, "a session report without a known device's token");
    const std::string* sealed = Field(request, "sessionData");
    if (!sealed) return Refused(400, "a session report without its data");
    Json upload;
    try {
        // A failed decryption and a text that is not JSON both end in the same refusal.
        upload = Json::parse(
            ZantraGM::ZanGmSecurity::Decrypt(*sealed, *ZantraGM::ZanGmConfig::SecurityKeyFor(device->Token)));
    } catch (const std::exception& e) {
        return Refused(400, std::string("a session report that cannot be read: ") + e.what());
    }
    const Json* list =
        upload.is_object() && upload.contains("impressionDataList") ? &upload["impressionDataList"] : nullptr;
    if (!list || !list->is_array()) return Refused(400, "a session report without its records");

    // The deltas in the order of their counts; a count already applied is a record sent again.
    std::vector<std::pair<std::uint64_t, std::string>> deltas;
    for (const Json& record : *list) {
        if (!record.is_object()) continue;
        const auto r = record.find("r");
        const auto c = record.find("c");
        // Records without delta text are passed over, as they carry nothing to apply. One that has
        // a delta but no unsigned count refuses the whole report, because its place in the order
        // is unknown.
        if (r == record.end() || !r->is_string() || r->get<std::string>().empty()) continue;
        if (c == record.end() || !c->is_number_unsigned()) return Refused(400, "a delta without its count");
        deltas.emplace_back(c->get<std::uint64_t>(), r->get<std::string>());
    }
    std::sort(deltas.begin(), deltas.end());
    try {
        foundation::json::JsonDiffPatch patcher;
        // Patching a copy keeps the stored data and count untouched if a later delta throws.
        Json copy = Json::parse(device->Data);
        std::uint64_t count = device->DiffCount;
        for (const auto& [c, delta] : deltas) {
            // With a stored count of 3 and deltas numbered 5, 3 and 4, the sort gives 3, 4, 5; 3
            // is skipped, 4 and 5 are applied, and the count becomes 5. Gaps are accepted, and of
            // two deltas with the same new count only the first in sorted order is applied.
            if (c <= count) continue;
            copy = patcher.Patch(std::move(copy), Json::parse(delta));
            count = c;
        }
        device->Data = copy.dump();
        device->DiffCount = count;
    } catch (const std::exception& e) {
        return Refused(400, std::string("a delta that does not fit the player data: ") + e.what());
    }
    Store(*device);
    ++served_["/updateSessionData"];
    return {200, ServerAnswer(0)};
}

LoopbackAnswer DevBackend::Accept(const ReceivedRequest& request) {
    std::lock_guard lock(mutex_);
    Device* device = Sender(request);
    const std::string* key = Field(request, "secretKey");
    // The performance report is the one post that may come before the handshake, under the game's key.
    if (!device && !(key && *key == settings_.SecretKey))
        return Refused(403, request.Path + " from an unknown sender");
    // Accept is registered only for paths under the tracker prefix, so cutting its length is
    // valid: "/tracker/performance" becomes "/performance".
    const std::string path = request.Path.substr(std::string_view(kTracker).size());
    if (path == "/deleteRemotePlayerData" && device) {
        // DiffCount is kept, so later deltas still need a higher count to be applied.
        device->Data = "{}";
        Store(*device);
    }
    ++served_[path];
    return {200, ServerAnswer(0)};
}

void DevBackend::Load() {
    for (const auto& entry : fs::directory_iterator(settings_.DataDirectory)) {
        const std::string name = entry.path().filename().string();
        const std::string extension = kRecordExtension;
        // Only names ending in the extension, with something before it, are records. A temporary
        // file such as "a.device.json.new" is passed over.
        if (name.size() <= extension.size() ||
            name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
            continue;
        try {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            const Json record = Json::parse(text.str());
            Device device;
            device.DeviceId = record.at("deviceId").get<std::string>();
            device.PlayerId = record.at("playerId").get<std::int64_t>();
            device.Token = record.at("token").get<std::string>();
            device.DiffCount = record.at("diffCount").get<std::uint64_t>();
            device.Data = record.at("data").get<std::string>();
            // The id inside the record, not the file name, becomes the map key and later names the
            // file that Store writes, so it has to meet the same rule as in the handshake.
            if (!UsableDeviceId(device.DeviceId)) throw std::runtime_error("the device id is not usable");
            devices_[device.DeviceId] = std::move(device);
        } catch (const std::exception& e) {
            // Left as it is: a record we cannot read is never overwritten by a fresh one in silence.
            throw std::runtime_error("cannot read the device record '" + entry.path().string() +
                                     "': " + e.what());
        }
    }
}

// Writes the whole record to a temporary file beside the real one and then renames it. A failure
// is only reported on the error output, and the device in memory stays in use.
void DevBackend::Store(const Device& device) const {
    const Json record{{"deviceId", device.DeviceId},
                      {"playerId", device.PlayerId},
                      {"token", device.Token},
                      {"diffCount", device.DiffCount},
                      {"data", device.Data}};
    const fs::path file = settings_.DataDirectory / (device.DeviceId + kRecordExtension);
    const fs::path temporary = file.string() + ".new";
    {
        // The block closes the stream before the rename, so the buffered text has been handed over
        // by the time the file takes its final name.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << record.dump(2) << '\n';
        if (!out) {
            std::fprintf(stderr, "tondera_devserver: cannot write '%s'\n", temporary.string().c_str());
            return;
        }
    }
    // Renamed over the old one, so that a kill leaves either record whole.
    std::error_code ec;
    fs::rename(temporary, file, ec);
    if (ec)
        std::fprintf(stderr, "tondera_devserver: cannot write '%s': %s\n", file.string().c_str(),
                     ec.message().c_str());
}

}  // namespace testsupport::backend
