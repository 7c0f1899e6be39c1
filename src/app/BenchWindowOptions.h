#pragma once
// The arguments of `battle-sandbox bench-window`, parsed without side effects (kept in a
// header so the tests check the command line without linking the executable).
//
//   --units N     fighters on the field, half per side (2..1000; default 200)
//   --frames N    battle frames measured (default 600)
//   --warmup N    battle frames run before measuring (default 30)
//   --seed N      seed of the random source (default 1)
//   --json PATH   also write the figures as JSON
//   --no-msaa     draw without the window's 4x multisampling (as the play command's option)
//   --msaa        multisample even on a software renderer, which otherwise draws without
//   --types A,B   place only these unit types (configuration ids, in turn; default: every type)
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct BenchWindowOptions {
    static constexpr int kMaxUnits = 1000;

    int units = 200;
    int frames = 600;
    int warmup = 30;
    std::uint32_t seed = 1;
    std::filesystem::path jsonPath;
    bool msaa = true;
    // --msaa: keep multisampling on a software renderer too.
    bool msaaOnSoftware = false;
    // Unit type ids placed in turn; empty: every configured type.
    std::vector<std::string> types;

    // What the command line asks for: run, print the usage text, or stop with `error`.
    struct Parsed {
        enum class Action { Run, Help, Error };
        Action action = Action::Run;
        std::string error;
        // 0 for Run and Help, 2 (a wrong command line) for Error.
        int ExitCode() const { return action == Action::Error ? 2 : 0; }
    };

    // Fills `options` from the arguments after the subcommand's name.
    static Parsed Parse(const std::vector<std::string>& args, BenchWindowOptions& options) {
        Parsed parsed;
        auto fail = [&](std::string message) {
            parsed.action = Parsed::Action::Error;
            parsed.error = std::move(message);
            return parsed;
        };
        // Asking for help wins over any mistake, wherever it stands.
        for (const std::string& arg : args)
            if (arg == "--help" || arg == "-h") {
                parsed.action = Parsed::Action::Help;
                return parsed;
            }
        for (size_t i = 0; i < args.size(); ++i) {
            const std::string& name = args[i];
            if (name == "--no-msaa" || name == "--msaa") {
                // The last of the two wins.
                options.msaa = name == "--msaa";
                options.msaaOnSoftware = name == "--msaa";
                continue;
            }
            const bool known = name == "--units" || name == "--frames" || name == "--warmup" ||
                               name == "--seed" || name == "--json" || name == "--types";
            if (!known) return fail("unknown option '" + name + "'");
            if (i + 1 >= args.size() || args[i + 1].empty()) return fail(name + " needs a value");
            const std::string& value = args[++i];
            if (name == "--json") {
                options.jsonPath = value;
                continue;
            }
            if (name == "--types") {
                options.types.clear();
                for (size_t start = 0; start <= value.size();) {
                    const size_t comma = std::min(value.find(',', start), value.size());
                    if (comma == start)
                        return fail("--types expects ids separated by commas, got '" + value + "'");
                    options.types.push_back(value.substr(start, comma - start));
                    start = comma + 1;
                }
                continue;
            }
            long long lo = 1, hi = 1000000;
            if (name == "--units") lo = 2, hi = kMaxUnits;
            if (name == "--warmup") lo = 0;
            if (name == "--seed") lo = 0, hi = 0xFFFFFFFFLL;
            long long number = 0;
            const char* end = value.data() + value.size();
            const auto [ptr, ec] = std::from_chars(value.data(), end, number);
            if (ec != std::errc() || ptr != end || number < lo || number > hi)
                return fail(name + " expects a whole number from " + std::to_string(lo) + " to " +
                            std::to_string(hi) + ", got '" + value + "'");
            if (name == "--units") options.units = static_cast<int>(number);
            if (name == "--frames") options.frames = static_cast<int>(number);
            if (name == "--warmup") options.warmup = static_cast<int>(number);
            if (name == "--seed") options.seed = static_cast<std::uint32_t>(number);
        }
        return parsed;
    }
};
