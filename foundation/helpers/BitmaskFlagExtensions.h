#pragma once

#include <cstdint>
#include <type_traits>

namespace Game::Scripts::Helpers {

template <class E>
concept Int32Enum = std::is_enum_v<E> && sizeof(std::underlying_type_t<E>) == sizeof(std::int32_t);

struct BitmaskFlagHelper {
    // True when the two share at least one set bit: a flag of 0 is never set, a flag of several bits is set
    // when any one of them is.
    template <Int32Enum E>
    static bool IsSet(E flags, E flag) {
        return (static_cast<std::int32_t>(flags) & static_cast<std::int32_t>(flag)) != 0;
    }
};

}  // namespace Game::Scripts::Helpers

namespace Game::Scripts::Extensions {

struct BitmaskFlagExtensions {
    template <Helpers::Int32Enum E>
    static bool Contains(E flags, E flag) {
        return Helpers::BitmaskFlagHelper::IsSet(flags, flag);
    }
};

}  // namespace Game::Scripts::Extensions
