#pragma once

#include <any>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/json/JsonUtility.h"
#include "foundation/collections/detail/SlotMap.h"

namespace ZantraUtils::SerializableDictionary {

// A dictionary that the engine can store: it works on its live map and mirrors it into two parallel
// arrays, m_keys and m_values, when it is about to be stored, and rebuilds the map from them after it
// was loaded. The JSON form is {"m_keys":[...],"m_values":[...]}.
// TValueStorage is the stored form of a value; SetValue and GetValue convert between the two.
template <class TKey, class TValue, class TValueStorage>
class SerializableDictionaryBase : public engine::ISerializationCallbackReceiver {
  public:
    using Map = detail::SlotMap<TKey, TValue>;
    using Pair = std::pair<TKey, TValue>;

    SerializableDictionaryBase() = default;

    // The typed operations, on the live map.
    TValue& operator[](const TKey& key) { return m_dict.At(key); }
    const TValue& operator[](const TKey& key) const { return const_cast<Map&>(m_dict).At(key); }
    // The indexer's set: adds or replaces.
    void Set(const TKey& key, TValue value) { m_dict.Set(key, std::move(value)); }
    detail::KeyCollection<TKey, TValue> Keys() const { return detail::KeyCollection<TKey, TValue>(m_dict); }
    detail::ValueCollection<TKey, TValue> Values() const {
        return detail::ValueCollection<TKey, TValue>(m_dict);
    }
    bool ContainsKey(const TKey& key) const { return m_dict.Contains(key); }
    // std::invalid_argument for a key already present.
    void Add(const TKey& key, TValue value) { m_dict.Add(key, std::move(value)); }
    void Add(const Pair& pair) { m_dict.Add(pair.first, pair.second); }
    bool Remove(const TKey& key) { return m_dict.Remove(key); }
    bool TryGetValue(const TKey& key, TValue& value) const {
        if (const TValue* v = m_dict.Find(key)) {
            value = *v;
            return true;
        }
        value = TValue{};
        return false;
    }
    std::size_t Count() const { return m_dict.Count(); }
    bool IsReadOnly() const { return false; }
    void Clear() { m_dict.Clear(); }
    bool Contains(const Pair& pair) const {
        const TValue* v = m_dict.Find(pair.first);
        return v && *v == pair.second;
    }
    bool Remove(const Pair& pair) {
        if (!Contains(pair)) return false;
        return m_dict.Remove(pair.first);
    }
    // std::out_of_range when the pairs do not fit from `index` on.
    void CopyTo(std::vector<Pair>& pairs, std::size_t index) const {
        if (index > pairs.size() || pairs.size() - index < Count())
            throw std::out_of_range(
                "Destination array is not long enough to copy all the items in the collection.");
        for (const auto& kv : m_dict) pairs[index++] = kv;
    }
    auto begin() const { return m_dict.begin(); }
    auto end() const { return m_dict.end(); }

    // The untyped operations: a key of another type is simply not there.
    bool Contains(const std::any& key) const {
        const TKey* k = std::any_cast<TKey>(&key);
        return k && !detail::IsNullKey(*k) && m_dict.Contains(*k);
    }
    // Empty when the key is missing or not a key of this dictionary.
    std::any GetUntyped(const std::any& key) const {
        const TKey* k = std::any_cast<TKey>(&key);
        if (!k || detail::IsNullKey(*k)) return {};
        const TValue* v = m_dict.Find(*k);
        return v ? std::any(*v) : std::any();
    }
    // std::invalid_argument when the key or the value is not of this dictionary's types.
    void SetUntyped(const std::any& key, const std::any& value) {
        const TKey* k = std::any_cast<TKey>(&key);
        const TValue* v = std::any_cast<TValue>(&value);
        if (!k || !v) throw std::invalid_argument("The key or the value is not of the dictionary's type.");
        m_dict.Set(*k, *v);
    }
    bool IsSynchronized() const { return false; }

    // Fills both arrays from the map, in its enumeration order; the map stays as it is.
    void OnBeforeSerialize() override {
        std::vector<TKey> keys;
        std::vector<TValueStorage> values(m_dict.Count());
        keys.reserve(m_dict.Count());
        int i = 0;
        for (const auto& kv : m_dict) {
            keys.push_back(kv.first);
            SetValue(values, i++, kv.second);
        }
        m_keys = std::move(keys);
        m_values = std::move(values);
    }

    // Rebuilds the map from the arrays and drops them. Arrays that are absent or differ in length leave
    // map and arrays as they were; a repeated key keeps its last value; an absent key stops the rebuild
    // with std::invalid_argument, keeping the entries before it and the arrays.
    void OnAfterDeserialize() override {
        if (!m_keys || !m_values || m_keys->size() != m_values->size()) return;
        m_dict.Clear();
        for (std::size_t i = 0; i < m_keys->size(); ++i)
            m_dict.Set((*m_keys)[i], GetValue(*m_values, static_cast<int>(i)));
        m_keys.reset();
        m_values.reset();
    }

    const std::optional<std::vector<TKey>>& StoredKeys() const { return m_keys; }
    const std::optional<std::vector<TValueStorage>>& StoredValues() const { return m_values; }

  protected:
    virtual void SetValue(std::vector<TValueStorage>& storage, int i, const TValue& value) = 0;
    virtual TValue GetValue(const std::vector<TValueStorage>& storage, int i) = 0;

    Map m_dict;
    std::optional<std::vector<TKey>> m_keys;
    std::optional<std::vector<TValueStorage>> m_values;
};

// The concrete form: values are stored as they are.
template <class TKey, class TValue>
class SerializableDictionary : public SerializableDictionaryBase<TKey, TValue, TValue> {
  public:
    using Base = SerializableDictionaryBase<TKey, TValue, TValue>;
    SerializableDictionary() = default;

    static auto JsonFields() {
        return std::make_tuple(engine::Field("m_keys", &SerializableDictionary::m_keys),
                               engine::Field("m_values", &SerializableDictionary::m_values));
    }

  protected:
    void SetValue(std::vector<TValue>& storage, int i, const TValue& value) override {
        storage[static_cast<std::size_t>(i)] = value;
    }
    TValue GetValue(const std::vector<TValue>& storage, int i) override {
        return storage[static_cast<std::size_t>(i)];
    }
};

}  // namespace ZantraUtils::SerializableDictionary
