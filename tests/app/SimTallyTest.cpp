// The --runs tally counts a battle only for a line that reports one.
#include <gtest/gtest.h>

#include "app/SimCommand.h"

namespace {

// Feeds output lines to SimTally::Add and checks both its answer and the totals it keeps. The
// first test gives each line a fresh tally, so a refused line must also leave finished at 0. The
// second sends four lines to one tally to check that the sums build up and that a refused line
// adds nothing.
TEST(SimTallyTest, OnlyLinesReportingABattleAreCounted) {
    struct Case {
        const char* line;
        bool counted;
    };
    const Case cases[] = {
        {R"({"result":"BlueWin","lowestClearance":0.25,"fellThrough":0})", true},
        {R"({"result":"Timeout"})", true},
        {"", false},
        {"Segmentation fault", false},
        {R"({"result":"BlueWin","lowestClea)", false}, // cut short
        {R"(["BlueWin"])", false},
        {R"({"seed":3})", false},
        {R"({"result":1})", false},
        {R"({"result":"Victory"})", false},
    };
    for (const Case& c : cases) {
        SimTally tally;
        EXPECT_EQ(tally.Add(c.line), c.counted) << c.line;
        EXPECT_EQ(tally.finished, c.counted ? 1 : 0) << c.line;
    }
}

TEST(SimTallyTest, SumsResultsAndGroundFiguresOverTheCountedBattles) {
    SimTally tally;
    EXPECT_TRUE(tally.Add(R"({"result":"RedWin","lowestClearance":0.4,"fellThrough":1})"));
    EXPECT_FALSE(tally.Add(R"({"lowestClearance":-9,"fellThrough":5})")) << "no result: nothing of it counts";
    EXPECT_TRUE(tally.Add(R"({"result":"RedWin","lowestClearance":0.1,"fellThrough":2})"));
    EXPECT_TRUE(tally.Add(R"({"result":"Draw","lowestClearance":"low"})"));
    EXPECT_EQ(tally.finished, 3);
    EXPECT_EQ(tally.outcomes["RedWin"], 2);
    EXPECT_EQ(tally.outcomes["Draw"], 1);
    EXPECT_EQ(tally.outcomes.count("BlueWin"), 0u);
    // The smaller of 0.4 and 0.1. The Draw line's clearance is text, so that battle counts without
    // giving a figure, and -9 from the refused line would show here.
    EXPECT_DOUBLE_EQ(tally.lowestClearance, 0.1);
    EXPECT_EQ(tally.fellThrough, 3);
}

} // namespace
