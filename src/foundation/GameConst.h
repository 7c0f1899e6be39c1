#pragma once
// Fixed message texts.
#include <string_view>

class GameConst {
public:
    // Shown when a network request fails (no screen of this game shows it yet).
    static constexpr std::string_view NetworkNotAvailble =
        "Network connection failed. Please try again later.";
    // Shown by the rate popup after the player rates the game.
    static constexpr std::string_view FeedbackThanks = "Thank you for your feedback!";
};
