#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/json/JsonUtility.h"
#include "foundation/collections/IObservableModel.h"
#include "foundation/collections/detail/SlotMap.h"

namespace ZantraUtils {

// A dictionary that raises Changed after every change of its content, and whenever a value that is an
// observable model raises PropertyChanged. Its JSON form is {"_keys":[...],"_values":[...]}, moved in
// and out of the map by its serialisation hooks; an empty dictionary writes two empty arrays.
template <class TKey, class TValue>
class ObservableDict : public engine::ISerializationCallbackReceiver {
  public:
    using Map = detail::SlotMap<TKey, TValue>;
    using Pair = std::pair<TKey, TValue>;

    ObservableDict() = default;

    // The entries of `other` in its order, model values watched; raises nothing.
    ObservableDict(const ObservableDict& other) {
        _dict.Reserve(other._dict.Count());
        for (const auto& kv : other._dict) {
            _dict.Set(kv.first, kv.second);
            Watch(kv.second);
        }
    }
    // Takes over the entries and the watches of `other`, which is left empty.
    ObservableDict(ObservableDict&& other) {
        for (const auto& kv : other._dict) {
            _dict.Set(kv.first, kv.second);
            if (IObservableModel* m = detail::AsModel(kv.second)) {
                if (m->PropertyChanged().Unsubscribe(other.Handler()))
                    m->PropertyChanged().Subscribe(Handler());
            }
        }
        other._dict.Clear();
        _keys = std::move(other._keys);
        _values = std::move(other._values);
    }
    ObservableDict& operator=(const ObservableDict&) = delete;
    ObservableDict& operator=(ObservableDict&&) = delete;

    // Lets go of the models it watches; raises nothing (its listeners may be gone already).
    ~ObservableDict() override {
        for (const auto& kv : _dict) Unwatch(kv.second);
    }

    engine::Event<>& Changed() { return changed_; }

    // std::out_of_range for a missing key.
    const TValue& operator[](const TKey& key) const { return const_cast<Map&>(_dict).At(key); }

    // The indexer's set: adds or replaces, then raises Changed. A replaced model value is let go of and
    // the new one watched.
    void Set(const TKey& key, TValue value) {
        if (TValue* current = _dict.Find(key)) {
            TValue old = std::move(*current);
            _dict.Set(key, value);
            Unwatch(old);
        } else {
            _dict.Set(key, value);
        }
        changed_.Raise();
        Watch(value);
    }

    detail::KeyCollection<TKey, TValue> Keys() const { return detail::KeyCollection<TKey, TValue>(_dict); }
    detail::ValueCollection<TKey, TValue> Values() const {
        return detail::ValueCollection<TKey, TValue>(_dict);
    }
    std::size_t Count() const { return _dict.Count(); }
    bool IsReadOnly() const { return false; }
    bool ContainsKey(const TKey& key) const { return _dict.Contains(key); }
    bool TryGetValue(const TKey& key, TValue& value) const {
        if (const TValue* v = _dict.Find(key)) {
            value = *v;
            return true;
        }
        value = TValue{};
        return false;
    }

    // std::invalid_argument for a present key, before anything changes.
    void Add(const TKey& key, TValue value) {
        _dict.Add(key, value);
        changed_.Raise();
        Watch(value);
    }
    void Add(const Pair& pair) { Add(pair.first, pair.second); }

    bool Remove(const TKey& key) {
        TValue* v = _dict.Find(key);
        if (!v) return false;
        Unwatch(*v);
        _dict.Remove(key);
        changed_.Raise();
        return true;
    }

    // Lets go of every model value, empties the map and raises Changed once, also when it was empty.
    void Clear() {
        for (const auto& kv : _dict) Unwatch(kv.second);
        _dict.Clear();
        changed_.Raise();
    }

    bool Contains(const Pair& pair) const {
        const TValue* v = _dict.Find(pair.first);
        return v && detail::ElementEquals(*v, pair.second);
    }
    [[noreturn]] void CopyTo(std::vector<Pair>&, std::size_t) const { NotImplemented(); }
    [[noreturn]] bool Remove(const Pair&) { NotImplemented(); }

    auto begin() const { return _dict.begin(); }
    auto end() const { return _dict.end(); }

    void RaiseChangedEvent() { changed_.Raise(); }

    // Moves the entries into _keys and _values, in enumeration order; both absent for an empty map.
    void OnBeforeSerialize() override {
        if (_dict.Count() == 0) {
            _keys.reset();
            _values.reset();
            return;
        }
        std::vector<TKey> keys;
        std::vector<TValue> values;
        keys.reserve(_dict.Count());
        values.reserve(_dict.Count());
        for (const auto& kv : _dict) {
            keys.push_back(kv.first);
            values.push_back(kv.second);
        }
        _keys = std::move(keys);
        _values = std::move(values);
    }

    // With both arrays present the map is rebuilt from them: a repeated key keeps its last value, a key
    // without a value gets the default. Raises nothing and watches nothing new; values the map held
    // before are let go of. The arrays are absent afterwards in every case.
    void OnAfterDeserialize() override {
        if (_keys && _values) {
            for (const auto& kv : _dict) Unwatch(kv.second);
            _dict.Clear();
            _dict.Reserve(_keys->size());
            for (std::size_t i = 0; i < _keys->size(); ++i)
                _dict.Set((*_keys)[i], i < _values->size() ? (*_values)[i] : TValue{});
        }
        _keys.reset();
        _values.reset();
    }

    const std::optional<std::vector<TKey>>& StoredKeys() const { return _keys; }
    const std::optional<std::vector<TValue>>& StoredValues() const { return _values; }

    static auto JsonFields() {
        return std::make_tuple(engine::Field("_keys", &ObservableDict::_keys),
                               engine::Field("_values", &ObservableDict::_values));
    }

  private:
    [[noreturn]] static void NotImplemented() {
        throw std::logic_error("The method or operation is not implemented.");
    }
    engine::Delegate<> Handler() { return engine::Delegate<>(this, &ObservableDict::RaiseChangedEvent); }
    void Watch(const TValue& value) {
        if (IObservableModel* m = detail::AsModel(value)) m->PropertyChanged().Subscribe(Handler());
    }
    void Unwatch(const TValue& value) {
        if (IObservableModel* m = detail::AsModel(value)) m->PropertyChanged().Unsubscribe(Handler());
    }

    engine::Event<> changed_;
    Map _dict;
    std::optional<std::vector<TKey>> _keys;
    std::optional<std::vector<TValue>> _values;
};

}  // namespace ZantraUtils
