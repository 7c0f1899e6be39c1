// Per-frame cost of the interface with a full screen of widgets (about 300 elements:
// panels, buttons with labels, a 30-row scroll list, sliders, radial fills), headless:
//   UiLayout   the layout pass (canvas placement, layout groups, transform sync)
//   UiRaycast  one pointer ray cast against every canvas (RaycastAll)
//   UiPaint    building the ImGui draw list (no GPU)
//   UiFrame    all three, as one frame does them
//   UiLeaderboardFrame  one whole frame (tweens, layout, ray cast, paint) of the game's
//              interface with the leaderboard open on a climb of 20 rows, its list scrolling
//              and the player's row counting; UiLeaderboardIdle is the same interface with
//              the popup closed, the reference measured in the same run
// Every iteration is one frame; each repetition times a batch of frames, so the aggregate
// rows give the median and the 99th percentile of the per-frame mean over batches.
// Run: battle-bench --benchmark_filter=Ui
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "content/LeaderboardTemplate.h"
#include "content/PanelTemplates.h"
#include "content/RewardTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasPainter.h"
#include "engine/ui/CanvasUpdateSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiBuilder.h"
#include "foundation/EventGlobalManager.h"
#include "game/ConfigManager.h"
#include "game/DateTime.h"
#include "game/GameManager.h"
#include "rewards/PopupLeaderboard.h"
#include "rewards/RankItem.h"
#include "rewards/RankLadder.h"
#include "ui/GUIManager.h"

using namespace eng;

namespace {

double Percentile99(const std::vector<double>& samples) {
    std::vector<double> sorted(samples);
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::min(sorted.size() - 1,
                           static_cast<size_t>(0.99 * static_cast<double>(sorted.size())))];
}

// Counts the RectTransforms below `t`, itself included.
int CountElements(const Transform& t) {
    int n = t.GetGameObject().GetComponent<RectTransform>() ? 1 : 0;
    for (int i = 0; i < t.ChildCount(); ++i) n += CountElements(*t.GetChild(i));
    return n;
}

// A busy screen in the game's style; returns the number of elements.
int BuildScreen() {
    UiBuilder::CreateEventSystem();
    Canvas& canvas = UiBuilder::CreateCanvas("Canvas");
    Transform& root = canvas.GetTransform();
    RectTransform& background = UiBuilder::CreateStretched("Background", root);
    background.GetGameObject().AddComponent<Image>([](Image& i) {
        i.sprite.gradient = true;
        i.raycastTarget = false;
    });
    Sprite panel = Sprite::Rounded(28);
    panel.shadowColor = {0, 0, 0, 0.35f};
    Sprite button = Sprite::Rounded(24);
    button.bottomEdge = 12;

    // A grid of 60 buttons with labels, five rows of twelve on panels.
    for (int row = 0; row < 5; ++row) {
        Image& strip = UiBuilder::CreateImage("Strip", root, {0, 760 - row * 160.0f}, {1040, 150},
                                              {0.1f, 0.2f, 0.3f, 0.9f}, panel);
        strip.GetGameObject().AddComponent<HorizontalLayoutGroup>([](HorizontalLayoutGroup& g) {
            g.padding = {16, 16, 16, 16};
            g.spacing = 12;
            g.childControlWidth = g.childControlHeight = true;
            g.childForceExpandWidth = g.childForceExpandHeight = true;
        });
        for (int i = 0; i < 12; ++i)
            UiBuilder::CreateButton("B" + std::to_string(i), strip.GetTransform(),
                                    std::to_string(row * 12 + i), {0, 0}, {80, 130}, {0.2f, 0.8f, 0.3f, 1},
                                    button);
    }
    // Sliders and radial fills.
    for (int i = 0; i < 4; ++i) {
        UiBuilder::CreateSlider("S", root, {-260, -30 - i * 60.0f}, {440, 30}, {0, 0, 0, 0.5f},
                                {0.2f, 0.5f, 1, 1}, {1, 1, 1, 1});
        Image& ring = UiBuilder::CreateImage("Ring", root, {140 + i * 110.0f, -110}, {100, 100},
                                             {1, 0.8f, 0.2f, 1}, Sprite::CircleShape());
        ring.type = Image::Type::Filled;
        ring.fillAmount = 0.3f + 0.15f * i;
        UiBuilder::CreateLabel("Value", root, "<color=#FFC83D>" + std::to_string(i * 25) + "</color>%", 30,
                               {140 + i * 110.0f, -190}, {100, 40});
    }
    // A 30-row scroll list, each row a picture and three labels.
    ScrollRect& list = UiBuilder::CreateScrollView("List", root, {0, -640}, {1000, 560}, 8);
    for (int i = 0; i < 30; ++i) {
        Image& r = UiBuilder::CreateImage("Row", list.content->GetTransform(), {0, 0}, {1000, 80},
                                          {0.2f, 0.25f, 0.4f, 1}, Sprite::Rounded(16));
        UiBuilder::CreateLabel("Rank", r.GetTransform(), std::to_string(i + 1), 32, {-440, 0}, {80, 60});
        UiBuilder::CreateLabel("Name", r.GetTransform(), "Player <b>" + std::to_string(i) + "</b>", 30,
                               {-100, 0}, {500, 60});
        UiBuilder::CreateLabel("Score", r.GetTransform(), std::to_string((30 - i) * 1250), 30, {360, 0},
                               {200, 60});
    }
    return CountElements(root);
}

