/*
 * Boots the real game in its window, lets a scripted object play one battle in it and times the
 * frames. The command function sets up a throwaway data folder, a Findings struct and the World,
 * then blocks in the application loop. Meanwhile the driver's coroutine walks from start-up
 * through placement to the battle, and a frame observer adds samples whenever the driver has
 * switched recording on. Both write to the same Findings, which is turned into JSON only after the
 * World is gone, and the printed text is read back from that JSON. A run that could not place
 * every fighter or measured no frame exits with an error.
 */
#include "app/BenchWindowCommand.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/BenchWindowOptions.h"
#include "battle/UnitController.h"
#include "content/Battlefield.h"
#include "content/GameSession.h"
#include "content/UnitTemplates.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/AssetPath.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ConfigManager.h"
#include "game/Database.h"
#include "game/FlowFlags.h"
#include "game/SceneIndex.h"
#include "screens/ArrangeTeamScreen.h"
#include "ui/GUIManager.h"
#include "ui/UILoading.h"

namespace {

const char* kUsage =
    "usage: battle-sandbox bench-window [--units N] [--frames N] [--warmup N] [--seed N] [--json PATH]\n"
    "                               [--no-msaa | --msaa] [--types ID,ID...]\n"
    "Boots the game in its window, places N fighters (half per side, the unit types in turn),\n"
    "starts the battle and times --frames frames on the fixed 1/60 s clock after --warmup ones.\n"
    "Prints the median and 99th percentile of the frame's wall time split into our own CPU time\n"
    "(the interface's draw-list build included) and the time inside GL (submission and swap),\n"
    "the process CPU time (the driver's threads included), draw calls and triangles, then the\n"
    "start-up time to the interactive arrange-team screen and the peak resident memory.\n"
    "Defaults: --units 200 --frames 600 --warmup 30 --seed 1, the window 4x multisampled as the\n"
    "game's (not on a software renderer such as llvmpipe; --msaa: even there; --no-msaa: never,\n"
    "as on a slow device with multisampling turned off), every configured unit\n"
    "type (--types melee,ranged: only those, e.g. to compare with a build that had only them).\n";

// Frames the boot may take before the run gives up (a software GPU draws slowly).
constexpr int kBootFrames = 60 * 60;

// When this process's image started running, as near to it as the program can see.
const std::chrono::steady_clock::time_point kLoadedAt = std::chrono::steady_clock::now();

// Seconds since the kernel started the process (10 ms resolution), or -1 when unknown.
double ProcessAgeSeconds() {
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name stands in parentheses and may itself hold spaces or a closing one, as in
    // "(a) b)". Searching from the end finds the true end of the name, so the fields after it can
    // be split on blanks.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    // After the command name: state is field 3, the start time field 22.
    for (int i = 3; i < 22 && fields >> field;) ++i;
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks)) return -1;
    timespec now{};
    // The kernel counts the start time from boot with suspended time included, so the clock
    // compared with it must do the same; CLOCK_MONOTONIC stands still during suspend and would
    // give too small an age. With 100 ticks a second, a start at 12345 ticks and an uptime of
    // 125.00 s give an age of 1.55 s.
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double uptime = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    return uptime - static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double SecondsSinceLoad() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kLoadedAt).count();
}

long PeakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports this in KiB and as a high-water mark that never falls. Readings taken at
    // different moments can therefore only stay equal or grow, and one taken after the World is
    // destroyed still shows the peak of the whole run.
    return usage.ru_maxrss;
}

// The figures of one measured frame, in milliseconds.
struct Sample {
    // The frame observer fills these by position, and all are doubles, so changing the order here
    // without changing it there would compile and silently swap figures.
    double wall, ownCpu, gl, prepare, submit, ui, uiCpu, swap, processCpu;
    double drawCalls, triangles, uiDrawCalls, uiTriangles, shadowTriangles;
};

