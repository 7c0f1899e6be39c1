#pragma once
// The reward popups' templates (portrait 1080 x 1920 reference, look.md) and the reward
// entry buttons that screens place in their left column:
//
//   "PopupDailyReward"    seven day cards (six coin days in two rows of three, the gift day
//                         wide below), today's card outlined in gold, claimed days dimmed
//                         with a green mark; the countdown to midnight under them
//   "PopupLuckyWheel"     the wheel (eight coloured wedges with their coin amounts and the
//                         gift, a gold rim, a fixed pointer at the top), the progress bar with
//                         its milestones at 3, 6 and 10, FREE SPIN and BONUS SPIN
//   "PopupOnlineReward"   the gift with its amount; the countdown, or CLAIM and CLAIM x3
//   "PopupOfflineReward"  welcome back: 1,000 coins, CLAIM and CLAIM x2
#include <glm/vec2.hpp>

namespace eng {
class Image;
class Label;
class RectTransform;
class Transform;
} // namespace eng
class ZelButton;

class RewardPopupTemplates {
public:
    // The entry buttons, in the order of the left column.
    enum class Entry { Daily, LuckyWheel, OnlineGift };

    // Size of one slot of the left column (the round button and its label below it).
    static constexpr glm::vec2 kEntrySlot{140, 180};

    // One slot of the left column, the look every entry shares: a round button with a gold
    // rim, its red attention dot (hidden until the entry shows it) and a dark pill under it
    // for a word or a countdown. Pinned to the top-left of `parent` at `topLeft` (x right,
    // y down from the top edge, reference units); the slot's object takes `name`.
    struct Slot {
        eng::RectTransform& rect;
        ZelButton& button;
        eng::Image& face;
        eng::Image& dot;
        eng::Image& pill;
        eng::Label& label;
    };
    static Slot CreateEntrySlot(eng::Transform& parent, const char* name, glm::vec2 topLeft);

    static void Register();
    // An entry button in its slot (see CreateEntrySlot).
    static eng::Transform& CreateEntryButton(eng::Transform& parent, Entry entry, glm::vec2 topLeft);
    // The whole reward column of a screen, x 16-156 from y 240 down at reference size: the
    // calendar, the wheel, the online gift, the chest room and the leaderboard.
    static void CreateRewardColumn(eng::Transform& screen);
};
