#pragma once

#include <string>
#include <string_view>

namespace engine {

// The 32 named layers that objects, physics masks and cameras use.
class Layers {
  public:
    static constexpr int Count = 32;
    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static void SetLayerName(int layer, std::string name);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
