#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace engine {

using Json = nlohmann::ordered_json;

// A stored text that does not fit the record it is read into (not JSON, not an object, a member of the
// wrong kind, a number outside its field's range).
class JsonFormError : public std::runtime_error {
  public:
    explicit JsonFormError(const std::string& message) : std::runtime_error(message) {}
};

// The engine's serialisation-callback contract: the first hook runs before a record is written, the
// second after its stored fields have been read.
class ISerializationCallbackReceiver {
  public:
    virtual ~ISerializationCallbackReceiver() = default;
    virtual void OnBeforeSerialize() = 0;
    virtual void OnAfterDeserialize() = 0;
};

// One stored field of a record: its member name and where it lives.
template <class C, class M>
struct JsonField {
    const char* Name;
    M C::*Member;
};

// A record opts in with a public static member that lists its stored fields in declaration order:
//     static auto JsonFields() { return std::make_tuple(engine::Field("_prefix", &ScientificFloat::_prefix),
//     ...); }
template <class C, class M>
constexpr JsonField<C, M> Field(const char* name, M C::*member) {
    return {name, member};
}

template <class T>
concept JsonRecord = requires {
    T::JsonFields();
};

template <class T>
concept HasBeforeSerialize = requires(T& t) {
    t.OnBeforeSerialize();
};
template <class T>
concept HasAfterDeserialize = requires(T& t) {
    t.OnAfterDeserialize();
};

// How one kind of value is written and read. Specialise it for a type with a form of its own.
template <class T, class Enable = void>
struct JsonForm;

namespace detail {
Json FloatValue(float value);
float ReadFloat(const Json& j, const char* what);
double ReadDouble(const Json& j, const char* what);
std::int64_t ReadInteger(const Json& j, std::int64_t min, std::int64_t max, const char* what);
std::uint64_t ReadUnsigned(const Json& j, std::uint64_t max, const char* what);
Json Parse(std::string_view text);
}  // namespace detail

template <>
struct JsonForm<bool> {
    static Json Write(const bool& v) { return v; }
    static void Read(const Json& j, bool& v) {
        if (!j.is_boolean()) throw JsonFormError("a boolean was expected");
        v = j.get<bool>();
    }
};

template <>
struct JsonForm<float> {
    static Json Write(const float& v) { return detail::FloatValue(v); }
    static void Read(const Json& j, float& v) { v = detail::ReadFloat(j, "a single-precision number"); }
};

template <>
struct JsonForm<double> {
    static Json Write(const double& v) { return v; }
    static void Read(const Json& j, double& v) { v = detail::ReadDouble(j, "a number"); }
};

template <class T>
struct JsonForm<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static Json Write(const T& v) { return v; }
    static void Read(const Json& j, T& v) {
        if constexpr (std::is_signed_v<T>)
            v = static_cast<T>(detail::ReadInteger(j, std::numeric_limits<T>::min(),
                                                   std::numeric_limits<T>::max(), "an integer"));
        else
            v = static_cast<T>(detail::ReadUnsigned(j, std::numeric_limits<T>::max(), "an unsigned integer"));
    }
};

// Enumerations are stored as their number.
template <class T>
struct JsonForm<T, std::enable_if_t<std::is_enum_v<T>>> {
    using U = std::underlying_type_t<T>;
    static Json Write(const T& v) { return static_cast<U>(v); }
    static void Read(const Json& j, T& v) {
        U u{};
        JsonForm<U>::Read(j, u);
        v = static_cast<T>(u);
    }
};

template <>
struct JsonForm<std::string> {
    static Json Write(const std::string& v) { return v; }
    static void Read(const Json& j, std::string& v) {
        if (!j.is_string()) throw JsonFormError("a text was expected");
        v = j.get<std::string>();
    }
};

class JsonUtility;

template <class T>
struct JsonForm<std::vector<T>> {
    static Json Write(std::vector<T>& v);
    static void Read(const Json& j, std::vector<T>& v);
};

// An absent array is written as an empty one; a missing or null member leaves it absent.
template <class T>
struct JsonForm<std::optional<std::vector<T>>> {
    static Json Write(std::optional<std::vector<T>>& v) {
        if (!v) return Json::array();
        return JsonForm<std::vector<T>>::Write(*v);
    }
    static void Read(const Json& j, std::optional<std::vector<T>>& v) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        std::vector<T> items;
        JsonForm<std::vector<T>>::Read(j, items);
        v = std::move(items);
    }
};

