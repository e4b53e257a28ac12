#pragma once

#include <string>
#include <utility>

#include "backend/remote/RemoteString.h"

namespace ZantraGM {

// A server-tunable text that holds JSON. The server sends such a setting as one text value holding the
// JSON; the reader parses it.
class RemoteJsonString : public RemoteString {
  public:
    RemoteJsonString(std::string remoteKey, std::string defaultValue)
        : RemoteString(std::move(remoteKey), std::move(defaultValue)) {}
};

}  // namespace ZantraGM
