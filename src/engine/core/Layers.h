#pragma once
// Named layers (up to 32). Index 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
// 4 "Water" and 5 "UI" exist from the start; the project's physics settings define the
// game's own layers and their collision matrix.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace eng {

class Layers {
public:
    static constexpr int kCount = 32;
    // Names layer `index`; false (and an error) when the index is out of range or the name
    // is already used by another layer.
    static bool Define(int index, std::string name);
    // The layer's index, or -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    // The layer's name, or the empty text for an unnamed layer.
    static const std::string& LayerToName(int index);
    // A mask with the bits of the named layers; unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
};

} // namespace eng
