// battle-sandbox: plays the game in a window (default) or headless; see --help.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/DataDir.h"

namespace {

constexpr const char* kProgram = "battle-sandbox";

// Subcommands run instead of play; the first word that is not an option selects one.
const std::vector<eng::SubcommandInfo> kSubcommands = {};

} // namespace

int main(int argc, char** argv) {
    eng::CommandLineResult parsed =
        eng::CommandLine::Parse(eng::CommandLine::FromMain(argc, argv), kSubcommands);
    switch (parsed.action) {
        case eng::CommandLineResult::Action::Help:
            std::fputs(eng::CommandLine::Usage(kProgram, kSubcommands).c_str(), stdout);
            return parsed.ExitCodeValue();
        case eng::CommandLineResult::Action::Error:
            std::fprintf(stderr, "%s: %s\n", kProgram, parsed.error.c_str());
            return parsed.ExitCodeValue();
        case eng::CommandLineResult::Action::Run:
            break;
    }
    const eng::AppOptions& options = parsed.options;

    // A named folder is checked now so a typo fails at once; the default one is only
    // resolved when something is first saved.
    if (!options.dataDir.empty()) {
        eng::DataDir::SetOverride(options.dataDir);
        if (const eng::DataDirResult& dir = eng::DataDir::Get(); !dir.Ok()) {
            std::fprintf(stderr, "%s: %s\n", kProgram, dir.error.c_str());
            return static_cast<int>(eng::ExitCode::Failure);
        }
    }

    eng::Random::InitState(options.seed);

    eng::World world;
    return eng::Application::Run(options);
}
