/*
 * Turns a battle's statistics into a table, a stepped chart of both sides' counts over time and a
 * line about the best fighter. Show rebuilds all three from the stats it is given and then
 * activates the panel. It keeps the best fighter's side and index, which Watch later hands to
 * onWatch, so a click needs nothing from the stats themselves.
 */
#include "screens/StatsPanel.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "battle/BattleStats.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "foundation/Utils.h"
#include "game/ConfigManager.h"
#include "game/UnitConfig.h"
#include "ui/ZelButton.h"

namespace {

constexpr glm::vec4 kBlue{0x2F / 255.0f, 0x7D / 255.0f, 1.0f, 1.0f};
constexpr glm::vec4 kRed{1.0f, 0x40 / 255.0f, 0x40 / 255.0f, 1.0f};
constexpr glm::vec4 kMuted{1.0f, 1.0f, 1.0f, 0.7f};
// The columns: name, then four figures; x of each column's centre and its width.
constexpr float kColumnX[] = {-300, 40, 180, 300, 420};
// Pairs with kColumnX by position. The figure columns meet without overlapping: 180 with width 130
// covers 115 to 245, and 300 with width 110 covers 245 to 355. A change to one array has to be
// matched in the other.
constexpr float kColumnW[] = {300, 150, 130, 110, 130};
constexpr const char* kHeadings[] = {"", "FIGHTERS", "ALIVE", "KILLS", "DAMAGE"};
// More line pieces than this and the chart keeps every k-th step.
constexpr size_t kMaxPoints = 240;

std::string Upper(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which a plain char can hold.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

eng::Label& Text(eng::Transform& parent, std::string text, glm::vec2 at, glm::vec2 size, float fontSize,
                 eng::TextAnchor alignment = eng::TextAnchor::MiddleCenter,
                 glm::vec4 color = glm::vec4(1.0f)) {
    eng::Label& l =
        eng::UiBuilder::CreateLabel("Text", parent, std::move(text), fontSize, at, size, eng::FontFace::Bold);
    l.alignment = alignment;
    l.color = color;
    l.wrap = false;
    // Text too long for its cell shrinks to as little as half the asked size; wrapping is off so
    // that it stays on one line.
    l.autoSize = true;
    l.fontSizeMax = fontSize;
    l.fontSizeMin = fontSize * 0.5f;
    l.outlineWidth = 3.0f;
    l.outlineColor = {0.05f, 0.07f, 0.15f, 0.85f};
    return l;
}

void ClearChildren(eng::Transform& t) {
    // Destroyed children stay until the end of the frame, so they are hidden first; otherwise the
    // old rows or lines would show through the new ones.
    for (int i = 0; i < t.ChildCount(); ++i) t.GetChild(i)->GetGameObject().SetActive(false);
    Utils::DestroyChildren(t);
}

} // namespace

// Falls back to the id itself when there is no config, the type is unknown or its name is empty.
std::string StatsPanel::TypeName(const std::string& typeId) {
    if (const ConfigManager* config = ConfigManager::Instance())
        if (const UnitConfig* type = config->gameCfg.unitConfigGroup.Find(typeId);
            type && !type->unitName.empty())
            return type->unitName;
    return typeId;
}

bool StatsPanel::IsShown() const { return GetGameObject().IsActiveSelf(); }

void StatsPanel::Hide() { GetGameObject().SetActive(false); }

void StatsPanel::Show(const BattleStats& stats) {
    BuildTable(stats);
    BuildChart(stats);
    const FighterStats* best = stats.Best();
    // Rewritten at every Show, so a fighter from an earlier battle can't be watched when this one
    // has no best.
    _hasBest = best != nullptr;
    if (best) {
        _bestSide = best->side;
        _bestIndex = best->index;
    }
    if (eng::Label* label = bestLabel.Get()) {
        if (best) {
            char figures[96];
            std::snprintf(figures, sizeof figures, "%d KILL%s  -  %d DAMAGE", best->kills,
                          best->kills == 1 ? "" : "S", static_cast<int>(std::lround(best->damageDealt)));
            // The index counts from zero and is shown from one: index 0 reads "#1", while Watch
            // still passes 0.
            label->text =
                std::string("BEST: <color=") + (best->side == UnitSide::Blue ? "#5A9BFF" : "#FF6060") + ">" +
                Upper(TypeName(best->type)) + " #" + std::to_string(best->index + 1) + "</color>\n" + figures;
        } else {
            label->text = "NO FIGHTER FELL";
        }
    }
    if (ZelButton* watch = watchButton.Get()) {
        watch->GetGameObject().SetActive(_hasBest);
        // The listener is added once for the panel's life; adding it at every Show would make one
        // click call Watch several times.
        if (!_watchBound) {
            eng::Ref<StatsPanel> self(this);
            watch->onClick.AddListener([self] {
                if (StatsPanel* p = self.Get()) p->Watch();
            });
            _watchBound = true;
        }
    }
    GetGameObject().SetActive(true);
}

void StatsPanel::Watch() {
    if (_hasBest && onWatch) onWatch(_bestSide, _bestIndex);
}

// Shares the table's height among the rows, with rowHeight as the upper limit. With a height of
// 400, two blue types and three red, there are 1 + 2 + 5 = 8 rows of at most 50; at 50 the first
// row is centred at y = 175 and the last at -175.
void StatsPanel::BuildTable(const BattleStats& stats) {
    eng::RectTransform* rect = table.Get();
    if (!rect) return;
    eng::Transform& t = rect->GetTransform();
    ClearChildren(t);
    const auto blue = stats.Totals(UnitSide::Blue), red = stats.Totals(UnitSide::Red);
    // Headings, one heading row per side, one row per type.
    const int rows = 1 + 2 + static_cast<int>(blue.size() + red.size());
    const float height = rect->sizeDelta.y;
    const float row = std::min(rowHeight, height / static_cast<float>(std::max(rows, 1)));
    const float font = row * 0.62f;
    float y = height / 2 - row / 2;
    // Writes one row at y and then moves y down for the next, so the order of the calls is the
    // order on screen. Empty cells get no label, as with the first heading.
    auto line = [&](const std::string(&cells)[5], const glm::vec4& color, bool heading) {
        for (int c = 0; c < 5; ++c)
            if (!cells[c].empty())
                Text(t, cells[c], {kColumnX[c], y}, {kColumnW[c], row}, heading ? font * 0.72f : font,
                     c == 0 ? eng::TextAnchor::MiddleLeft : eng::TextAnchor::MiddleCenter, color);
        y -= row;
        ++_rows;
    };
    _rows = 0;
    std::string headings[5];
    for (int c = 0; c < 5; ++c) headings[c] = kHeadings[c];
    line(headings, kMuted, true);
    for (const auto& [side, totals] : {std::pair{UnitSide::Blue, &blue}, std::pair{UnitSide::Red, &red}}) {
        TypeTotals sum;
        for (const auto& [type, tt] : *totals) {
            sum.fighters += tt.fighters;
            sum.survivors += tt.survivors;
            sum.kills += tt.kills;
            sum.damageDealt += tt.damageDealt;
        }
        // Damage is rounded only for display, so a team's figure can differ from the sum of its
        // rows: two types with 10.4 each show 10 and 10, and the team shows 21.
        auto cellsOf = [](std::string name, const TypeTotals& tt) {
            return std::array<std::string, 5>{std::move(name), std::to_string(tt.fighters),
                                              std::to_string(tt.survivors), std::to_string(tt.kills),
                                              std::to_string(static_cast<int>(std::lround(tt.damageDealt)))};
        };
        const auto head = cellsOf(side == UnitSide::Blue ? "BLUE TEAM" : "RED TEAM", sum);
        // Copied because line takes a plain array of five strings, not a std::array.
        const std::string headCells[5] = {head[0], head[1], head[2], head[3], head[4]};
        line(headCells, side == UnitSide::Blue ? kBlue : kRed, false);
        for (const auto& [type, tt] : *totals) {
            const auto cells = cellsOf("   " + Upper(TypeName(type)), tt);
            const std::string typeCells[5] = {cells[0], cells[1], cells[2], cells[3], cells[4]};
            line(typeCells, glm::vec4(1.0f), false);
        }
    }
}

void StatsPanel::BuildChart(const BattleStats& stats) {
    eng::RectTransform* rect = chart.Get();
    if (!rect) return;
    eng::Transform& t = rect->GetTransform();
    ClearChildren(t);
    _pieces = 0;
    const glm::vec2 size = rect->sizeDelta;
    const auto& living = stats.Living();
    // At least one second, so that at never divides by zero; the end label below uses the real
    // duration.
    const float duration = std::max(stats.Duration(), 1.0f);
    // Starts at 1 for the same reason: a chart with no points or only zero counts still has a
    // valid scale.
    int top = 1;
    for (const LivingPoint& p : living) top = std::max({top, p.blue, p.red});
    if (eng::Label* end = chartEnd.Get())
        end->text = std::to_string(static_cast<int>(std::ceil(stats.Duration()))) + " s";
    if (eng::Label* label = chartTop.Get()) label->text = std::to_string(top);

    // Maps a time and a count to a point relative to the chart's centre. In a 600 by 200 chart
    // lasting 60 s with a top of 20, 15 s and 10 fighters give (-150, 0).
    auto at = [&](float time, int count) {
        return glm::vec2(-size.x / 2 + size.x * std::clamp(time / duration, 0.0f, 1.0f),
                         -size.y / 2 + size.y * static_cast<float>(count) / static_cast<float>(top));
    };
    constexpr float kWidth = 6;
    // Draws a horizontal or vertical stroke as a rectangle. The side with no length gets kWidth,
    // so a level run from x = 0 to 50 becomes 50 by 6.
    auto piece = [&](glm::vec2 a, glm::vec2 b, const glm::vec4& color) {
        const glm::vec2 centre = (a + b) * 0.5f;
        const glm::vec2 extent(std::max(std::fabs(b.x - a.x), kWidth),
                               std::max(std::fabs(b.y - a.y), kWidth));
        eng::Image& line = eng::UiBuilder::CreateImage("Line", t, centre, extent + glm::vec2(0, 0), color,
                                                       eng::Sprite::Rounded(kWidth / 2));
        line.raycastTarget = false;
        ++_pieces;
    };
    // Every k-th point, and always the last, keeps a crowd's chart to a few hundred pieces.
    const size_t step = std::max<size_t>(1, (living.size() + kMaxPoints - 1) / kMaxPoints);
    std::vector<size_t> kept;
    for (size_t i = 0; i < living.size(); i += step) kept.push_back(i);
    // The step may jump past the final point, so it is added here. With 500 points the step is 3,
    // indices 0 to 498 are kept, and 499 is appended. The empty check comes first because back()
    // needs an element.
    if (!living.empty() && kept.back() != living.size() - 1) kept.push_back(living.size() - 1);
    for (const UnitSide side : {UnitSide::Red, UnitSide::Blue}) {
        const glm::vec4 color = side == UnitSide::Blue ? kBlue : kRed;
        auto count = [side](const LivingPoint& p) { return side == UnitSide::Blue ? p.blue : p.red; };
        for (size_t i = 0; i < kept.size(); ++i) {
            const LivingPoint& p = living[kept[i]];
            // A count holds until the next kept point, and the last one holds until the end of the
            // battle.
            const float until = i + 1 < kept.size() ? living[kept[i + 1]].time : duration;
            const glm::vec2 from = at(p.time, count(p)), corner = at(until, count(p));
            // Points at the same time have no run between them; without this check a 6 by 6 dot
            // would be drawn.
            if (corner.x > from.x) piece(from, corner, color);
            if (i + 1 < kept.size()) {
                const glm::vec2 to = at(until, count(living[kept[i + 1]]));
                // The vertical stroke to the next count. Equal counts go through the same
                // arithmetic and give the same y, so the exact comparison is enough to skip them.
                if (to.y != corner.y) piece(corner, to, color);
            }
        }
    }
}