// One column of the summary: how a figure is read from a sample.
struct Figure {
    const char* name;
    const char* unit;
    // A pointer to the member, so one loop in Summary can pull any column out of all samples.
    double Sample::*field;
};
// The names become the keys under "frame" in the JSON, and this order is kept in both the JSON and
// the printed table. A new figure needs a Sample member, a value in the observer and a row here.
constexpr Figure kFigures[] = {
    {"frameWall", "ms", &Sample::wall},
    {"ownCpu", "ms", &Sample::ownCpu},
    {"glAndSwap", "ms", &Sample::gl},
    {"renderPrepare", "ms", &Sample::prepare},
    {"renderSubmit", "ms", &Sample::submit},
    {"ui", "ms", &Sample::ui},
    {"uiCpu", "ms", &Sample::uiCpu},
    {"swap", "ms", &Sample::swap},
    {"processCpu", "ms", &Sample::processCpu},
    {"drawCalls", "calls", &Sample::drawCalls},
    {"triangles", "triangles", &Sample::triangles},
    {"uiDrawCalls", "calls", &Sample::uiDrawCalls},
    {"uiTriangles", "triangles", &Sample::uiTriangles},
    {"shadowTriangles", "triangles", &Sample::shadowTriangles},
};

// The nearest-rank percentile `p` (0..100) of `values`; 0 when empty.
double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // For 600 values and p = 50 the rank is 300, so the result is values[299]; for 10 values and p
    // = 99, 9.9 rounds up to 10 and the largest is returned. The result is a value that occurred,
    // never an average of two neighbours. The clamp covers p = 0, whose rank of 0 would index
    // before the start.
    const size_t rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(values.size())));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

// What the run found; outlives the World, which deletes every object when it quits.
struct Findings {
    // Empty means the script met no obstacle; otherwise the command prints this text and exits
    // with 1.
    std::string failure;
    double interactiveAge = -1; // process age at the first interactive frame
    double interactiveSinceLoad = -1;
    double logoSeconds = -1; // wall time the logo scene was on screen
    int interactiveFrame = -1;
    long rssAtInteractiveKiB = 0;
    long rssAfterPlacementKiB = 0;
    int placedBlue = 0, placedRed = 0;
    // Popups open over the arrange-team screen that the run closed before placing.
    int popupsClosed = 0;
    // The driver switches this on and off, and the frame observer drops every frame while it is
    // false, which keeps boot, placement and warm-up out of the samples.
    bool recording = false;
    // Set by the battle-end listener; it cuts short both the warm-up and the measuring loop.
    bool battleEnded = false;
    std::vector<Sample> samples;
    std::string device;
    int width = 0, height = 0;
    int windowSamples = 0; // of the window's framebuffer
};

bool LoadingShown() {
    const GUIManager* gui = GUIManager::Instance();
    const UILoading* view = gui ? gui->loadingUi.Get() : nullptr;
    // A missing manager, view or root counts as no loading layer, so the caller must check
    // separately that the screen itself exists.
    return view && view->root && view->root->IsActiveInHierarchy();
}

// The arrange-team screen accepts a tap: open, faded in, no loading layer over it.
bool ArrangeTeamInteractive() {
    const ArrangeTeamScreen* screen = ArrangeTeamScreen::Instance();
    if (!screen || LoadingShown()) return false;
    const eng::CanvasGroup* group = screen->GetComponent<eng::CanvasGroup>();
    // A screen without a canvas group has no fade to wait for and counts as ready. The threshold
    // lies just under 1 so that rounding at the end of a fade cannot hold the run back.
    return !group || group->alpha >= 0.999f;
}

