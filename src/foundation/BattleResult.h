/*
 * Lists the battle outcomes and maps each to a fixed text.
 */
#pragma once
// How a battle ended.
enum class BattleResult { BlueWin = 0, RedWin = 1, Draw = 2 };

inline const char* BattleResultName(BattleResult r) {
    switch (r) {
        case BattleResult::BlueWin:
            return "BlueWin";
        case BattleResult::RedWin:
            return "RedWin";
        case BattleResult::Draw:
            return "Draw";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "Draw";
}
