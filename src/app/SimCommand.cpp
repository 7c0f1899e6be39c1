/*
 * Parses the sim arguments, loads the unit configuration, then fights one battle, spreads a batch
 * over forked processes or replays a saved battle file. In a batch each worker writes one JSON
 * line per battle to its own pipe, and the parent feeds those lines to SimTally, from which the
 * rates are worked out. PrepareSimulation runs before any battle and, for a batch, before the
 * fork, so the workers inherit what it set up. Results go to stdout, while errors and progress go
 * to stderr, so --json output can be piped on.
 */
#include "app/SimCommand.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/BattleSimulator.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "game/ConfigManager.h"

namespace {
const char* kUsage =
    "usage: battle-sandbox sim --blue TYPE=N[,TYPE=N...] --red TYPE=N[,...] [--seed N] [--json]\n"
    "                          [--max-seconds S] [--random-layout] [--runs K --jobs J]\n"
    "                          [--save-battle FILE]\n"
    "       battle-sandbox sim --replay FILE [--json] [--max-seconds S]\n"
    "Places the units through the real placement rules, runs the battle headless and prints the\n"
    "result (BlueWin, RedWin, Draw or Timeout), game seconds, survivors, deaths and hits per type.\n"
    "With --runs K, K battles with seeds N, N+1, ... run in J processes and win rates are printed.\n"
    "--save-battle writes the battle (seed, placements, unit configuration hash, result) to FILE;\n"
    "--replay fights such a file again and says whether the result matches (exit status 1 if not,\n"
    "or when the unit configuration has changed since it was written).\n";

// The results a battle report can name (BattleSimulator's SimReport::result).
constexpr const char* kResultNames[] = {"BlueWin", "RedWin", "Draw", "Timeout"};

// 95% Wilson score interval for k successes in n trials.
void Wilson(int k, int n, double& lo, double& hi) {
    // With no trials nothing is known, so the interval is the whole range 0 to 1; this also keeps
    // the code below from dividing by zero.
    if (n == 0) {
        lo = 0;
        hi = 1;
        return;
    }
    const double z = 1.959964, p = static_cast<double>(k) / n;
    const double d = 1 + z * z / n;
    // The centre c is pulled from p towards one half, and h stays above zero even when p is 0 or
    // 1. For k = 0 and n = 10, c and h are both about 0.139, so the interval is 0 to about 0.278.
    const double c = (p + z * z / (2 * n)) / d;
    const double h = z * std::sqrt(p * (1 - p) / n + z * z / (4.0 * n * n)) / d;
    lo = std::max(0.0, c - h);
    hi = std::min(1.0, c + h);
}

// Returns 0 only when each worker exited with status 0, each line could be read and the battles
// counted equal options.runs.
int RunMany(const SimOptions& options, const UnitConfigGroup& types) {
    // More workers than battles would leave some idle: 3 runs with 8 jobs start 3 processes.
    const int jobs = std::min(options.jobs, options.runs);
    std::vector<std::pair<pid_t, int>> workers; // pid, read end
    for (int w = 0; w < jobs; ++w) {
        int fds[2];
        if (pipe(fds) != 0) {
            std::perror("pipe");
            return 1;
        }
        const pid_t pid = fork();
        if (pid < 0) {
            std::perror("fork");
            return 1;
        }
        if (pid == 0) {
            close(fds[0]);
            eng::Log::SetSink([](eng::LogLevel, std::string_view) {}); // workers stay quiet
            // Battles are dealt out by stride, so the workers need no coordination: with 10 runs
            // and 4 jobs, worker 0 fights 0, 4 and 8, and worker 3 fights 3 and 7. The seed
            // depends on r and not on w, so the same battles are fought whatever the number of
            // jobs.
            for (int r = w; r < options.runs; r += jobs) {
                const SimReport report = RunBattle(options, types, options.seed + static_cast<uint32_t>(r));
                // The parent splits the stream at newlines, so the JSON itself must stay on one
                // line.
                const std::string line = report.ToJson() + "\n";
                if (write(fds[1], line.data(), line.size()) < 0) _exit(1);
            }
            close(fds[1]);
            // _exit skips the stdio buffers and exit handlers copied from the parent, so nothing
            // is printed or torn down twice.
            _exit(0);
        }
        // The parent must drop its write end: while it holds one, read never reports the end of
        // the stream and the loop below would not finish.
        close(fds[1]);
        workers.emplace_back(pid, fds[0]);
    }
    SimTally tally;
    const int& finished = tally.finished;
    std::map<std::string, int>& outcomes = tally.outcomes;
    int unreadable = 0;
    // The progress bar redraws itself with carriage returns, which only suits a terminal.
    const bool tty = isatty(STDERR_FILENO);
    std::vector<std::string> buffers(workers.size());
    std::vector<bool> open(workers.size(), true);
    while (std::count(open.begin(), open.end(), true) > 0) {
        // select overwrites the set with the descriptors that are ready, so it is filled afresh
        // from the open pipes each round.
        fd_set set;
        FD_ZERO(&set);
        int maxFd = 0;
        for (size_t i = 0; i < workers.size(); ++i)
            if (open[i]) {
                FD_SET(workers[i].second, &set);
                maxFd = std::max(maxFd, workers[i].second);
            }
        if (select(maxFd + 1, &set, nullptr, nullptr, nullptr) < 0) break;
        for (size_t i = 0; i < workers.size(); ++i) {
            if (!open[i] || !FD_ISSET(workers[i].second, &set)) continue;
            char chunk[4096];
            const ssize_t n = read(workers[i].second, chunk, sizeof chunk);
            // Zero means the worker has closed its end, and a read error is treated the same way.
            // The exit status collected later tells whether the worker failed.
            if (n <= 0) {
                open[i] = false;
                close(workers[i].second);
                continue;
            }
            buffers[i].append(chunk, static_cast<size_t>(n));
            size_t nl;
            // One read may bring part of a report or several. Complete lines are taken out here,
            // and an unfinished tail stays in the buffer until the next chunk completes it.
            while ((nl = buffers[i].find('\n')) != std::string::npos) {
                const std::string line = buffers[i].substr(0, nl);
                buffers[i].erase(0, nl + 1);
                if (!tally.Add(line)) {
                    ++unreadable;
                    std::fprintf(stderr, "%ssim: a worker's report could not be read: %.120s\n",
                                 tty ? "\n" : "", line.c_str());
                    continue;
                }
                if (tty) {
                    // Multiplying before dividing keeps the integer result useful: 5 of 20 battles
                    // give 30 * 5 / 20 = 7 filled cells.
                    const int width = 30, filled = width * finished / options.runs;
                    std::fprintf(stderr, "\r[%s%s] %d/%d", std::string(filled, '#').c_str(),
                                 std::string(width - filled, '.').c_str(), finished, options.runs);
                }
            }
        }
    }
    if (tty) std::fprintf(stderr, "\n");
    int failed = 0;
    // Reaping comes after the read loop, because a worker blocked on a full pipe could not exit
    // and waitpid would wait for it.
    for (auto& [pid, fd] : workers) {
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
    }
    nlohmann::ordered_json summary;
    summary["runs"] = finished;
    for (const char* r : kResultNames) {
        double lo, hi;
        // operator[] creates a zero entry for a result that did not occur, so the summary lists
        // every known result.
        const int k = outcomes[r];
        Wilson(k, finished, lo, hi);
        summary["rates"][r] = {
            {"count", k}, {"rate", finished ? static_cast<double>(k) / finished : 0.0}, {"ci95", {lo, hi}}};
    }
    // The tally starts at infinity, which JSON cannot express, so an empty batch reports 0.
    const double lowestClearance = finished == 0 ? 0 : tally.lowestClearance;
    summary["lowestClearance"] = lowestClearance;
    summary["fellThrough"] = tally.fellThrough;
    if (options.json) {
        std::cout << summary.dump() << "\n";
    } else {
        std::printf("%d battles\n", finished);
        for (const char* r : kResultNames) {
            double lo, hi;
            Wilson(outcomes[r], finished, lo, hi);
            std::printf("  %-8s %5.1f%%  (95%% CI %.1f%%..%.1f%%)\n", r,
                        finished ? 100.0 * outcomes[r] / finished : 0.0, 100 * lo, 100 * hi);
        }
        std::printf("ground: lowest clearance %g, fell through %d\n", lowestClearance, tally.fellThrough);
    }
    if (failed) std::fprintf(stderr, "sim: %d worker process(es) failed\n", failed);
    if (unreadable)
        std::fprintf(stderr, "sim: %d report(s) could not be read and were not counted\n", unreadable);
    if (failed || unreadable) return 1;
    return finished == options.runs ? 0 : 1;
}
// Fights a battle file again and compares what it gives with what the file says.
int Replay(const SimOptions& options, const UnitConfigGroup& types) {
    std::ifstream in(options.replay, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "sim: cannot read the battle file '%s'\n", options.replay.c_str());
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const std::optional<BattleRecord> record = BattleRecord::FromJson(text.str(), error);
    if (!record) {
        std::fprintf(stderr, "sim: '%s': %s\n", options.replay.c_str(), error.c_str());
        return 1;
    }
    const std::string hash = UnitConfigHash(types);
    if (record->configHash != hash) {
        std::fprintf(stderr,
                     "sim: '%s' was fought with another unit configuration (hash %s, now %s): replaying it "
                     "would show a different battle, so it is not replayed\n",
                     options.replay.c_str(), record->configHash.c_str(), hash.c_str());
        return 1;
    }
    PrepareSimulation();
    std::vector<std::string> skipped;
    const SimReport report = RunRecordedBattle(*record, options, types, skipped);
    for (const std::string& s : skipped) std::fprintf(stderr, "sim: skipped: %s\n", s.c_str());
    // A file that records no result has nothing to contradict, so it counts as a match.
    const bool resultMatches = record->result.empty() || record->result == report.result;
    // The stricter comparison is only reported: equal results with different fingerprints still
    // give exit status 0.
    const bool exact = !record->fingerprint.empty() && record->fingerprint == report.record.fingerprint;
    if (options.json) {
        nlohmann::ordered_json j = nlohmann::ordered_json::parse(report.ToJson());
        j["replay"] = {{"recordedResult", record->result},
                       {"resultMatches", resultMatches},
                       {"recordedFingerprint", record->fingerprint},
                       {"exact", exact}};
        std::cout << j.dump() << "\n";
    } else {
        std::cout << report.ToText();
        if (record->result.empty())
            std::printf("replay: the file records no result; this run gave %s\n", report.result.c_str());
        else
            std::printf("replay: %s (recorded %s, replayed %s)%s\n",
                        resultMatches ? "the result matches" : "THE RESULT DIFFERS", record->result.c_str(),
                        report.result.c_str(), exact ? ", bit for bit" : "");
    }
    // Anything skipped makes the replay fail, even when the results happen to agree.
    return resultMatches && skipped.empty() ? 0 : 1;
}
} // namespace

