#pragma once
// Small static helpers shared by the interface and the battle.
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

#include "foundation/PanelType.h"

class GameHelper {
public:
    // The panel kind a panel's name implies: case-sensitive substring tests, first match
    // wins: "Screen", then "Popup", then "Noti"; None when nothing matches.
    static PanelType GetPanelType(std::string_view key);
    // Activates or deactivates every object; a missing collection does nothing.
    static void SetActive(const std::vector<eng::GameObject*>* objects, bool on);
    static void SetActive(const std::vector<eng::Ref<eng::GameObject>>* objects, bool on);
    // Child i becomes active = on, except child `exception`, which gets the opposite. A missing
    // parent does nothing; an exception outside the child range matches no child.
    static void SetChildActive(eng::Transform* parent, bool on, int exception);
};
