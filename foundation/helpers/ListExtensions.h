#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace Game::Scripts::Extensions {

// List helpers over the engine's random source.
struct ListExtensions {
    static constexpr int MaxPredicateDraws = 100;

    // With a predicate: up to 100 random draws, the first drawn element that passes is returned; after 100
    // misses, or without a predicate, one more drawn element is returned untested. Throws
    // std::out_of_range for an empty list, where no index can be drawn.
    template <class T>
    static T& GetRandomElement(std::vector<T>& list, const std::function<bool(const T&)>& predicate = {}) {
        return GetRandomElement(list, 0, static_cast<int>(list.size()), predicate);
    }

    // The same, drawing indices in [startIndex, endIndex). Throws std::out_of_range when that range is
    // empty or leaves the list.
    template <class T>
    static T& GetRandomElement(std::vector<T>& list, int startIndex, int endIndex,
                               const std::function<bool(const T&)>& predicate = {}) {
        if (startIndex < 0 || endIndex > static_cast<int>(list.size()) || startIndex >= endIndex)
            throw std::out_of_range("GetRandomElement: no index to draw from");
        if (predicate) {
            for (int i = 0; i < MaxPredicateDraws; ++i) {
                T& candidate = list[static_cast<std::size_t>(engine::Random::Range(startIndex, endIndex))];
                if (predicate(candidate)) return candidate;
            }
        }
        return list[static_cast<std::size_t>(engine::Random::Range(startIndex, endIndex))];
    }

    // In place: for each i from 0 to count - 2, swap element i with one drawn from [i, count).
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        const int count = static_cast<int>(list.size());
        for (int i = 0; i < count - 1; ++i) {
            int j = engine::Random::Range(i, count);
            using std::swap;
            swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
        }
    }

    // The elements from startIndex up to, not including, the index `count`: the second argument is an end
    // index, as the code base has always used it. Empty when it is not past startIndex; throws
    // std::out_of_range when the range leaves the list.
    template <class T>
    static std::vector<T> Subset(const std::vector<T>& list, int startIndex, int count) {
        std::vector<T> result;
        if (count <= startIndex) return result;
        if (startIndex < 0 || count > static_cast<int>(list.size()))
            throw std::out_of_range("Subset: range outside the list");
        result.assign(list.begin() + startIndex, list.begin() + count);
        return result;
    }

    // The index of the first element that is the very same object as o (not merely equal), or -1. For a
    // list of pointers the pointees are compared by address; for a list of values, the elements' own
    // addresses.
    template <class T, class O>
    static int IndexOf(const std::vector<T>& list, const O& o) {
        const void* wanted = Identity(o);
        for (std::size_t i = 0; i < list.size(); ++i)
            if (Identity(list[i]) == wanted) return static_cast<int>(i);
        return -1;
    }

  private:
    template <class P>
    static const void* Identity(const std::shared_ptr<P>& p) {
        return p.get();
    }
    template <class P>
    static const void* Identity(P* const& p) {
        return p;
    }
    template <class V>
    requires(!std::is_pointer_v<V>) static const void* Identity(const V& v) { return std::addressof(v); }
};

}  // namespace Game::Scripts::Extensions
