/*
 * Keeps one process-wide table of 32 layer names, filled with the built-in ones on first use. An
 * empty string marks an unnamed layer, and the lookups and Define rely on that. Names are compared
 * exactly, by linear search.
 */
#include "engine/core/Layers.h"

#include <array>

#include "engine/core/Log.h"

namespace eng {
namespace {
std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
} // namespace

bool Layers::Define(int index, std::string name) {
    if (index < 0 || index >= kCount || name.empty()) {
        Log::Error("layer " + std::to_string(index) + " '" + name + "' cannot be defined");
        return false;
    }
    const int existing = NameToLayer(name);
    // Giving a layer the name it already has passes this test; only a clash with another index is
    // refused.
    if (existing >= 0 && existing != index) {
        Log::Error("layer name '" + name + "' is already used by layer " + std::to_string(existing));
        return false;
    }
    Names()[static_cast<size_t>(index)] = std::move(name);
    return true;
}

int Layers::NameToLayer(std::string_view name) {
    // Without this test an empty name would match the first unnamed layer.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (Names()[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int index) {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string empty;
    return index >= 0 && index < kCount ? Names()[static_cast<size_t>(index)] : empty;
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    // Layer i sets bit i: with the built-in names, "Default" and "Water" give 1 + 16 = 17.
    uint32_t mask = 0;
    for (std::string_view n : names)
        if (int i = NameToLayer(n); i >= 0) mask |= 1u << i;
    return mask;
}

} // namespace eng
