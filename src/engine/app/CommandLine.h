#pragma once
// Parses the executable's arguments without side effects: no printing, no exit. The first
// word that is not an option names a subcommand and every argument after it belongs to
// that subcommand; options before it are the global ones below.
//
//   --headless          run without a window, GPU or sound (fixed 1/60 s clock)
//   --gallery           show the interface gallery instead of the game
//   --skip-logo         boot without the logo scene (straight to the arrange-team screen)
//   --offline           the device reports no internet reachability
//   --frames N          stop after N frames (N >= 1)
//   --screenshot PATH   save the last frame as a PNG and exit (after --frames, default 3)
//   --data-dir DIR      folder of the player's preference store
//   --seed N            seed of the random source (decimal or 0x hex; default 0x5EED)
//   --window WxH        open the window at this size (scaled down to fit a small display)
//   --help, -h          print the usage text
//
// Options also accept the `--name=value` form.
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/AppOptions.h"

namespace eng {

// A subcommand the executable offers, as listed in the usage text.
struct SubcommandInfo {
    std::string name;
    std::string summary;
};

// What the command line asks for.
struct CommandLineResult {
    enum class Action {
        Run,  // run `subcommand` (empty: play) with `options`
        Help, // print the usage text and exit with success
        Error // print `error` and exit with ExitCode::Usage
    };

    Action action = Action::Run;
    AppOptions options;
    std::string subcommand;
    std::vector<std::string> subcommandArgs;
    // One line naming the faulty argument, without a trailing newline.
    std::string error;

    // The exit code for Help and Error; Ok for Run.
    int ExitCodeValue() const;
};

class CommandLine {
public:
    // Parses `args` (without the program name). `subcommands` lists the subcommands the
    // executable knows; any other first positional word is an error.
    static CommandLineResult Parse(const std::vector<std::string>& args,
                                   const std::vector<SubcommandInfo>& subcommands = {});

    // The arguments of main without the program name.
    static std::vector<std::string> FromMain(int argc, char** argv);

    // The usage text printed by --help, ending with a newline.
    static std::string Usage(std::string_view program, const std::vector<SubcommandInfo>& subcommands = {});
};

} // namespace eng
