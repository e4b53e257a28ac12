#pragma once

#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Vector3.h"

namespace content {

// A member name of an enumeration as the map data spells it.
template <class E>
struct EnumName {
    std::string_view Name;
    E Value;
};

// Reads the settings of one scene object from its map entry, each with the class default when absent. A
// setting of the wrong type, an unknown enumeration name or a setting nobody read throws
// std::invalid_argument naming the setting, so a typo in the data never silently keeps a default.
class ObjectSettings {
  public:
    // Keys in `ignored` belong to the entry itself (its kind, its place) rather than to the object.
    explicit ObjectSettings(const nlohmann::json& settings, std::set<std::string, std::less<>> ignored = {});

    float Float(std::string_view key, float fallback);
    int Int(std::string_view key, int fallback);
    // A setting that has no default.
    int Int(std::string_view key);
    std::vector<int> Ints(std::string_view key);
    // A list of entries, each read by the caller; empty when absent.
    const nlohmann::json& List(std::string_view key);
    bool Bool(std::string_view key, bool fallback);
    engine::Vector3 Vector(std::string_view key, engine::Vector3 fallback);
    // A list of points, each [x, y, z].
    std::vector<engine::Vector3> Vectors(std::string_view key, std::vector<engine::Vector3> fallback);

    template <class E>
    E Enum(std::string_view key, std::span<const EnumName<E>> names, E fallback) {
        const nlohmann::json* value = Take(key);
        if (!value) return fallback;
        if (value->is_string()) {
            const auto& text = value->get_ref<const std::string&>();
            for (const EnumName<E>& name : names)
                if (name.Name == text) return name.Value;
        }
        throw std::invalid_argument(Describe(key) + " must be one of " + Names(names));
    }
    template <class E>
    std::vector<E> Enums(std::string_view key, std::span<const EnumName<E>> names) {
        std::vector<E> values;
        for (const nlohmann::json& entry : List(key)) {
            const EnumName<E>* match = nullptr;
            for (const EnumName<E>& name : names)
                if (entry.is_string() && name.Name == entry.get_ref<const std::string&>()) match = &name;
            if (!match) throw std::invalid_argument(Describe(key) + " must list names of " + Names(names));
            values.push_back(match->Value);
        }
        return values;
    }

    // Throws for the first setting that no read asked for.
    void CheckAllRead() const;

  private:
    const nlohmann::json* Take(std::string_view key);
    static std::string Describe(std::string_view key);
    static engine::Vector3 ToVector(std::string_view key, const nlohmann::json& value);
    static bool IsInt(const nlohmann::json& value);
    template <class E>
    static std::string Names(std::span<const EnumName<E>> names) {
        std::string text;
        for (const EnumName<E>& name : names) text += (text.empty() ? "" : ", ") + std::string(name.Name);
        return text;
    }

    const nlohmann::json& settings_;
    std::set<std::string, std::less<>> read_;
};

}  // namespace content
