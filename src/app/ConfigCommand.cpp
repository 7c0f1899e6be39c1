/*
 * Parses the words after the subcommand name, settles which configuration folder to use and hands
 * it to ConfigLoader, which validates and, for bake, rewrites. No asset is touched until the whole
 * command line has been accepted. The issues the loader returns decide both the stream the report
 * goes to and the exit code.
 */
#include "app/ConfigCommand.h"

#include <cstdio>
#include <filesystem>

#include "engine/app/AppOptions.h"
#include "engine/platform/AssetPath.h"
#include "game/ConfigLoader.h"

namespace {

constexpr const char* kUsage =
    "usage: battle-sandbox config check|bake [--config-dir DIR]\n"
    "  check   validate every configuration asset and report\n"
    "  bake    validate, then rewrite the ladder curve's linear tangents and tail line (a, b)\n"
    "  --config-dir DIR   the configuration folder (default: the game's assets/config)\n";

int UsageError(const std::string& message) {
    std::fprintf(stderr, "battle-sandbox config: %s\n%s", message.c_str(), kUsage);
    return static_cast<int>(eng::ExitCode::Usage);
}

} // namespace

int ConfigCommand::Run(const std::vector<std::string>& args) {
    std::string action;
    std::filesystem::path dir;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Help acts when the loop reaches it, so an earlier mistake wins: "--bogus --help" reports
        // the unknown option.
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return static_cast<int>(eng::ExitCode::Ok);
        }
        if (arg == "--config-dir") {
            if (i + 1 >= args.size()) return UsageError("--config-dir needs a folder");
            dir = args[++i];
        } else if (arg.rfind("--config-dir=", 0) == 0) {
            // 13 is the length of "--config-dir=", so "--config-dir=cfg" leaves "cfg".
            dir = arg.substr(13);
            if (dir.empty()) return UsageError("--config-dir needs a folder");
        } else if (arg.rfind("-", 0) == 0) {
            // Must stay below the two --config-dir tests, because it matches those spellings as
            // well.
            return UsageError("unknown option '" + arg + "'");
        } else if (action.empty()) {
            action = arg;
        } else {
            return UsageError("unexpected argument '" + arg + "'");
        }
    }
    if (action != "check" && action != "bake")
        return UsageError(action.empty() ? "missing action" : "unknown action '" + action + "'");

    if (dir.empty()) {
        // The default is looked up only when no folder was named; an empty result means the lookup
        // failed and Root() holds the reason.
        dir = eng::AssetPath::ConfigDir();
        if (dir.empty()) {
            std::fprintf(stderr, "battle-sandbox config: %s\n", eng::AssetPath::Root().error.c_str());
            return static_cast<int>(eng::ExitCode::Failure);
        }
    }

    const ConfigIssues issues = action == "bake" ? ConfigLoader::Bake(dir) : ConfigLoader::Check(dir);
    const std::string report = issues.Report();
    std::fputs(report.c_str(), issues.Ok() ? stdout : stderr);
    if (!issues.Ok()) {
        std::fprintf(stderr, "config %s: '%s': %zu error(s), %zu warning(s)%s\n", action.c_str(),
                     dir.string().c_str(), issues.errors.size(), issues.warnings.size(),
                     action == "bake" ? "; nothing written" : "");
        return static_cast<int>(eng::ExitCode::Failure);
    }
    // Warnings alone do not fail the command. The temporary string for the bake text lives until
    // printf returns, so its c_str() stays valid.
    std::printf("config %s: '%s': OK, %zu warning(s)%s\n", action.c_str(), dir.string().c_str(),
                issues.warnings.size(),
                action == "bake"
                    ? std::string(std::string("; ") + ConfigLoader::ExtraFeaturesFile + " rewritten").c_str()
                    : "");
    return static_cast<int>(eng::ExitCode::Ok);
}
