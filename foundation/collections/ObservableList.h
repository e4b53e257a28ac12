#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/json/JsonUtility.h"
#include "foundation/collections/IObservableModel.h"
#include "foundation/collections/detail/SlotMap.h"

namespace ZantraUtils {

// A list that raises Changed after every change of its content, and also whenever an element that is
// an observable model raises PropertyChanged (one subscription per occurrence of the model). Its JSON
// form is {"_list":[...]}; elements read from a text are not watched, copies made from a list are.
template <class T>
class ObservableList {
  public:
    ObservableList() = default;

    // The elements of `newList` in order, model elements watched; raises nothing.
    ObservableList(const ObservableList& newList) {
        _list.reserve(newList._list.size());
        for (const T& item : newList._list) {
            _list.push_back(item);
            Watch(item);
        }
    }
    // Takes over the elements and the watches of `other`, which is left empty.
    ObservableList(ObservableList&& other) : _list(std::move(other._list)) {
        other._list.clear();
        ++other.version_;
        for (const T& item : _list) {
            if (IObservableModel* m = detail::AsModel(item)) {
                if (m->PropertyChanged().Unsubscribe(other.Handler()))
                    m->PropertyChanged().Subscribe(Handler());
            }
        }
    }
    ObservableList& operator=(const ObservableList&) = delete;
    ObservableList& operator=(ObservableList&&) = delete;

    // Lets go of the models it watches; raises nothing (its listeners may be gone already).
    ~ObservableList() {
        for (const T& item : _list) Unwatch(item);
    }

    engine::Event<>& Changed() { return changed_; }

    std::size_t Count() const { return _list.size(); }
    bool IsReadOnly() const { return false; }

    void Add(T item) {
        _list.push_back(item);
        ++version_;
        changed_.Raise();
        Watch(item);
    }

    // Removes the first equal element (shared objects by identity); false when there is none.
    bool Remove(const T& item) {
        for (std::size_t i = 0; i < _list.size(); ++i) {
            if (detail::ElementEquals(_list[i], item)) {
                _list.erase(_list.begin() + static_cast<std::ptrdiff_t>(i));
                ++version_;
                changed_.Raise();
                Unwatch(item);
                return true;
            }
        }
        return false;
    }

    // Empties the list, letting go of every watched occurrence, and raises Changed once, also when the
    // list was already empty.
    void Clear() {
        for (std::size_t i = _list.size(); i-- > 0;) Unwatch(_list[i]);
        _list.clear();
        ++version_;
        changed_.Raise();
    }

    bool Contains(const T& item) const {
        for (const T& e : _list)
            if (detail::ElementEquals(e, item)) return true;
        return false;
    }

    // std::out_of_range when the elements do not fit from `arrayIndex` on.
    void CopyTo(std::vector<T>& array, std::size_t arrayIndex) const {
        if (arrayIndex > array.size() || array.size() - arrayIndex < _list.size())
            throw std::out_of_range(
                "Destination array was not long enough. Check the destination index, length, and the array's "
                "lower bounds.");
        for (std::size_t i = 0; i < _list.size(); ++i) array[arrayIndex + i] = _list[i];
    }

    // The indexer's get; std::out_of_range outside 0 to Count - 1.
    const T& operator[](int key) const { return _list[Checked(key)]; }

    // The indexer's set: replaces the element, lets go of the replaced one and watches the new one, so
    // that a change inside the new element is reported and one inside the old element no longer is.
    void Set(int key, T value) {
        const std::size_t i = Checked(key);
        T old = std::move(_list[i]);
        _list[i] = value;
        ++version_;
        Unwatch(old);
        changed_.Raise();
        Watch(value);
    }

    void RaiseChangedEvent() { changed_.Raise(); }

    // Enumeration in order; std::logic_error once the list has changed under it.
    class Iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;
        Iterator() = default;
        Iterator(const ObservableList* list, std::size_t pos)
            : list_(list), pos_(pos), version_(list->version_) {}
        reference operator*() const {
            Check();
            return list_->_list[pos_];
        }
        pointer operator->() const { return &**this; }
        Iterator& operator++() {
            Check();
            ++pos_;
            return *this;
        }
        bool operator==(const Iterator& o) const { return pos_ == o.pos_; }

      private:
        void Check() const {
            if (list_->version_ != version_) detail::ThrowModified();
        }
        const ObservableList* list_ = nullptr;
        std::size_t pos_ = 0;
        std::uint64_t version_ = 0;
    };
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, _list.size()); }

    // The stored elements, for the JSON form.
    const std::vector<T>& Items() const { return _list; }

    // Replaces the content with elements read from storage: no event, the old elements are let go of and
    // the new ones are not watched.
    void ReplaceFromStorage(std::vector<T> items) {
        for (const T& item : _list) Unwatch(item);
        _list = std::move(items);
        ++version_;
    }

  private:
    engine::Delegate<> Handler() { return engine::Delegate<>(this, &ObservableList::RaiseChangedEvent); }
    void Watch(const T& item) {
        if (IObservableModel* m = detail::AsModel(item)) m->PropertyChanged().Subscribe(Handler());
    }
    void Unwatch(const T& item) {
        if (IObservableModel* m = detail::AsModel(item)) m->PropertyChanged().Unsubscribe(Handler());
    }
    std::size_t Checked(int key) const {
        if (key < 0 || static_cast<std::size_t>(key) >= _list.size())
            throw std::out_of_range(
                "Index was out of range. Must be non-negative and less than the size of the collection. "
                "(Parameter 'index')");
        return static_cast<std::size_t>(key);
    }

    engine::Event<> changed_;
    std::vector<T> _list;
    std::uint64_t version_ = 0;
};

}  // namespace ZantraUtils

namespace engine {

// {"_list":[...]}. Reading keeps the content when the member is missing.
template <class T>
struct JsonForm<ZantraUtils::ObservableList<T>> {
    static Json Write(ZantraUtils::ObservableList<T>& list) {
        std::vector<T> items = list.Items();
        Json obj = Json::object();
        obj["_list"] = JsonForm<std::vector<T>>::Write(items);
        return obj;
    }
    static void Read(const Json& j, ZantraUtils::ObservableList<T>& list) {
        if (!j.is_object()) throw JsonFormError("an object was expected");
        auto it = j.find("_list");
        if (it == j.end()) return;
        std::vector<T> items;
        try {
            JsonForm<std::vector<T>>::Read(*it, items);
        } catch (const JsonFormError& e) {
            throw JsonFormError(std::string("member \"_list\": ") + e.what());
        }
        list.ReplaceFromStorage(std::move(items));
    }
};

}  // namespace engine
