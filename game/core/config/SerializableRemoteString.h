#pragma once

#include <string>
#include <tuple>

#include "backend/remote/RemoteString.h"
#include "engine/json/JsonUtility.h"

namespace game {

// A text that a scene can hold in place of a plain one and, when it has a key, let the server tune.
struct SerializableRemoteString {
    bool _hasRemoteKey = false;
    std::string _key;
    std::string _defaultValue;

    // The default without a key; otherwise the setting's current value, read through a setting made for
    // this read.
    std::string Value() const {
        if (!_hasRemoteKey) return _defaultValue;
        return ZantraGM::RemoteString(_key, _defaultValue).Value();
    }

    static auto JsonFields() {
        return std::make_tuple(engine::Field("_hasRemoteKey", &SerializableRemoteString::_hasRemoteKey),
                               engine::Field("_key", &SerializableRemoteString::_key),
                               engine::Field("_defaultValue", &SerializableRemoteString::_defaultValue));
    }
};

}  // namespace game