// Grid points on the ground of a zone, row by row from its front.
std::vector<glm::vec3> ZonePoints(const eng::BoxCollider& zone) {
    std::vector<glm::vec3> points;
    const glm::vec3 size = zone.size * 0.96f;
    const eng::Transform& t = zone.GetTransform();
    const float spacing = 2 * UnitTemplates::kSize + 0.1f;
    // Points start half a spacing inside the shrunken edge. For a usable depth of 9.6 and an
    // assumed spacing of 1.1, rows run from -4.25 to 4.55, which is 9 rows where 9.6 / 1.1 rounded
    // down gives 8. The sizing in PlaceTeams rounds down, so it may underestimate a row but not
    // promise too much.
    for (float z = -size.z / 2 + spacing / 2; z < size.z / 2; z += spacing)
        for (float x = -size.x / 2 + spacing / 2; x < size.x / 2; x += spacing) {
            glm::vec3 p = t.TransformPoint(glm::vec3(x + zone.center.x, 0, z + zone.center.z));
            // The grid is laid out flat in the zone's own space; the height comes from the terrain
            // under the transformed point.
            p.y = Battlefield::GroundHeight(p.x, p.z);
            points.push_back(p);
        }
    return points;
}

// Places `count` fighters in `zone`, the unit types taking turns; returns how many fit.
int PlaceTeam(UnitController& controller, const eng::BoxCollider& zone, int count,
              const std::vector<UnitConfig>& types) {
    int placed = 0;
    for (const glm::vec3& point : ZonePoints(zone)) {
        if (placed >= count) break;
        // The type is chosen by the number placed, not by the point tried, so a refused point
        // leaves the rotation intact: the next point gets the same type. `types` must not be
        // empty, or the remainder divides by zero.
        if (controller.SpawnUnit(types[static_cast<size_t>(placed) % types.size()], point)) ++placed;
    }
    return placed;
}

// Drives the run from the persistent scene: waits for the arrange-team screen, places the
// teams, starts the battle and measures.
class BenchDriver : public eng::Behaviour {
public:
    BenchWindowOptions options;
    Findings* findings = nullptr;

    // The script runs as a coroutine that resumes frame by frame, while Update keeps timing the
    // logo beside it.
    void Start() override { StartRoutine(Script()); }

    void Update() override {
        const bool logo =
            eng::SceneManager::GetActiveScene().BuildIndex() == static_cast<int>(SceneIndex::Logo);
        const auto now = std::chrono::steady_clock::now();
        // The time runs from the first update that sees the logo scene to the first that sees
        // another one. It is stored once, because logoSeconds is then no longer negative; if the
        // logo is never seen it stays at -1 and the summary treats it as unknown.
        if (logo && !_logoSeen) {
            _logoSeen = true;
            _logoStart = now;
        } else if (!logo && _logoSeen && findings->logoSeconds < 0) {
            findings->logoSeconds = std::chrono::duration<double>(now - _logoStart).count();
        }
    }

