// battle-sandbox: plays the game in a window (default) or headless; see --help.
#include <cstdio>
#include <string>
#include <vector>

#include "app/BenchWindowCommand.h"
#include "app/ConfigCommand.h"
#include "app/SimCommand.h"
#include "content/Gallery.h"
#include "content/GameSession.h"
#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/AssetPath.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Reachability.h"
#include "game/ConfigManager.h"

namespace {

constexpr const char* kProgram = "battle-sandbox";

// Subcommands run instead of play; the first word that is not an option selects one.
const std::vector<eng::SubcommandInfo> kSubcommands = {
    {"config", ConfigCommand::Summary},
    {"sim", "run headless battles and print the results (see sim --help)"},
    {"bench-window", "time battle frames in the window (see bench-window --help)"},
};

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
    if (parsed.options.offline) eng::Reachability::ForceAnswer(eng::NetworkReachability::NotReachable);
    if (parsed.subcommand == "config") return ConfigCommand::Run(parsed.subcommandArgs);
    if (parsed.subcommand == "sim") return RunSimCommand(parsed.subcommandArgs);
    if (parsed.subcommand == "bench-window") return RunBenchWindowCommand(parsed.subcommandArgs);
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
    if (options.gallery) return Gallery::Run(options);

    // Bad configuration stops start-up; the loader has logged each file, field and expectation.
    if (!ConfigManager::LoadAssets(eng::AssetPath::ConfigDir()).Ok()) {
        std::fprintf(stderr, "%s: the configuration has errors (see above)\n", kProgram);
        return static_cast<int>(eng::ExitCode::Failure);
    }

    eng::World world;
    eng::AudioSystem audio(world, options.headless ? eng::AudioOutput::Loopback : eng::AudioOutput::Speakers);
    eng::Haptics::Open(options.headless);
    GameSession session(options.headless, options.skipLogo);
    const int status = eng::Application::Run(options);
    // A headless run shows nothing else; say what it ran.
    if (options.headless)
        std::printf("%s: headless run: %s\n", kProgram, eng::Application::RunReport().c_str());
    return status;
}
