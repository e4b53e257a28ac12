/*
 * Turns the JSON answer of the handshake into a typed HandshakeAnswer, or throws MalformedAnswer
 * naming the member that failed. The small converters each fix how strict one kind of value is,
 * and ReadHandshakeAnswer applies them member by member to a local result, so a caller never
 * receives a half-read answer. The order matters: a new token decides the key that opens the
 * player properties and the player data, and the answer's settings decide whether the player data
 * is read.
 */
#include "backend/client/detail/HandshakeAnswer.h"

#include <cmath>
#include <exception>
#include <limits>
#include <string_view>

#include "backend/client/ZanGm.h"
#include "backend/core/JsonMembers.h"
#include "backend/net/ZanGmSecurity.h"
#include "backend/remote/SettingValues.h"
#include "foundation/device/DateTimeExtensions.h"

namespace ZantraGM::detail {
namespace {

using engine::Json;

// The member, or nullptr when it is absent or null.
const Json* Member(const Json& object, std::string_view key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

// Never returns, so the converters can end with a call to it instead of a return value.
[[noreturn]] void Malformed(std::string_view key, std::string_view why) {
    throw MalformedAnswer("\"" + std::string(key) + "\" " + std::string(why));
}

// As values convert to 32-bit integers: whole numbers in range, reals rounded half to even, decimal
// texts, and true and false as 1 and 0.
int ToInt32(const Json& value, std::string_view key) {
    constexpr auto lo = std::numeric_limits<std::int32_t>::min();
    constexpr auto hi = std::numeric_limits<std::int32_t>::max();
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        // Compared as unsigned 64-bit before narrowing, so a huge number is refused instead of
        // wrapping into a valid int.
        if (v <= static_cast<std::uint64_t>(hi)) return static_cast<int>(v);
    } else if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v >= lo && v <= hi) return static_cast<int>(v);
    } else if (value.is_number_float()) {
        // Rounding comes before the range check: 2.5 becomes 2 and 3.5 becomes 4, while
        // 2147483647.5 rounds up to 2147483648 and is refused.
        const double v = std::nearbyint(value.get<double>());
        if (std::isfinite(v) && v >= lo && v <= hi) return static_cast<int>(v);
    } else if (value.is_string()) {
        if (auto v = SettingValues::ParseIntText(value.get_ref<const std::string&>())) return *v;
    } else if (value.is_boolean()) {
        return value.get<bool>() ? 1 : 0;
    }
    // Reached by arrays and objects, and also by numbers and texts of an accepted kind that failed
    // their range or parse check above.
    Malformed(key, "is not a 32-bit integer");
}

// As values convert to booleans: true and false, numbers as not 0, and "true"/"false" in any case.
bool ToBool(const Json& value, std::string_view key) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number_integer() || value.is_number_unsigned()) return value.get<std::int64_t>() != 0;
    if (value.is_number_float()) {
        const double v = value.get<double>();
        if (!std::isnan(v)) return v != 0.0;
    }
    if (value.is_string()) {
        if (auto v = SettingValues::ParseBoolText(value.get_ref<const std::string&>())) return *v;
    }
    Malformed(key, "is not a boolean");
}

// Unlike ToBool, a 1 or the text "true" is refused here, which fails the whole answer.
bool StrictBool(const Json& value, std::string_view key) {
    if (!value.is_boolean()) Malformed(key, "is not a boolean");
    return value.get<bool>();
}

// Reals and texts are refused even when their value is whole: 5 passes, 5.0 does not. Unsigned
// values above the signed maximum fail too.
std::int64_t WholeNumber(const Json& value, std::string_view key) {
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return static_cast<std::int64_t>(v);
    } else if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    Malformed(key, "is not a 64-bit whole number");
}

// Decimal digits with blanks around, within 64 bits; anything else counts as 0.
std::uint64_t CountFromText(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return 0;
    text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    std::uint64_t count = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, since unsigned arithmetic would wrap silently. At
        // 1844674407370955161, a next digit of 5 still fits and gives the largest 64-bit value,
        // while a 6 makes the whole text count as 0.
        if (count > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return 0;
        count = count * 10 + digit;
    }
    return count;
}

// Never rejects the answer: a missing member, a negative number, a real or any other kind simply
// counts as 0.
std::uint64_t DiffCount(const Json* value) {
    if (value == nullptr) return 0;
    if (value->is_number_unsigned()) return value->get<std::uint64_t>();
    if (value->is_string()) return CountFromText(value->get_ref<const std::string&>());
    return 0;
}

// The result refers into the JSON value, so it must not outlive that value.
const std::string& Text(const Json& value, std::string_view key) {
    if (!value.is_string()) Malformed(key, "is not a text");
    return value.get_ref<const std::string&>();
}

// Turns a failure to open the envelope into a MalformedAnswer that names the member, so callers
// have a single kind of error to handle.
std::string Open(const std::string& envelope, const ZanGmConfig::PayloadKey& key, std::string_view member) {
    try {
        return ZanGmSecurity::Decrypt(envelope, key);
    } catch (const EnvelopeError& e) {
        Malformed(member, std::string("cannot be opened: ") + e.what());
    }
}

}  // namespace

