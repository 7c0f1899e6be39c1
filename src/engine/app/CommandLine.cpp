/*
 * Turns the arguments into a CommandLineResult in one pass from left to right, and builds the
 * usage text. Each option is looked up in a table whose kind decides whether a value is read and
 * which parser checks it; the first word that is no option ends the pass. A fault returns at once
 * with a message and without the options read so far. Rules that involve two options, such as a
 * screenshot in a headless run, are checked after the pass, so the order in which the options were
 * given does not matter.
 */
#include "engine/app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

namespace eng {
namespace {

constexpr std::string_view kSeeHelp = "; see --help";

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Takes the whole text or nothing: from_chars stops at the first character it cannot use, so "12x"
// leaves ptr short of end and is refused. An empty text, a leading plus and a number too large for
// int come back as an error code, and 0 or "-3" fail the lower bound.
std::optional<int> ParsePositiveInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < 1) return std::nullopt;
    return value;
}

// The prefix is cut only when something follows it, so "0x1F" gives 31, while a bare "0x" is read
// as decimal and fails at the x. A number beyond 32 bits, such as 4294967296, is refused rather
// than wrapped.
std::optional<std::uint32_t> ParseSeed(std::string_view text) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    // from_chars would accept a second sign or prefix after ours; digits only from here.
    if (text.empty() || text[0] == '+' || text[0] == '-') return std::nullopt;
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// "WIDTHxHEIGHT", each side a whole number from 1 to AppOptions::maxWindowSide.
std::optional<std::pair<int, int>> ParseWindowSize(std::string_view text) {
    // Splits at the first x of either case: "1080x1920" gives "1080" and "1920". A second x stays
    // in the height, so "1x2x3" fails there, and a missing side is an empty text, which
    // ParsePositiveInt refuses.
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    const std::string_view width = text.substr(0, x), height = text.substr(x + 1);
    std::optional<int> w = ParsePositiveInt(width), h = ParsePositiveInt(height);
    if (!w || !h || *w > AppOptions::maxWindowSide || *h > AppOptions::maxWindowSide) return std::nullopt;
    return std::pair{*w, *h};
}

// Global options; a kind tells how the value is read.
enum class OptionKind { Flag, Frames, Path, Seed, WindowSize, Name };
struct OptionSpec {
    std::string_view name;
    OptionKind kind;
};
// An option that Parse is to accept must have a row here; the help text in Usage is written by
// hand and needs the same change. A new Flag also needs its own branch in Parse, since a flag that
// matches none of them is answered as --help.
constexpr OptionSpec kOptions[] = {
    {"--headless", OptionKind::Flag},     {"--gallery", OptionKind::Flag},
    {"--skip-logo", OptionKind::Flag},    {"--offline", OptionKind::Flag},
    {"--help", OptionKind::Flag},         {"-h", OptionKind::Flag},
    {"--no-msaa", OptionKind::Flag},      {"--msaa", OptionKind::Flag},
    {"--frames", OptionKind::Frames},     {"--screenshot", OptionKind::Path},
    {"--data-dir", OptionKind::Path},     {"--seed", OptionKind::Seed},
    {"--window", OptionKind::WindowSize}, {"--gallery-popup", OptionKind::Name},
};

const OptionSpec* FindOption(std::string_view name) {
    for (const OptionSpec& spec : kOptions)
        if (spec.name == name) return &spec;
    return nullptr;
}

CommandLineResult Fail(std::string message) {
    CommandLineResult result;
    result.action = CommandLineResult::Action::Error;
    result.error = std::move(message);
    return result;
}

} // namespace

int CommandLineResult::ExitCodeValue() const {
    return static_cast<int>(action == Action::Error ? ExitCode::Usage : ExitCode::Ok);
}

