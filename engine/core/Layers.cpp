/*
 * Translates between layer names, indices and bit masks over one process-local table of names. The
 * table starts from Defaults(), and a name changed through SetLayerName shows in later lookups and
 * masks.
 */
#include "engine/core/Layers.h"

#include <array>

#include "engine/core/ProcessState.h"

namespace engine {
namespace {
std::array<std::string, Layers::Count> Defaults() {
    std::array<std::string, Layers::Count> names{};
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}
std::array<std::string, Layers::Count>& Names() {
    static ProcessLocal<std::array<std::string, Layers::Count>> names(&Defaults);
    return *names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this check an empty name would match layer 3
    // in the default table.
    if (name.empty()) return -1;
    auto& names = Names();
    for (int i = 0; i < Count; ++i)
        if (names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= Count) return {};
    return Names()[static_cast<std::size_t>(layer)];
}

void Layers::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= Count) return;
    Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

int Layers::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        // Layers 0 and 4 give 1 | 16 = 17; layer 31 sets the sign bit, making the mask negative.
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}

}  // namespace engine
