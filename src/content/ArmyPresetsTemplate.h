#pragma once
// The arrange-team screen's kept armies, as a designer would author them (reference 1080 x
// 1920): an ARMIES entry button in the right-hand column (third slot, below home and help),
// and over the screen the panel with the name field, SAVE FIELD, the status line and the
// scrolling list of armies, one row each (a top-down picture, name, numbers, LOAD, RENAME,
// DELETE; ready-made ones carry a tag instead of the last two).
//
// Registered template: "ArmyPresetRow" (one row of the list).
namespace eng {
class Transform;
}
class ArmyPresetsPanel;

class ArmyPresetsTemplate {
public:
    static constexpr const char* kRow = "ArmyPresetRow";

    static void Register();
    // The entry button and the panel, closed, on the screen `screen`.
    static ArmyPresetsPanel& Create(eng::Transform& screen);
};