// A shared record is written as the record; an absent one as a record with its defaults. Reading
// always makes a new object.
template <class T>
struct JsonForm<std::shared_ptr<T>, std::enable_if_t<JsonRecord<T>>> {
    static Json Write(std::shared_ptr<T>& v);
    static void Read(const Json& j, std::shared_ptr<T>& v);
};

template <class T>
struct JsonForm<T, std::enable_if_t<JsonRecord<T>>> {
    static Json Write(T& v);
    static void Read(const Json& j, T& v);
};

// The engine's JSON form of a record: its stored fields in declaration order, compact. Reading keeps
// the defaults of members that are missing and ignores members the record does not have. The record's
// before-serialise hook runs before it is written and its after-deserialise hook after it was read,
// also for records nested in it.
class JsonUtility {
  public:
    template <class T>
    static std::string ToJson(T& record) {
        return ToJsonValue(record).dump();
    }
    template <class T>
    static std::string ToJson(const T& record) requires(!HasBeforeSerialize<T>) {
        return ToJsonValue(const_cast<T&>(record)).dump();
    }

    template <class T>
    static Json ToJsonValue(T& value) {
        return JsonForm<std::remove_cv_t<T>>::Write(value);
    }

    // A new record from the text. JsonFormError when the text is not a JSON object of its form.
    template <class T>
    static T FromJson(std::string_view text) {
        T record{};
        FromJsonOverwrite(text, record);
        return record;
    }
    template <class T>
    static std::shared_ptr<T> FromJsonShared(std::string_view text) {
        auto record = std::make_shared<T>();
        FromJsonOverwrite(text, *record);
        return record;
    }

    // Reads the text's members into an existing record.
    template <class T>
    static void FromJsonOverwrite(std::string_view text, T& record) {
        Json j = detail::Parse(text);
        if (!j.is_object()) throw JsonFormError("JSON text is not an object");
        FromJsonValue(j, record);
    }

    template <class T>
    static void FromJsonValue(const Json& j, T& value) {
        JsonForm<T>::Read(j, value);
    }
};

template <class T>
Json JsonForm<std::vector<T>>::Write(std::vector<T>& v) {
    Json arr = Json::array();
    for (std::size_t i = 0; i < v.size(); ++i) {
        if constexpr (std::is_same_v<T, bool>) {
            bool b = v[i];
            arr.push_back(JsonForm<bool>::Write(b));
        } else {
            arr.push_back(JsonForm<T>::Write(v[i]));
        }
    }
    return arr;
}

template <class T>
void JsonForm<std::vector<T>>::Read(const Json& j, std::vector<T>& v) {
    if (!j.is_array()) throw JsonFormError("an array was expected");
    std::vector<T> items;
    items.reserve(j.size());
    for (const auto& element : j) {
        T item{};
        JsonForm<T>::Read(element, item);
        items.push_back(std::move(item));
    }
    v = std::move(items);
}

template <class T>
Json JsonForm<std::shared_ptr<T>, std::enable_if_t<JsonRecord<T>>>::Write(std::shared_ptr<T>& v) {
    if (!v) {
        T defaults{};
        return JsonForm<T>::Write(defaults);
    }
    return JsonForm<T>::Write(*v);
}

template <class T>
void JsonForm<std::shared_ptr<T>, std::enable_if_t<JsonRecord<T>>>::Read(const Json& j,
                                                                         std::shared_ptr<T>& v) {
    auto record = std::make_shared<T>();
    JsonForm<T>::Read(j, *record);
    v = std::move(record);
}

template <class T>
Json JsonForm<T, std::enable_if_t<JsonRecord<T>>>::Write(T& v) {
    if constexpr (HasBeforeSerialize<T>) v.OnBeforeSerialize();
    Json obj = Json::object();
    std::apply(
        [&](const auto&... field) { ((obj[field.Name] = JsonUtility::ToJsonValue(v.*(field.Member))), ...); },
        T::JsonFields());
    return obj;
}

template <class T>
void JsonForm<T, std::enable_if_t<JsonRecord<T>>>::Read(const Json& j, T& v) {
    if (!j.is_object()) throw JsonFormError("an object was expected");
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    auto it = j.find(field.Name);
                    if (it == j.end()) return;
                    try {
                        JsonUtility::FromJsonValue(*it, v.*(field.Member));
                    } catch (const JsonFormError& e) {
                        throw JsonFormError(std::string("member \"") + field.Name + "\": " + e.what());
                    }
                }(),
                ...);
        },
        T::JsonFields());
    if constexpr (HasAfterDeserialize<T>) v.OnAfterDeserialize();
}

}  // namespace engine
