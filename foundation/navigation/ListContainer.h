#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace ZantraNavigation {

// A list of content types, as the scene's tables hold them.
class ListContainer {
  public:
    ListContainer() = default;
    ListContainer(std::initializer_list<std::string> items) : List(items) {}
    explicit ListContainer(std::vector<std::string> items) : List(std::move(items)) {}

    bool Contains(const std::string& contentType) const {
        return std::find(List.begin(), List.end(), contentType) != List.end();
    }

    std::vector<std::string> List;
};

}  // namespace ZantraNavigation