    void OnDestroy() override {
        // The pair of owner and number must match the one given to AddListener in Script. The
        // controller may already be gone when the World is torn down.
        if (UnitController* controller = UnitController::Instance())
            controller->onBattleEnd.RemoveListener(this, 1);
    }

private:
    eng::Routine Script() {
        // Waiting is counted in frames, 3600 at most, not in seconds. The test is repeated after
        // the loop because the loop ends both on success and on running out.
        for (int i = 0; i < kBootFrames && !ArrangeTeamInteractive(); ++i) co_await eng::NextFrame{};
        if (!ArrangeTeamInteractive()) {
            Stop("the arrange-team screen did not become interactive within " + std::to_string(kBootFrames) +
                 " frames");
            co_return;
        }
        // These readings come before the popups are closed and the fighters placed, so neither
        // adds to the start-up figures.
        findings->interactiveAge = ProcessAgeSeconds();
        findings->interactiveSinceLoad = SecondsSinceLoad();
        findings->interactiveFrame = static_cast<int>(eng::Application::FrameCount());
        findings->rssAtInteractiveKiB = PeakRssKiB();
        if (const eng::Renderer* renderer = eng::Renderer::Current()) {
            findings->device = renderer->DeviceName();
            findings->windowSamples = renderer->WindowSamples();
        }
        findings->width = eng::Screen::Width();
        findings->height = eng::Screen::Height();

        // Nothing may cover the field while it is measured: whatever popup the start-up
        // opened (a reward that happens to be due) is closed, with the queue behind it.
        if (GUIManager* gui = GUIManager::Instance())
            for (int i = 0; i < 60 && (gui->GetTopPopup() || gui->QueuedPopupCount() > 0); ++i) {
                // The loop gives up after 60 frames, so a popup that keeps coming back cannot hang
                // the run; the script then goes on to placement regardless.
                if (gui->GetTopPopup()) {
                    gui->DismissTopPopup();
                    ++findings->popupsClosed;
                }
                gui->CheckPopupQueue();
                co_await eng::NextFrame{};
            }

        UnitController* controller = UnitController::Instance();
        const ConfigManager* config = ConfigManager::Instance();
        if (!controller || !config || config->gameCfg.unitConfigGroup.unitConfigs.empty()) {
            Stop("the gameplay scene has no battle controller or no unit types");
            co_return;
        }
        std::vector<UnitConfig> types;
        // The ids are copied in the order given, which is also the order in which the types take
        // turns. One unknown id ends the run rather than quietly measuring a different mix.
        for (const std::string& id : options.types) {
            const UnitConfig* type = config->gameCfg.unitConfigGroup.Find(id);
            if (!type) {
                Stop("no unit type '" + id + "' in the configuration");
                co_return;
            }
            types.push_back(*type);
        }
        // No ids on the command line means every configured type.
        if (types.empty()) types = config->gameCfg.unitConfigGroup.unitConfigs;
        PlaceTeams(*controller, types);
        // A smaller army would give figures that cannot be compared with other runs of the same
        // --units, so anything but the exact number ends the run. A missing spawn zone also ends
        // here, with 0 placed.
        if (findings->placedBlue + findings->placedRed != options.units) {
            Stop("only " + std::to_string(findings->placedBlue + findings->placedRed) + " of " +
                 std::to_string(options.units) + " fighters could be placed");
            co_return;
        }
        // Lets a frame pass with the fighters in place, so the memory reading includes what that
        // frame needed.
        co_await eng::NextFrame{};
        findings->rssAfterPlacementKiB = PeakRssKiB();

        Findings* out = findings;
        // Registered before the battle starts so that even a very short one is noticed. The
        // listener captures the Findings pointer and not the driver, and Findings outlives both
        // driver and controller.
        controller->onBattleEnd.AddListener(this, 1, [out](BattleResult) { out->battleEnded = true; });
        ArrangeTeamScreen::Instance()->StartBattle();
        // From here on every frame is one 1/60 s step, however long it took to draw.
        eng::Application::SetFixedClock(true);
        // If the battle ends during warm-up, the measuring loop below does not wait for a single
        // frame. Recording is then switched on and off within the same frame, no sample is taken
        // and the command reports that no frame was measured.
        for (int i = 0; i < options.warmup && !findings->battleEnded; ++i) co_await eng::NextFrame{};
        findings->recording = true;
        // This loop only waits; the samples are added by the frame observer between two
        // resumptions.
        while (static_cast<int>(findings->samples.size()) < options.frames && !findings->battleEnded)
            co_await eng::NextFrame{};
        findings->recording = false;
        eng::Application::Quit();
    }

