#pragma once
// The statistics shown after a battle, over the result: per side and per fighter type the
// fighters, survivors, kills and damage dealt; the battle's best fighter (the most kills)
// with a WATCH control that fights the battle again following that fighter; and a chart of
// the fighters standing on each side over game time, drawn with the interface's own images.
//
// Filled from the battle controller's BattleStats each time it is shown; the rows and the
// chart's lines are built afresh then (the template gives the frame, the containers and
// the controls).
#include <functional>
#include <string>

#include "battle/UnitSide.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
class Label;
class RectTransform;
class Transform;
} // namespace eng
class BattleStats;
class ZelButton;

class StatsPanel : public eng::Behaviour {
public:
    // Set in the template.
    // The table's rows go here, top down, each `rowHeight` high at most.
    eng::Ref<eng::RectTransform> table;
    eng::Ref<eng::Label> bestLabel;
    eng::Ref<ZelButton> watchButton;
    // The chart's plot area; its lines are children of it.
    eng::Ref<eng::RectTransform> chart;
    eng::Ref<eng::Label> chartEnd;
    eng::Ref<eng::Label> chartTop;
    float rowHeight = 58;

    // What WATCH asks for: the best fighter, by side and place in its side's list.
    std::function<void(UnitSide side, int index)> onWatch;

    // Fills the panel from `stats` and shows it.
    void Show(const BattleStats& stats);
    // Bound to the close control.
    void Hide();
    bool IsShown() const;

    // The table's rows (side headings included) and the chart's line pieces, as built.
    int RowCount() const { return _rows; }
    int LinePieces() const { return _pieces; }

    // "Brawler" for "melee": the type's name on the interface, or its id when unknown.
    static std::string TypeName(const std::string& typeId);

private:
    void BuildTable(const BattleStats& stats);
    void BuildChart(const BattleStats& stats);
    void Watch();

    int _rows = 0, _pieces = 0;
    bool _hasBest = false;
    bool _watchBound = false;
    UnitSide _bestSide = UnitSide::Blue;
    int _bestIndex = 0;
};
