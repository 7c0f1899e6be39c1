#pragma once
// The chest room: nine closed chests, one holding a gift and eight holding coin amounts
// drawn from the configuration, opened with keys. It opens only with three keys; each
// opened chest costs one. When the keys run out the remaining chests show what they hold
// (dimmed, not clickable) and the get-key button refills the keys to three, until every
// chest is open.
//
// The chests are laid out again at every opening.
#include <vector>

#include "engine/core/Object.h"
#include "ui/ConcretePanel.h"

namespace eng {
class GameObject;
}
class ChestItem;
class ZelButton;

class PopupChestRoom : public ConcretePanel<PopupChestRoom, UiPanelType::PopupChestRoom> {
public:
    // The number of chests the room lays out.
    static constexpr int kChestCount = 9;

    // Set in the template: the nine chests, one icon per held key (three), the icons'
    // container (hidden in the template) and the get-key button.
    std::vector<eng::Ref<ChestItem>> chestItems;
    std::vector<eng::Ref<eng::GameObject>> keys;
    eng::Ref<eng::GameObject> keyContainer;
    eng::Ref<ZelButton> getKeyButton;

    // Opens the room when the player holds three keys; false, opening nothing, below that.
    static bool Show();
    void OnAppear() override;

    // Bound to the get-key button: the keys are refilled to three (no price).
    void GetKey();

private:
    void Init();
    void UpdateKey();
    void OpenChest(int coins, bool gift);
};
