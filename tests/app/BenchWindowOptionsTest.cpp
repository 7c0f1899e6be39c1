/*
 * Checks the command line of the bench window by giving BenchWindowOptions::Parse argument lists
 * without a program name. One test runs a table of wrong lists and expects the error action, exit
 * code 2 and a message naming the culprit. The other checks the defaults, repeated options,
 * opposing flags and the precedence of help over errors.
 */
#include "app/BenchWindowOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Action = BenchWindowOptions::Parsed::Action;

// One wrong command line; `mentions` is matched as a substring, so a row may quote just the part
// of the message that matters to it.
struct WrongCase {
    std::vector<std::string> args;
    // What the message must say, so the user sees which argument was wrong.
    std::string mentions;
};

TEST(BenchWindowOptionsTest, WrongArgumentsStopWithTheUsageExitCodeAndNameTheArgument) {
    // Number rows sit next to the bounds where they can: 1 and 1001 lie just outside 2 to 1000,
    // and 4294967296 is one more than an unsigned 32-bit seed can hold. "12x" and " 12" demand
    // that the whole argument is digits, with no trailing or leading extras.
    const std::vector<WrongCase> cases = {
        {{"--units"}, "--units needs a value"},
        {{"--units", "1"}, "--units expects a whole number from 2 to 1000, got '1'"},
        {{"--units", "1001"}, "got '1001'"},
        {{"--units", "12x"}, "got '12x'"},
        {{"--units", " 12"}, "got ' 12'"},
        {{"--frames", "0"}, "--frames expects a whole number from 1"},
        {{"--warmup", "-1"}, "--warmup expects a whole number from 0"},
        {{"--seed", "4294967296"}, "--seed expects a whole number from 0 to 4294967295"},
        {{"--json"}, "--json needs a value"},
        {{"--json", ""}, "--json needs a value"},
        {{"--types", "melee,"}, "--types expects ids separated by commas, got 'melee,'"},
        {{"--types", ",melee"}, "got ',melee'"},
        {{"--types", "melee,,ranged"}, "got 'melee,,ranged'"},
        // An option where a value belongs is not swallowed as the value's text silently.
        {{"--frames", "--units", "4"}, "got '--units'"},
        {{"--fps", "60"}, "unknown option '--fps'"},
        {{"200"}, "unknown option '200'"},
        // A mistake after good arguments still stops the run.
        {{"--units", "50", "--frames", "10", "--headless"}, "unknown option '--headless'"},
    };
    for (const WrongCase& c : cases) {
        // Puts the argument list into any failure message, since all rows share the same
        // expectations.
        SCOPED_TRACE(testing::PrintToString(c.args));
        BenchWindowOptions options;
        const BenchWindowOptions::Parsed parsed = BenchWindowOptions::Parse(c.args, options);
        EXPECT_EQ(parsed.action, Action::Error);
        EXPECT_EQ(parsed.ExitCode(), 2);
        EXPECT_NE(parsed.error.find(c.mentions), std::string::npos) << parsed.error;
    }
}

TEST(BenchWindowOptionsTest, GoodArgumentsFillTheOptionsAndHelpWinsAnywhere) {
    BenchWindowOptions defaults;
    // An empty list is a valid run, so what the struct holds afterwards are the defaults.
    ASSERT_EQ(BenchWindowOptions::Parse({}, defaults).action, Action::Run);
    EXPECT_EQ(defaults.units, 200);
    EXPECT_EQ(defaults.frames, 600);
    EXPECT_TRUE(defaults.jsonPath.empty());
    EXPECT_TRUE(defaults.msaa);
    EXPECT_FALSE(defaults.msaaOnSoftware);
    EXPECT_TRUE(defaults.types.empty()) << "every configured type";

    BenchWindowOptions options;
    // One line covers several rules at once: warmup and seed take their extreme values 0 and
    // 4294967295, the path contains a space, and --units and --types are each given twice with
    // other options in between.
    const auto parsed = BenchWindowOptions::Parse(
        {"--units", "500", "--frames", "7", "--warmup", "0", "--seed", "4294967295", "--json", "out/a b.json",
         "--no-msaa", "--units", "2", "--types", "giant", "--types", "melee,ranged"},
        options);
    ASSERT_EQ(parsed.action, Action::Run) << parsed.error;
    EXPECT_EQ(parsed.ExitCode(), 0);
    EXPECT_EQ(options.units, 2) << "the last of a repeated option wins";
    EXPECT_EQ(options.frames, 7);
    EXPECT_EQ(options.warmup, 0);
    EXPECT_EQ(options.seed, 4294967295u);
    EXPECT_EQ(options.jsonPath, "out/a b.json");
    EXPECT_FALSE(options.msaa) << "a flag, between options with values";
    EXPECT_FALSE(options.msaaOnSoftware);
    // A fresh struct, because `options` already had its msaa switched off above.
    BenchWindowOptions forced;
    ASSERT_EQ(BenchWindowOptions::Parse({"--no-msaa", "--msaa"}, forced).action, Action::Run);
    EXPECT_TRUE(forced.msaa && forced.msaaOnSoftware) << "the last of the two wins";
    EXPECT_EQ(options.types, (std::vector<std::string>{"melee", "ranged"})) << "the last list wins whole";

    // Help must win on either side of a mistake: "--bogus" comes before it, and "--units 1" is out
    // of range.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                                 {"--units", "50", "-h"},
                                                 {"--bogus", "--help"},
                                                 {"--units", "1", "--help"}}) {
        BenchWindowOptions o;
        const auto help = BenchWindowOptions::Parse(args, o);
        EXPECT_EQ(help.action, Action::Help) << testing::PrintToString(args);
        EXPECT_EQ(help.ExitCode(), 0);
    }
}

} // namespace
