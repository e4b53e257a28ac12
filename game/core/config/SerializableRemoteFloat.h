#pragma once

#include <string>
#include <tuple>

#include "backend/remote/RemoteFloat.h"
#include "engine/json/JsonUtility.h"

namespace game {

// A float that a scene can hold in place of a plain one and, when it has a key, let the server tune.
struct SerializableRemoteFloat {
    bool _hasRemoteKey = false;
    std::string _key;
    float _defaultValue = 0.0f;

    // The default without a key; otherwise the setting's current value, read through a setting made for
    // this read.
    float Value() const {
        if (!_hasRemoteKey) return _defaultValue;
        return ZantraGM::RemoteFloat(_key, _defaultValue).Value();
    }

    static auto JsonFields() {
        return std::make_tuple(engine::Field("_hasRemoteKey", &SerializableRemoteFloat::_hasRemoteKey),
                               engine::Field("_key", &SerializableRemoteFloat::_key),
                               engine::Field("_defaultValue", &SerializableRemoteFloat::_defaultValue));
    }
};

}  // namespace game
