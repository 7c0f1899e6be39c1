#pragma once
// The arrange-team screen's templates, as a designer would author them (portrait 1080 x 1920
// reference):
//
//   top        the coin counter (left), the scoreboard of placed fighters (right) and a
//              hint of what a touch on the battlefield does now
//   bottom     a deep-navy bar of unit-type toggles (rendered portrait above the name) and
//              the eraser; CLEAR (red) and a large START (green) above it
//   behind     the camera gestures, over the whole screen
//
// Registered templates: "ArrangeTeamScreen" (the panel, with its identifier as data) and
// "SpawnUnitButtonSlot" (one unit-type toggle in its layout slot, copied per unit type).
class ArrangeTeamScreenTemplate {
public:
    static constexpr const char* kPanel = "ArrangeTeamScreen";
    static constexpr const char* kUnitButton = "SpawnUnitButtonSlot";

    // Registers both templates (again: replaces them).
    static void Register();
};
