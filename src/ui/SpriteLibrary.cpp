/*
 * Keeps the sprites in one function-local map, built on first use and shared by Register and Find.
 */
#include "ui/SpriteLibrary.h"

#include <map>

namespace {
std::map<std::string, eng::Sprite, std::less<>>& Pictures() {
    static std::map<std::string, eng::Sprite, std::less<>> pictures;
    return pictures;
}
} // namespace

void SpriteLibrary::Register(const std::string& name, const eng::Sprite& sprite) {
    Pictures()[name] = sprite;
}

const eng::Sprite* SpriteLibrary::Find(const std::string& name) {
    auto it = Pictures().find(name);
    // A map's entries do not move, so the pointer survives later registrations; replacing the name
    // changes the sprite it points to.
    return it == Pictures().end() ? nullptr : &it->second;
}