    // Half the fighters per side. The zones grow so that many fit: first wider, across the
    // flat play area, then deeper, backwards from the centre line (as the battle simulator's).
    void PlaceTeams(UnitController& controller, const std::vector<UnitConfig>& types) {
        // An odd number gives red the extra fighter: 201 becomes 100 and 101. Both zones are
        // therefore sized for red, the larger side.
        const int blue = options.units / 2, red = options.units - blue;
        // The cap is compared with both armies together and is only ever raised.
        controller.maxUnitAllow = std::max(controller.maxUnitAllow, options.units);
        eng::BoxCollider* zones[] = {controller.BlueSpawnBox(), controller.RedSpawnBox()};
        const float spacing = 2 * UnitTemplates::kSize + 0.1f;
        // ZonePoints keeps 2 % off each edge.
        const float usable = 0.96f;
        // Leaves 2 units free at each side of the flat area. The clamp below needs a zone that is
        // not already wider than this.
        const float widest = 2 * Battlefield::kFlatHalfSize - 4;
        for (eng::BoxCollider* zone : zones) {
            if (!zone) return;
            // Aims at about twice as many columns as rows. For 100 a side, the root of 200 rounds
            // up to 15 columns; the zone never becomes narrower than it was. Dividing by `usable`
            // makes up for the margin ZonePoints takes off.
            const float width =
                std::clamp(std::ceil(std::sqrt(2.0f * red)) * spacing / usable, zone->size.x, widest);
            // Counted again from the final width, since the clamp may have changed the number of
            // columns. With 15 per row, 100 fighters need 7 rows, and the spare one makes 8.
            const float perRow = std::floor(width * usable / spacing);
            // One spare row: a point the placement rules refuse leaves a gap.
            const float depth = std::max(zone->size.z, (std::ceil(red / perRow) + 1) * spacing / usable);
            // Read before the zone is moved, so each zone stays on its own side of the centre
            // line.
            const float side = zone->GetTransform().GetPosition().z < 0 ? -1.0f : 1.0f;
            zone->size.x = width;
            if (depth > zone->size.z) {
                zone->size.z = depth;
                // A box grows around its middle, so a deeper one would reach over the centre line.
                // Moving its middle to 2 + depth / 2 keeps the front edge 2 units from the line: a
                // depth of 20 puts the middle at 12.
                zone->GetTransform().SetPosition({0, 0, side * (2 + depth / 2)});
            }
        }
        findings->placedBlue = PlaceTeam(controller, *zones[0], blue, types);
        findings->placedRed = PlaceTeam(controller, *zones[1], red, types);
    }

    // Only records the reason and asks the application to quit; the script keeps running until it
    // returns, so each caller follows this with co_return.
    void Stop(std::string why) {
        findings->failure = std::move(why);
        eng::Application::Quit();
    }

    bool _logoSeen = false;
    std::chrono::steady_clock::time_point _logoStart;
};

nlohmann::ordered_json Summary(const BenchWindowOptions& options, const Findings& f) {
    nlohmann::ordered_json j;
    j["units"] = options.units;
    j["seed"] = options.seed;
    j["types"] = options.types;
    j["warmupFrames"] = options.warmup;
    // May be lower than the number asked for when the battle ended first.
    j["framesMeasured"] = f.samples.size();
    j["battleEndedEarly"] = f.battleEnded;
    j["placed"] = {{"blue", f.placedBlue}, {"red", f.placedRed}};
    j["popupsClosed"] = f.popupsClosed;
    j["drawable"] = {f.width, f.height};
    j["device"] = f.device;
    j["msaaSamples"] = f.windowSamples;
    j["nproc"] = sysconf(_SC_NPROCESSORS_ONLN);
    double load[3] = {0, 0, 0};
    // The key is left out when the system gives no load figures, and PrintSummary tests for it
    // before reading.
    if (getloadavg(load, 3) == 3) j["loadAverage"] = {load[0], load[1], load[2]};
    for (const Figure& figure : kFigures) {
        std::vector<double> values;
        values.reserve(f.samples.size());
        // Copies one figure out of every sample; Percentile sorts a copy of its own.
        for (const Sample& s : f.samples) values.push_back(s.*figure.field);
        double sum = 0;
        for (double v : values) sum += v;
        j["frame"][figure.name] = {{"unit", figure.unit},
                                   {"median", Percentile(values, 50)},
                                   {"p99", Percentile(values, 99)},
                                   {"mean", values.empty() ? 0.0 : sum / static_cast<double>(values.size())}};
    }
    // With the screen ready at 6.5 s and a logo of 3.0 s, the figure without the logo is 3.5 s. An
    // unknown logo time gives -1, since subtracting it would add a second.
    const bool logoKnown = f.logoSeconds >= 0;
    j["startup"] = {{"toInteractiveSeconds", f.interactiveAge},
                    {"toInteractiveWithoutLogoSeconds", logoKnown ? f.interactiveAge - f.logoSeconds : -1.0},
                    {"logoSeconds", f.logoSeconds},
                    {"sinceProgramLoadSeconds", f.interactiveSinceLoad},
                    {"interactiveAtFrame", f.interactiveFrame}};
    j["memory"] = {{"peakRssKiBAtInteractive", f.rssAtInteractiveKiB},
                   {"peakRssKiBAfterPlacement", f.rssAfterPlacementKiB},
                   {"peakRssKiB", PeakRssKiB()}};
    return j;
}