// Runs `frame` once per iteration over the screen.
template <class F>
void RunUi(benchmark::State& state, F&& frame) {
    World world;
    Screen::SetSize(720, 1280);
    const int elements = BuildScreen();
    CanvasPainter painter;
    world.Frame(1.0 / 60.0);
    frame(painter); // warm-up: fonts, text layouts and buffers exist from here on
    for (auto _ : state) frame(painter);
    state.counters["elements"] = elements;
    state.counters["vertices"] = painter.LastStats().vertices;
    state.counters["atlasKiB"] = FontLibrary::AtlasSize().x * FontLibrary::AtlasSize().y / 1024.0;
}

void BM_UiLayout(benchmark::State& state) {
    RunUi(state, [](CanvasPainter&) { CanvasUpdateSystem::UpdateLayout(); });
}

void BM_UiRaycast(benchmark::State& state) {
    std::vector<RaycastResult> hits;
    RunUi(state, [&hits](CanvasPainter&) {
        PointerEventData pointer(EventSystem::Current());
        pointer.position = {360, 500};
        EventSystem::Current()->RaycastAll(pointer, hits);
        benchmark::DoNotOptimize(hits.data());
    });
}

void BM_UiPaint(benchmark::State& state) {
    RunUi(state, [](CanvasPainter& painter) { benchmark::DoNotOptimize(painter.Paint().vertices); });
}

void BM_UiFrame(benchmark::State& state) {
    std::vector<RaycastResult> hits;
    RunUi(state, [&hits](CanvasPainter& painter) {
        CanvasUpdateSystem::UpdateLayout();
        PointerEventData pointer(EventSystem::Current());
        pointer.position = {360, 500};
        EventSystem::Current()->RaycastAll(pointer, hits);
        benchmark::DoNotOptimize(painter.Paint().vertices);
    });
}

// The game's interface (the panel manager over the managers it needs, the leaderboard's
// templates), its record in a throwaway store. With `open`, the leaderboard climbs 400 ranks
// (20 rows) and every frame is one of its climb: the popup is reopened, untimed, when the
// climb has ended.
void RunLeaderboard(benchmark::State& state, bool open) {
    const std::filesystem::path store =
        std::filesystem::temp_directory_path() / ("bs-uibench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(store);
    PreferenceStore::SetSharedFile(store / PreferenceStore::FileName);
    {
        World world;
        Screen::SetSize(720, 1280);
        if (!ConfigManager::Assets() && !ConfigManager::LoadAssets().Ok()) {
            state.SkipWithError("the configuration could not be read");
            return;
        }
        GameObject::Create("EventGlobalManager").AddComponent<EventGlobalManager>();
        ConfigManager& config = GameObject::Create("ConfigManager").AddComponent<ConfigManager>();
        config.uiConfig.panelInstances = {LeaderboardTemplate::kPanel};
        GameManager& gm = GameObject::Create("GameManager").AddComponent<GameManager>([](GameManager& g) {
            g.SetEnabled(false);
        });
        PanelTemplates::RegisterAll();
        RewardTemplates::Register();
        LeaderboardTemplate::Register();
        TemplateRegistry::Find(PanelTemplates::kInterface)->Instantiate().GetComponent<GUIManager>()->Init();
        RankLadder ladder;
        ladder.UpdateCurves(config.gameCfg.extraFeatureConfig, 0);
        auto reopen = [&] {
            if (PopupLeaderboard* popup = PopupLeaderboard::Instance()) popup->Close();
            gm.data.user.score = ladder.RankToScore(5000);
            gm.data.user.totalScoreOffset = 0;
            gm.data.user.lastTimeLogOut = DateTime::Now();
            PopupLeaderboard::Show(ladder.RankToScore(4600) - gm.data.user.score);
            // Past the wait before the climb: from here every frame counts and scrolls.
            for (int i = 0; i < 61; ++i) world.Frame(1.0 / 60.0);
        };
        if (open) reopen();
        CanvasPainter painter;
        world.Frame(1.0 / 60.0);
        painter.Paint();
        int rows = 0;
        for (auto _ : state) {
            if (open && PopupLeaderboard::Instance()->LastOutcome() != PopupLeaderboard::Outcome::None) {
                state.PauseTiming();
                reopen();
                state.ResumeTiming();
            }
            world.Frame(1.0 / 60.0);
            benchmark::DoNotOptimize(painter.Paint().vertices);
        }
        if (open) rows = static_cast<int>(PopupLeaderboard::Instance()->RankItems().size());
        state.counters["rows"] = rows;
        state.counters["vertices"] = painter.LastStats().vertices;
    }
    PreferenceStore::SetSharedFile({});
    std::error_code ignored;
    std::filesystem::remove_all(store, ignored);
}

void BM_UiLeaderboardFrame(benchmark::State& state) { RunLeaderboard(state, true); }
void BM_UiLeaderboardIdle(benchmark::State& state) { RunLeaderboard(state, false); }

} // namespace

#define BS_UI_BENCH(name)                                                                                    \
    BENCHMARK(name)                                                                                          \
        ->Unit(benchmark::kMicrosecond)                                                                      \
        ->Iterations(100)                                                                                    \
        ->Repetitions(30)                                                                                    \
        ->ComputeStatistics("p99", Percentile99)                                                             \
        ->ReportAggregatesOnly(true)

BS_UI_BENCH(BM_UiLayout);
BS_UI_BENCH(BM_UiRaycast);
BS_UI_BENCH(BM_UiPaint);
BS_UI_BENCH(BM_UiFrame);
BS_UI_BENCH(BM_UiLeaderboardIdle);
BS_UI_BENCH(BM_UiLeaderboardFrame);
