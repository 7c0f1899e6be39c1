#pragma once
// The chest room's templates and the key pieces around it (portrait 1080 x 1920 reference):
//
//   chest room  the gold "CHEST ROOM" ribbon, the held keys under it, nine chests in a 3 x 3
//               grid, the get-key button below them, a close button at the window's corner
//               and the coin counter at the top-left of the screen
//   key strip   a pill of three key slots into which a found key flies (KeyStatus)
//   entries     the reward column's chest room button (chest, key pips in its pill, lit at
//               three keys) and leaderboard button (a tier badge), in the column's slot look
//               (RewardPopupTemplates::CreateEntrySlot)
//
// Registered templates: "PopupChestRoom" (the panel, with its identifier as data) and
// "ChestItem" (one chest).
#include <glm/vec2.hpp>

namespace eng {
class Transform;
}
class KeyStatus;

class ChestRoomTemplate {
public:
    static constexpr const char* kPanel = "PopupChestRoom";
    static constexpr const char* kChest = "ChestItem";

    // Registers both templates (again: replaces them).
    static void Register();
    // The key strip, pinned to the top-left corner of `parent` (re-pin it as needed).
    static KeyStatus& CreateKeyStrip(eng::Transform& parent);
    // The chest room and leaderboard entries of the reward column, each in a slot pinned to
    // the top-left of `screen` at `topLeft` (x right, y down, reference units). The chest
    // room's slot object is named "Chest Room" and carries the ChestRoomButton.
    static void CreateChestRoomEntry(eng::Transform& screen, glm::vec2 topLeft);
    static void CreateLeaderboardEntry(eng::Transform& screen, glm::vec2 topLeft);
};