// Reads through a const object, where [] does not create missing keys, so every key used here
// without a test must be written by Summary.
void PrintSummary(const nlohmann::ordered_json& j) {
    std::printf(
        "bench-window: %d units (%d blue, %d red) in a %dx%d window on %s, %s\n", j["units"].get<int>(),
        j["placed"]["blue"].get<int>(), j["placed"]["red"].get<int>(), j["drawable"][0].get<int>(),
        j["drawable"][1].get<int>(), j["device"].get<std::string>().c_str(),
        j["msaaSamples"].get<int>() > 1 ? (std::to_string(j["msaaSamples"].get<int>()) + "x MSAA").c_str()
                                        : "no MSAA");
    if (j["popupsClosed"].get<int>() > 0)
        std::printf("  %d popup(s) over the arrange-team screen closed before placing\n",
                    j["popupsClosed"].get<int>());
    std::printf("  %zu frames measured after %d of warm-up%s\n", j["framesMeasured"].get<size_t>(),
                j["warmupFrames"].get<int>(),
                j["battleEndedEarly"].get<bool>() ? " (the battle ended first)" : "");
    std::printf("  %-14s %10s %10s %10s\n", "per frame", "median", "p99", "mean");
    for (const auto& [name, figure] : j["frame"].items())
        std::printf("  %-14s %10.3f %10.3f %10.3f %s\n", name.c_str(), figure["median"].get<double>(),
                    figure["p99"].get<double>(), figure["mean"].get<double>(),
                    figure["unit"].get<std::string>().c_str());
    const auto& s = j["startup"];
    std::printf(
        "  start-up to the interactive arrange-team screen: %.3f s (%.3f s without the logo's %.3f s)\n",
        s["toInteractiveSeconds"].get<double>(), s["toInteractiveWithoutLogoSeconds"].get<double>(),
        s["logoSeconds"].get<double>());
    // The stored figures are KiB: 307200 prints as 300.0 MiB.
    std::printf("  peak resident memory: %.1f MiB (%.1f MiB at the arrange-team screen)\n",
                j["memory"]["peakRssKiB"].get<double>() / 1024.0,
                j["memory"]["peakRssKiBAtInteractive"].get<double>() / 1024.0);
    if (j.contains("loadAverage"))
        std::printf("  nproc %d, load average %.2f %.2f %.2f\n", j["nproc"].get<int>(),
                    j["loadAverage"][0].get<double>(), j["loadAverage"][1].get<double>(),
                    j["loadAverage"][2].get<double>());
}

} // namespace

