#pragma once

#include <string>
#include <vector>

namespace engine {

// The engine's request of a device permission by its platform name. Off the device nothing can be
// granted: the request is only recorded, so callers can be checked.
class Permission {
  public:
    static void RequestUserPermission(const std::string& permission);
    static const std::vector<std::string>& Requested();
};

}  // namespace engine