// The counters change only after the checks on the result, so a refused line leaves the tally as
// it was. The two ground figures are optional: a report without them still counts as a battle.
bool SimTally::Add(std::string_view line) {
    // With exceptions turned off, bad text gives a discarded value, which is not an object and so
    // fails the next test.
    const auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object()) return false;
    const auto result = j.find("result");
    if (result == j.end() || !result->is_string()) return false;
    const std::string name = result->get<std::string>();
    // An unknown name would raise finished without showing up under any printed rate, so the rates
    // would no longer add up.
    if (std::find(std::begin(kResultNames), std::end(kResultNames), name) == std::end(kResultNames))
        return false;
    ++finished;
    ++outcomes[name];
    if (const auto c = j.find("lowestClearance"); c != j.end() && c->is_number())
        lowestClearance = std::min(lowestClearance, c->get<double>());
    if (const auto f = j.find("fellThrough"); f != j.end() && f->is_number_integer())
        fellThrough += f->get<int>();
    return true;
}

int RunSimCommand(const std::vector<std::string>& args) {
    // Help is looked for first, so it works beside wrong arguments and without loading the
    // configuration.
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    std::string error;
    std::optional<SimOptions> options = ParseSimOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "sim: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    const ConfigIssues issues = ConfigManager::LoadAssets();
    if (!issues.Ok()) {
        std::fprintf(stderr, "sim: the configuration cannot be used:\n%s", issues.Report().c_str());
        return 1;
    }
    const UnitConfigGroup& types = ConfigManager::Assets()->gameCfg.unitConfigGroup;
    // A replay takes its placements from the file, so it branches off before the options are
    // validated.
    if (!options->replay.empty()) return Replay(*options, types);
    if (!ValidateSimOptions(*options, types, error)) {
        std::fprintf(stderr, "sim: %s\n", error.c_str());
        return 2;
    }
    PrepareSimulation();
    if (options->runs > 1) return RunMany(*options, types);
    const SimReport report = RunBattle(*options, types, options->seed);
    std::cout << (options->json ? report.ToJson() + "\n" : report.ToText());
    if (!options->saveBattle.empty()) {
        // The result has already been printed, so a failed save costs only the file and the exit
        // status.
        const std::string failure = eng::AtomicFile::Write(options->saveBattle, report.record.ToJson());
        if (!failure.empty()) {
            std::fprintf(stderr, "sim: %s\n", failure.c_str());
            return 1;
        }
        std::fprintf(stderr, "sim: battle written to '%s'\n", options->saveBattle.c_str());
    }
    return 0;
}