CommandLineResult CommandLine::Parse(const std::vector<std::string>& args,
                                     const std::vector<SubcommandInfo>& subcommands) {
    CommandLineResult result;
    bool framesGiven = false;

    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];

        if (arg.size() < 2 || arg[0] != '-') {
            for (const SubcommandInfo& sub : subcommands) {
                if (sub.name != arg) continue;
                result.subcommand = sub.name;
                // The rest is copied unread: in "--offline check --seed 1", where check is a known
                // command, i is 1 and the copy holds "--seed" and "1".
                result.subcommandArgs.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
                break;
            }
            if (result.subcommand.empty()) {
                return Fail("unknown command " + Quoted(arg) + std::string(kSeeHelp));
            }
            // Leaves the argument loop, not the function: the checks on combined options below
            // still apply to a run with a subcommand.
            break;
        }

        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        // Only the first = splits, so "--data-dir=a=b" has the value "a=b". A single-dash option
        // is not split: "-h=1" is looked up whole and is unknown.
        if (size_t eq = arg.find('='); eq != std::string_view::npos && arg.starts_with("--")) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        const OptionSpec* spec = FindOption(name);
        if (!spec) return Fail("unknown option " + Quoted(name) + std::string(kSeeHelp));

        if (spec->kind == OptionKind::Flag) {
            if (inlineValue)
                return Fail("option " + Quoted(name) + " takes no value" + std::string(kSeeHelp));
            if (name == "--headless") {
                result.options.headless = true;
                continue;
            }
            if (name == "--gallery") {
                result.options.gallery = true;
                continue;
            }
            if (name == "--skip-logo") {
                result.options.skipLogo = true;
                continue;
            }
            if (name == "--offline") {
                result.options.offline = true;
                continue;
            }
            if (name == "--no-msaa" || name == "--msaa") {
                // The last of the two wins.
                result.options.msaaSamples = name == "--msaa" ? AppOptions{}.msaaSamples : 0;
                // Both flags write both fields, so a later one undoes the earlier one completely.
                result.options.msaaOnSoftwareRenderer = name == "--msaa";
                continue;
            }
            // Only --help and -h get this far. Help wins over whatever follows it, since the rest
            // is not read, but a fault before it has already returned an error.
            CommandLineResult help;
            help.action = CommandLineResult::Action::Help;
            return help;
        }

        // The next argument serves as the value unless it starts with two dashes, so "--screenshot
        // --headless" reports a missing value instead of naming a file --headless. A single dash
        // is let through: "--frames -5" reaches ParsePositiveInt and gets the more exact message.
        // A value that does start with two dashes needs the = form.
        std::string_view value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size() && !std::string_view(args[i + 1]).starts_with("--")) {
            // Steps over the value, or the loop would read it again as an option or a command.
            value = args[++i];
        } else {
            return Fail("option " + Quoted(name) + " needs a value" + std::string(kSeeHelp));
        }

        switch (spec->kind) {
            case OptionKind::Frames: {
                std::optional<int> frames = ParsePositiveInt(value);
                if (!frames) {
                    return Fail("option --frames expects a positive whole number, got " + Quoted(value));
                }
                result.options.frames = *frames;
                // Needed after the loop, where the frame count alone does not tell whether it was
                // given or is the default.
                framesGiven = true;
                break;
            }
            case OptionKind::Seed: {
                std::optional<std::uint32_t> seed = ParseSeed(value);
                if (!seed) {
                    return Fail("option --seed expects a whole number from 0 to " +
                                std::to_string(std::numeric_limits<std::uint32_t>::max()) +
                                " (decimal or 0x hex), got " + Quoted(value));
                }
                result.options.seed = *seed;
                break;
            }
            case OptionKind::WindowSize: {
                std::optional<std::pair<int, int>> size = ParseWindowSize(value);
                if (!size) {
                    return Fail("option --window expects WIDTHxHEIGHT, each side from 1 to " +
                                std::to_string(AppOptions::maxWindowSide) + " (for example 1080x1920), got " +
                                Quoted(value));
                }
                std::tie(result.options.windowWidth, result.options.windowHeight) = *size;
                break;
            }
            case OptionKind::Path:
                // An empty value comes from the form "--data-dir=" or from an empty argument. Path
                // options other than --screenshot are stored in dataDir, so a third one needs its
                // own target.
                if (value.empty()) return Fail("option " + Quoted(name) + " needs a non-empty path");
                (name == "--screenshot" ? result.options.screenshotPath : result.options.dataDir) = value;
                break;
            case OptionKind::Name:
                if (value.empty()) return Fail("option " + Quoted(name) + " needs a popup's name");
                result.options.galleryPopup = value;
                result.options.gallery = true;
                break;
            // Flags have continued or returned before the switch; the case is here so that the
            // switch names each kind.
            case OptionKind::Flag:
                break;
        }
    }

    if (!result.options.screenshotPath.empty()) {
        if (result.options.headless) {
            return Fail("--screenshot needs a window, and --headless runs without one (there is no "
                        "software renderer); drop --headless and run under a display or xvfb-run");
        }
        // An explicit count is kept whichever option came first: "--frames 60 --screenshot a.png"
        // stays at 60.
        if (!framesGiven) result.options.frames = AppOptions::screenshotDefaultFrames;
    }
    // ParseWindowSize yields no width below 1, so an accepted --window always meets this test in a
    // headless run.
    if (result.options.headless && result.options.windowWidth > 0)
        return Fail("--window sizes the window, and --headless runs without one; drop one of them");
    return result;
}