// The current key and settings are only read; adopting the token, settings and other results is
// left to the caller. The first bad member ends the reading with an exception.
HandshakeAnswer ReadHandshakeAnswer(const engine::Json& parameters,
                                    const std::optional<ZanGmConfig::PayloadKey>& currentKey,
                                    const ZanGmPlayerProperties* properties,
                                    const ZanGmGameSettings& currentSettings) {
    if (!parameters.is_object()) throw MalformedAnswer("the answer is not a JSON object");
    HandshakeAnswer answer;

    const Json* playerId = Member(parameters, "playerId");
    // The player id and the game settings are the two members an answer cannot do without.
    if (playerId == nullptr) Malformed("playerId", "is missing");
    answer.PlayerId = WholeNumber(*playerId, "playerId");
    // 0 stands for no player: applying it would raise Initialized while the client reads as not
    // initialised.
    if (answer.PlayerId == 0) Malformed("playerId", "is 0");

    if (const Json* v = Member(parameters, ZanGm::MaintenanceKey))
        answer.IsMaintenance = StrictBool(*v, ZanGm::MaintenanceKey);

    if (const Json* v = Member(parameters, "experimentId")) {
        answer.ExperimentId = ToInt32(*v, "experimentId");
        // The variant is looked at only beside an experiment id; on its own it is ignored, even
        // when malformed.
        if (const Json* variant = Member(parameters, "experimentVariant"))
            answer.ExperimentVariant = ToInt32(*variant, "experimentVariant");
    }

    // Starts as the key in use and is replaced when the answer brings a token. The encrypted
    // members below must therefore be read after the token, or they would be opened with the old
    // key.
    std::optional<ZanGmConfig::PayloadKey> key = currentKey;
    if (const Json* v = Member(parameters, "token")) {
        const std::string& token = Text(*v, "token");
        auto tokenKey = ZanGmConfig::SecurityKeyFor(token);
        // A token that yields no key is refused before it is stored, so an accepted token always
        // has a working key behind it.
        if (!tokenKey) Malformed("token", "cannot make a payload key");
        answer.Token = token;
        key = tokenKey;
    }

    if (const Json* v = Member(parameters, "isTestDevice")) answer.IsTestDevice = ToBool(*v, "isTestDevice");

    // Without a property reader the member is skipped entirely, so its content cannot fail the
    // answer.
    if (const Json* v = Member(parameters, "playerProperties"); v != nullptr && properties != nullptr) {
        std::string text = Text(*v, "playerProperties");
        if (key) text = Open(text, *key, "playerProperties");
        try {
            answer.PlayerProperties = properties->ReadPropertyLists(text);
        } catch (const engine::JsonFormError& e) {
            Malformed("playerProperties", std::string("is not a property object: ") + e.what());
        }
    }

    const Json* settings = Member(parameters, ZanGm::GameSettingsKey);
    if (settings == nullptr) Malformed(ZanGm::GameSettingsKey, "is missing");
    try {
        // Taken as text; an object sent as such reads alike.
        answer.GameSettings = ZanGmGameSettings::FromJson(
            settings->is_string() ? settings->get_ref<const std::string&>() : settings->dump());
    } catch (const engine::JsonFormError& e) {
        Malformed(ZanGm::GameSettingsKey, std::string("is not a settings object: ") + e.what());
    }

    if (const Json* v = Member(parameters, ZanGm::ServerTimeKey)) {
        std::int64_t milliseconds = 0;
        if (v->is_string()) {
            const std::string& text = v->get_ref<const std::string&>();
            // Counts the characters the parser consumed, because std::stoll stops quietly at the
            // first one that does not fit. For "12ab" it is 2 against a size of 4, so the text is
            // refused; a text with no number or one out of range throws and leaves 0.
            std::size_t used = 0;
            try {
                milliseconds = std::stoll(text, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used == 0 || used != text.size())
                Malformed(ZanGm::ServerTimeKey, "is not a 64-bit whole number");
        } else {
            milliseconds = WholeNumber(*v, ZanGm::ServerTimeKey);
        }
        try {
            // A number can fit in 64 bits and still lie outside the dates the conversion supports,
            // so its range error becomes a malformed answer as well.
            answer.ServerTime = ZantraUtils::DateTimeExtensions::FromUnixTimestamp(milliseconds);
        } catch (const std::out_of_range&) {
            Malformed(ZanGm::ServerTimeKey, "lies beyond the calendar");
        }
    }

    // The switch for remote player data may arrive in this very answer, so it is read from a copy
    // of the current settings with the answer's laid over them. When the result is off, player
    // data that was sent is ignored.
    ZanGmGameSettings overlaid = currentSettings;
    overlaid.CopyFrom(answer.GameSettings);
    if (overlaid.remotePlayerDataEnabled) {
        if (const Json* v = Member(parameters, ZanGm::PlayerDataKey)) {
            const std::string& envelope = Text(*v, ZanGm::PlayerDataKey);
            // The key may come from this answer's token or from the one already in use; only when
            // both are absent is the data refused.
            if (!key) Malformed(ZanGm::PlayerDataKey, "came without a token for its payload key");
            Json content;
            try {
                content = JsonMembers::ParseObject(Open(envelope, *key, ZanGm::PlayerDataKey),
                                                   ZanGm::PlayerDataKey);
            } catch (const engine::JsonFormError& e) {
                Malformed(ZanGm::PlayerDataKey, std::string("is not an object: ") + e.what());
            }
            // Filled separately and moved into the answer only when complete. Inside the envelope
            // the data text is required, the dirty flag may be absent but must be a real boolean,
            // and an unusable difference count falls back to 0.
            RemotePlayerDataAnswer data;
            const Json* text = Member(content, ZanGm::PlayerDataContentKey);
            if (text == nullptr) Malformed(ZanGm::PlayerDataKey, "has no \"data\"");
            data.Data = Text(*text, ZanGm::PlayerDataContentKey);
            data.DiffCount = DiffCount(Member(content, ZanGm::PlayerDataDiffCountKey));
            if (const Json* dirty = Member(content, ZanGm::PlayerDataIsDirtyKey))
                data.IsDirty = StrictBool(*dirty, ZanGm::PlayerDataIsDirtyKey);
            answer.RemotePlayerData = std::move(data);
        }
    }
    return answer;
}

}  // namespace ZantraGM::detail
