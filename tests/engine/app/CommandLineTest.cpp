/*
 * Feeds argument lists to CommandLine::Parse and checks what comes back: the action, the exit
 * code, the options, the error text and the subcommand with its own arguments. Parsing goes from
 * left to right, so the order of the arguments decides which repeated option, help request or
 * mistake counts. Most tests walk a table of cases, and the larger tables trace the arguments of
 * the current row so that a failure names it. The last tests cover the usage text and the step
 * from main's argv to the list that Parse takes.
 */
#include "engine/app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace eng {
namespace {

using Action = CommandLineResult::Action;

// The fields after args are the values the options must hold after parsing. Each row states all of
// them, so it also checks that the options it does not name keep their defaults.
struct ValidCase {
    std::vector<std::string> args;
    bool headless;
    int frames;
    std::string screenshot;
    std::string dataDir;
    std::uint32_t seed;
};

// A value may follow as the next argument or after an equals sign. An explicit frame count holds
// whether it stands before or after --screenshot, so the screenshot default must not overwrite a
// count read earlier. Seeds cover the whole unsigned 32-bit range, in decimal or in hex with
// either case of prefix: 0X10 is 16.
TEST(CommandLineTest, ValidArgumentsFillTheOptions) {
    const std::uint32_t seed0 = AppOptions::defaultSeed;
    const std::vector<ValidCase> cases = {
        {{}, false, 0, "", "", seed0},
        {{"--headless"}, true, 0, "", "", seed0},
        {{"--headless", "--frames", "100"}, true, 100, "", "", seed0},
        {{"--frames=7"}, false, 7, "", "", seed0},
        {{"--frames", "2147483647"}, false, 2147483647, "", "", seed0},
        // A screenshot without --frames is taken after the default number of frames.
        {{"--screenshot", "/tmp/a.png"}, false, AppOptions::screenshotDefaultFrames, "/tmp/a.png", "", seed0},
        {{"--screenshot", "a.png", "--frames", "30"}, false, 30, "a.png", "", seed0},
        {{"--frames", "30", "--screenshot=a.png"}, false, 30, "a.png", "", seed0},
        {{"--data-dir", "/tmp/bs data"}, false, 0, "", "/tmp/bs data", seed0},
        {{"--seed", "0"}, false, 0, "", "", 0u},
        {{"--seed", "4294967295"}, false, 0, "", "", 4294967295u},
        {{"--seed", "0xDEADBEEF"}, false, 0, "", "", 0xDEADBEEFu},
        {{"--seed=0X10"}, false, 0, "", "", 16u},
        // The last of a repeated option wins.
        {{"--frames", "5", "--frames", "9"}, false, 9, "", "", seed0},
    };
    for (const ValidCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        CommandLineResult r = CommandLine::Parse(c.args);
        // A row that does not parse ends the whole test here, since its options would say nothing;
        // the parser's message is printed with the failure.
        ASSERT_EQ(r.action, Action::Run) << r.error;
        EXPECT_EQ(r.ExitCodeValue(), 0);
        EXPECT_EQ(r.options.headless, c.headless);
        EXPECT_EQ(r.options.frames, c.frames);
        EXPECT_EQ(r.options.screenshotPath.string(), c.screenshot);
        EXPECT_EQ(r.options.dataDir.string(), c.dataDir);
        EXPECT_EQ(r.options.seed, c.seed);
        EXPECT_TRUE(r.subcommand.empty());
    }
}

// The expected text is only a part of the message, so a row can pin down the offending value and
// leave the rest of the wording free.
struct ErrorCase {
    std::vector<std::string> args;
    std::string expectedInMessage;
};

// A following word that starts with two dashes is not taken as a value, so "--frames --headless"
// reports a missing one, while "-1" is taken and then refused as a number. Numbers must fit whole:
// "12x" is not cut to 12, and 4294967296, one past the largest seed, does not wrap to 0. A frame
// count of 0 is refused when given, although it is what the option holds when absent. The clash of
// --headless with --screenshot is found in either order, so it cannot depend on which of the two
// came first.
TEST(CommandLineTest, MistakesAreUsageErrorsNamingTheArgument) {
    const std::vector<ErrorCase> cases = {
        {{"--x"}, "unknown option '--x'; see --help"},
        {{"--headless", "-q"}, "unknown option '-q'"},
        {{"--x=3"}, "unknown option '--x'"},
        {{"fight"}, "unknown command 'fight'"},
        {{"--frames"}, "option '--frames' needs a value"},
        {{"--frames", "--headless"}, "option '--frames' needs a value"},
        {{"--frames", "abc"}, "got 'abc'"},
        {{"--frames", "-1"}, "got '-1'"},
        {{"--frames", "0"}, "got '0'"},
        {{"--frames", "3.5"}, "got '3.5'"},
        {{"--frames", "12x"}, "got '12x'"},
        {{"--frames", "99999999999"}, "got '99999999999'"},
        {{"--frames="}, "got ''"},
        {{"--seed", "-1"}, "got '-1'"},
        {{"--seed", "4294967296"}, "got '4294967296'"},
        {{"--seed", "0x"}, "got '0x'"},
        {{"--seed", "0x-5"}, "got '0x-5'"},
        {{"--seed", "+5"}, "got '+5'"},
        {{"--screenshot"}, "option '--screenshot' needs a value"},
        {{"--screenshot="}, "option '--screenshot' needs a non-empty path"},
        {{"--data-dir"}, "option '--data-dir' needs a value"},
        {{"--headless=1"}, "option '--headless' takes no value"},
        {{"--headless", "--screenshot", "a.png"}, "--screenshot needs a window"},
        {{"--window", "720"}, "got '720'"},
        {{"--window", "x1280"}, "got 'x1280'"},
        {{"--window", "720x"}, "got '720x'"},
        {{"--window", "0x1280"}, "got '0x1280'"},
        {{"--window", "720x-1280"}, "got '720x-1280'"},
        {{"--window", "720x1280x3"}, "got '720x1280x3'"},
        {{"--window", "20000x1280"}, "got '20000x1280'"},
        {{"--window", " 720x1280"}, "got ' 720x1280'"},
        {{"--window=1080x1920", "--headless"}, "--window sizes the window"},
        {{"--screenshot", "a.png", "--headless"}, "--screenshot needs a window"},
        {{"--gallery-popup"}, "option '--gallery-popup' needs a value"},
        {{"--gallery-popup="}, "needs a popup's name"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        CommandLineResult r = CommandLine::Parse(c.args);
        ASSERT_EQ(r.action, Action::Error);
        // Usage errors exit with 2, while a run or a help request gives 0.
        EXPECT_EQ(r.ExitCodeValue(), 2);
        EXPECT_NE(r.error.find(c.expectedInMessage), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << "the message is one line";
    }
}

// Naming a popup switches the gallery on by itself, and adding --gallery changes nothing. With
// --gallery alone the popup's name stays empty.
TEST(CommandLineTest, AGalleryPopupOpensTheGalleryWithIt) {
    for (const auto& args : {std::vector<std::string>{"--gallery-popup", "PopupLuckyWheel"},
                             std::vector<std::string>{"--gallery-popup=PopupLuckyWheel", "--gallery"}}) {
        CommandLineResult r = CommandLine::Parse(args);
        ASSERT_EQ(r.action, Action::Run) << r.error;
        EXPECT_TRUE(r.options.gallery);
        EXPECT_EQ(r.options.galleryPopup, "PopupLuckyWheel");
    }
    EXPECT_TRUE(CommandLine::Parse({"--gallery"}).options.galleryPopup.empty());
}

TEST(CommandLineTest, FlagsSetTheirOwnOptionOnly) {
    struct FlagCase {
        std::string flag;
        // A pointer to member lets one loop read whichever bool of AppOptions a row stands for.
        bool AppOptions::*member;
    };
    const std::vector<FlagCase> flags = {{"--headless", &AppOptions::headless},
                                         {"--gallery", &AppOptions::gallery},
                                         {"--skip-logo", &AppOptions::skipLogo},
                                         {"--offline", &AppOptions::offline}};
    for (const FlagCase& c : flags) {
        SCOPED_TRACE(c.flag);
        CommandLineResult r = CommandLine::Parse({c.flag});
        ASSERT_EQ(r.action, Action::Run) << r.error;
        // Both loops walk the same vector by reference, so the addresses are equal only for the
        // flag that was passed. With --offline, for example, offline must be true and the other
        // three false; a flag that also sets a neighbour's option fails here.
        for (const FlagCase& other : flags) EXPECT_EQ(r.options.*other.member, &other == &c) << other.flag;
        EXPECT_EQ(CommandLine::Parse({c.flag + "=1"}).action, Action::Error) << "a flag takes no value";
    }
}

TEST(CommandLineTest, WindowTakesWidthByHeightInEitherCase) {
    // The separator may be x or X, and a side of 1 is accepted while 0 is not. Without the option
    // both sides stay 0, which marks the size as not given.
    for (const auto& [args, width, height] : std::vector<std::tuple<std::vector<std::string>, int, int>>{
             {{"--window", "1080x1920"}, 1080, 1920},
             {{"--window=720X1280"}, 720, 1280},
             {{"--window", "16384x1"}, 16384, 1},
             {{}, 0, 0},
         }) {
        CommandLineResult r = CommandLine::Parse(args);
        ASSERT_EQ(r.action, Action::Run) << r.error;
        EXPECT_EQ(r.options.windowWidth, width);
        EXPECT_EQ(r.options.windowHeight, height);
    }
}

TEST(CommandLineTest, MultisamplingIsFourTimesUnlessTurnedOff) {
    EXPECT_EQ(CommandLine::Parse({}).options.msaaSamples, 4);
    EXPECT_EQ(CommandLine::Parse({"--no-msaa"}).options.msaaSamples, 0);
    EXPECT_EQ(CommandLine::Parse({"--no-msaa=1"}).action, Action::Error);
    EXPECT_FALSE(CommandLine::Parse({}).options.msaaOnSoftwareRenderer) << "off on llvmpipe unless asked";
    // --msaa does two things: it brings back the 4 samples that --no-msaa had set to 0, and it
    // allows multisampling on a software renderer, which the defaults leave off.
    const AppOptions forced = CommandLine::Parse({"--no-msaa", "--msaa"}).options;
    EXPECT_EQ(forced.msaaSamples, 4) << "the last of the two wins";
    EXPECT_TRUE(forced.msaaOnSoftwareRenderer);
    EXPECT_EQ(CommandLine::Parse({"--msaa", "--no-msaa"}).options.msaaSamples, 0);
}

// The first argument that settles the outcome ends the parsing. "--headless --help --bogus" stops
// at the help request and never judges --bogus, whereas "--bogus --help" has already failed before
// help is reached.
TEST(CommandLineTest, HelpWinsOverLaterArgumentsButNotEarlierMistakes) {
    EXPECT_EQ(CommandLine::Parse({"--help"}).action, Action::Help);
    EXPECT_EQ(CommandLine::Parse({"-h"}).action, Action::Help);
    EXPECT_EQ(CommandLine::Parse({"--headless", "--help", "--bogus"}).action, Action::Help);
    EXPECT_EQ(CommandLine::Parse({"--help"}).ExitCodeValue(), 0);
    EXPECT_EQ(CommandLine::Parse({"--bogus", "--help"}).action, Action::Error);
}

TEST(CommandLineTest, FirstPositionalWordSelectsASubcommandThatGetsTheRest) {
    const std::vector<SubcommandInfo> subs = {{"sim", "run battles headless"},
                                              {"config", "check the config"}};

    // The 9 belongs to --seed, so sim is the first positional word. Everything after it is handed
    // on unread: the later --help does not ask for the application's help, and --units and x are
    // not refused as unknown.
    CommandLineResult r = CommandLine::Parse({"--seed", "9", "sim", "--units", "10", "--help", "x"}, subs);
    ASSERT_EQ(r.action, Action::Run) << r.error;
    EXPECT_EQ(r.subcommand, "sim");
    EXPECT_EQ(r.subcommandArgs, (std::vector<std::string>{"--units", "10", "--help", "x"}));
    EXPECT_EQ(r.options.seed, 9u);

    r = CommandLine::Parse({"config"}, subs);
    EXPECT_EQ(r.subcommand, "config");
    EXPECT_TRUE(r.subcommandArgs.empty());

    // Names must match in full: "simulate" begins with "sim" but does not select it.
    r = CommandLine::Parse({"simulate"}, subs);
    EXPECT_EQ(r.action, Action::Error);
    EXPECT_NE(r.error.find("unknown command 'simulate'"), std::string::npos);
}

TEST(CommandLineTest, UsageListsEveryOptionAndSubcommand) {
    const std::string usage = CommandLine::Usage("battle-sandbox", {{"sim", "run battles headless"}});
    // Looks for single words, so the layout may change freely, but a new option needs its word
    // added here to be covered. The default seed is expected in hex, as 0x5EED.
    for (const char* word : {"battle-sandbox", "--headless", "--skip-logo", "--offline", "BS_OFFLINE=1",
                             "--window WxH", "--no-msaa", "--frames N", "--screenshot PATH", "--data-dir DIR",
                             "--seed N", "--help", "0x5EED", "sim", "run battles headless"}) {
        EXPECT_NE(usage.find(word), std::string::npos) << word;
    }
    EXPECT_EQ(usage.back(), '\n');
}

TEST(CommandLineTest, FromMainDropsTheProgramName) {
    // Writable arrays are used because argv holds char*, to which a string literal does not
    // convert. The count of 3 includes the program name but not the closing null, so two strings
    // remain.
    char program[] = "battle-sandbox";
    char first[] = "--frames";
    char second[] = "3";
    char* argv[] = {program, first, second, nullptr};
    EXPECT_EQ(CommandLine::FromMain(3, argv), (std::vector<std::string>{"--frames", "3"}));
}

} // namespace
} // namespace eng
