#pragma once
// The leaderboard popup's templates (portrait 1080 x 1920 reference):
//
//   top      the gold "LEADERBOARD" ribbon; under it the player's tier: its badge, its name,
//            the score range up to the next tier, and the next tier's reward in a box
//   middle   the list, five rows high, scrolling on its own during the climb; the player's
//            own gold row sits fixed over its middle slot
//   bottom   CONTINUE, or the add-rank offer with its NO, THANKS
//   corner   the key strip, where a key found in the battle flies in
//
// Registered templates: "PopupLeaderboard" (the panel, with its identifier as data) and
// "RankItem" (one row, copied per rank).
class LeaderboardTemplate {
public:
    static constexpr const char* kPanel = "PopupLeaderboard";
    static constexpr const char* kRow = "RankItem";

    // Registers both templates (again: replaces them).
    static void Register();
};