int RunBenchWindowCommand(const std::vector<std::string>& args) {
    BenchWindowOptions options;
    const BenchWindowOptions::Parsed parsed = BenchWindowOptions::Parse(args, options);
    if (parsed.action == BenchWindowOptions::Parsed::Action::Help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (parsed.action == BenchWindowOptions::Parsed::Action::Error) {
        std::fprintf(stderr, "bench-window: %s\n%s", parsed.error.c_str(), kUsage);
        return parsed.ExitCode();
    }
    if (!ConfigManager::LoadAssets(eng::AssetPath::ConfigDir()).Ok()) {
        std::fprintf(stderr, "bench-window: the configuration has errors (see above)\n");
        return 1;
    }

    // The player's real saved data stays untouched: the run keeps its own in a fresh folder.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("bs-bench-window-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left behind.
    std::filesystem::remove_all(data);
    // Must come before the first save below, or the prepared record would be written to the
    // player's own folder.
    eng::DataDir::SetOverride(data);
    {
        // A returning player: the consent answered and the tutorial seen, so the first
        // launch's popups do not cover the battle that is measured.
        GameData record;
        record.user.isConsentUpdated = true;
        Database::SaveData(record, eng::PreferenceStore::Shared());
        FlowFlags{.tutorialSeen = true}.Save(eng::PreferenceStore::Shared());
    }

    // Declared outside the block because the driver, the battle-end listener and the frame
    // observer all keep a pointer or reference to it until the World is gone.
    Findings findings;
    int status = 0;
    {
        // Seeded before the World exists, so random draws made while it is being built already
        // follow --seed.
        eng::Random::InitState(options.seed);
        eng::World world;
        eng::AudioSystem audio(world, eng::AudioOutput::Loopback);
        eng::Haptics::Open(true);
        GameSession session(false);
        eng::GameObject& driver = eng::GameObject::Create("Bench Driver");
        // The boot passes through several scenes; without this the driver would be deleted at the
        // first change and the script would end with it.
        eng::DontDestroyOnLoad(driver);
        driver.AddComponent<BenchDriver>([&](BenchDriver& d) {
            d.options = options;
            d.findings = &findings;
        });
        // Memory for all samples is taken up front, so no measured frame pays for growing the
        // vector.
        findings.samples.reserve(static_cast<size_t>(options.frames));
        eng::Application::SetFrameObserver([&findings](const eng::FrameTiming& t) {
            if (!findings.recording) return;
            // Must follow the member order of Sample. The draw calls and triangles are totals that
            // contain the interface and shadow parts listed after them: 120 scene calls and 30
            // interface calls are stored as 150 and 30.
            findings.samples.push_back(
                {t.wallSeconds * 1e3, t.ownCpuSeconds * 1e3, t.glSeconds * 1e3, t.renderPrepareSeconds * 1e3,
                 t.renderSubmitSeconds * 1e3, t.uiSeconds * 1e3, t.uiCpuSeconds * 1e3, t.swapSeconds * 1e3,
                 t.processCpuSeconds * 1e3, static_cast<double>(t.drawCalls + t.uiDrawCalls),
                 static_cast<double>(t.triangles + t.shadowTriangles + t.uiTriangles),
                 static_cast<double>(t.uiDrawCalls), static_cast<double>(t.uiTriangles),
                 static_cast<double>(t.shadowTriangles)});
        });
        eng::AppOptions app;
        // A ceiling in case the script never asks to quit. With the default options it is 3600 +
        // 30 + 600 + 10 = 4240 frames.
        app.frames = kBootFrames + options.warmup + options.frames + 10;
        // Otherwise the application's own default sample count stays in force.
        if (!options.msaa) app.msaaSamples = 0;
        app.msaaOnSoftwareRenderer = options.msaaOnSoftware;
        status = eng::Application::Run(app);
        // The observer refers to a local variable, so it is removed before that goes out of scope.
        eng::Application::SetFrameObserver({});
    }
    // Restored only after the World is destroyed, so anything its objects save on the way out
    // still lands in the temporary folder, which is then deleted.
    eng::DataDir::SetOverride({});
    std::filesystem::remove_all(data);

    if (status != 0) return status;
    if (!findings.failure.empty()) {
        std::fprintf(stderr, "bench-window: %s\n", findings.failure.c_str());
        return 1;
    }
    const nlohmann::ordered_json summary = Summary(options, findings);
    PrintSummary(summary);
    if (!options.jsonPath.empty()) {
        std::ofstream out(options.jsonPath);
        out << summary.dump(2) << "\n";
        // A file that could not be opened leaves the stream in a failed state, so this one test
        // after writing covers that too.
        if (!out) {
            std::fprintf(stderr, "bench-window: cannot write '%s'\n", options.jsonPath.c_str());
            return 1;
        }
    }
    // Checked last, so the start-up and memory figures are still printed and saved, with zeros for
    // the frame figures, before the run is reported as failed.
    if (findings.samples.empty()) {
        std::fprintf(stderr, "bench-window: no frame was measured\n");
        return 1;
    }
    return 0;
}