std::vector<std::string> CommandLine::FromMain(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return args;
}

std::string CommandLine::Usage(std::string_view program, const std::vector<SubcommandInfo>& subcommands) {
    std::string text;
    text += "Battle Sandbox: drop blue and red fighters into their spawn zones and watch them fight.\n\n";
    text += "Usage: " + std::string(program) + " [options]";
    if (!subcommands.empty()) text += " [command [arguments...]]";
    text += "\n\nOptions:\n";
    text += "  --headless         run without a window, GPU or sound; the clock advances 1/60 s\n"
            "                     per frame and frames run as fast as they can\n"
            "  --gallery          show the interface gallery (every widget of the interface\n"
            "                     toolkit) instead of the game; a developer tool\n"
            "  --gallery-popup NAME\n"
            "                     the gallery with one of its popups open over it, by its name\n"
            "                     (for example PopupLuckyWheel; a wrong name lists them all)\n"
            "  --skip-logo        start at the arrange-team screen without the logo's 3.6 s\n"
            "                     (for screenshots: --skip-logo --frames 60 --screenshot a.png)\n"
            "  --offline          the device reports no network, as if it had none (the same as\n"
            "                     the environment variable BS_OFFLINE=1)\n"
            "  --frames N         stop after N frames (N >= 1); default: run until quit\n"
            "  --screenshot PATH  save the last frame as a PNG and exit; stops after --frames N,\n"
            "                     or after 3 frames when --frames is not given; needs a window\n"
            "  --data-dir DIR     keep the player's saved data in DIR (created if missing);\n"
            "                     default: the platform's per-user data folder\n"
            "  --seed N           seed of the random source, decimal or 0x hex (default 0x5EED)\n"
            "  --window WxH       open the window WIDTH x HEIGHT (for example 720x1280 or\n"
            "                     1080x1920, phone sizes); on a smaller display it is scaled\n"
            "                     down keeping its shape, and says so; default: 720x1280\n"
            "                     fitted to the display\n"
            "  --no-msaa          draw without multisampling (4x by default), for slow devices\n"
            "  --msaa             multisample even on a software renderer (llvmpipe), which\n"
            "                     otherwise draws without it: it costs more than twice the frame\n"
            "  -h, --help         print this text and exit\n";
    if (!subcommands.empty()) {
        text += "\nCommands (everything after the command goes to it):\n";
        for (const SubcommandInfo& sub : subcommands) {
            std::string line = "  " + sub.name;
            // Pads to the 21-column indent of the option texts above: "  bench" has 7 characters
            // and gets 14 spaces. A longer name keeps two spaces before its summary: 25 letters
            // make 27 characters, padded to 29.
            line.resize(std::max<size_t>(line.size() + 2, 21), ' ');
            text += line + sub.summary + "\n";
        }
    }
    text += "\nExit status: 0 on success, 1 when the run failed, 2 for a wrong command line.\n";
    return text;
}

} // namespace eng
