#pragma once
// The `config` subcommand: the editor's checks and save step for the configuration assets.
//
//   battle-sandbox config check [--config-dir DIR]   validate every asset and report
//   battle-sandbox config bake  [--config-dir DIR]   validate, then rewrite the values an
//                                                    editor computes on save (the ladder
//                                                    curve's linear tangents and tail line)
//
// DIR defaults to the config folder of the assets the game itself would use (eng::AssetPath:
// BS_ASSETS_DIR, ../assets beside the executable's folder, then the source tree's assets).
#include <string>
#include <vector>

class ConfigCommand {
public:
    // One line for the usage text.
    static constexpr const char* Summary =
        "check or bake the configuration assets (config check|bake [--config-dir DIR])";

    // Runs with the arguments after "config". Returns the exit code: 0 when the assets are
    // valid (and, for bake, written), 1 when they have errors, 2 for a wrong command line.
    static int Run(const std::vector<std::string>& args);
};
