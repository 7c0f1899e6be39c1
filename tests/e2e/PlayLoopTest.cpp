// The real game in a real window (under X11 or Xvfb), played from start to restart with
// injected input, as a player would on a desktop: the mouse stands in for the finger.
//
//   boot (logo, loading) → arrange-team screen with music → place fighters in both zones by
//   drags, erase one, clear, place again → start → watch, then spectate a blue fighter →
//   the slow-down and the result title → the leaderboard, continue → restart → the
//   arrange-team screen again
//
// Every step checks the game's state and keeps a screenshot, in $BS_E2E_SHOTS or else in
// <temp>/battle-sandbox-e2e. Skipped when no window can open.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "battle/Unit.h"
#include "battle/UnitController.h"
#include "camera/UnitSpectateController.h"
#include "content/Battlefield.h"
#include "content/GameSession.h"
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/app/Screenshot.h"
#include "engine/app/Window.h"
#include "engine/app/WindowTestSupport.h"
#include "engine/audio/AudioSystem.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/AssetPath.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "foundation/AnimatorParam.h"
#include "game/ConfigManager.h"
#include "rewards/PopupLeaderboard.h"
#include "screens/ArrangeTeamScreen.h"
#include "screens/PlayScreen.h"
#include "screens/SpecUnitButton.h"
#include "ui/AudioAssistant.h"
#include "ui/GUIManager.h"
#include "ui/SpawnUnitButton.h"
#include "ui/UILoading.h"
#include "ui/ZelButton.h"

namespace {

// Frames allowed for each wait; generous, since a software GPU may draw a few frames a second.
constexpr int kBootFrames = 60 * 60;
constexpr int kBattleFrames = 60 * 240;

std::filesystem::path ShotFolder() {
    if (const char* dir = std::getenv("BS_E2E_SHOTS")) return dir;
    return std::filesystem::temp_directory_path() / "battle-sandbox-e2e";
}

bool LoadingShown() {
    const GUIManager* gui = GUIManager::Instance();
    const UILoading* view = gui ? gui->loadingUi.Get() : nullptr;
    return view && view->root && view->root->IsActiveInHierarchy();
}

// The screen is usable: open, faded in, no loading layer over it.
template <class Screen>
bool Interactive() {
    const Screen* screen = Screen::Instance();
    if (!screen || LoadingShown()) return false;
    const eng::CanvasGroup* group = screen->template GetComponent<eng::CanvasGroup>();
    return !group || group->alpha >= 0.999f;
}

glm::vec2 CentreOf(const eng::Component& element) {
    return element.GetGameObject().GetComponent<eng::RectTransform>()->GetScreenBounds().Center();
}

glm::vec2 OnScreen(glm::vec3 ground) {
    ground.y = Battlefield::GroundHeight(ground.x, ground.z);
    return glm::vec2(eng::Camera::Main()->WorldToScreenPoint(ground));
}

bool ContinueShown() {
    const PopupLeaderboard* board = PopupLeaderboard::Instance();
    return board && board->continueButton && board->continueButton->GetGameObject().IsActiveInHierarchy();
}

int TeamSize(bool blue) {
    const UnitController* c = UnitController::Instance();
    return c ? static_cast<int>((blue ? c->BlueUnits() : c->RedUnits()).size()) : -1;
}

// What the run reached; outlives the World (which deletes every object when it quits).
struct Outcome {
    bool finished = false;
    int interactiveAtFrame = -1;
};

// Plays the script from the first frame; lives in the persistent scene.
class Player : public eng::Behaviour {
public:
    std::filesystem::path shots;
    Outcome* outcome = nullptr;

    void Start() override { StartRoutine(Script()); }

private:
    eng::Routine Frames(int n) {
        for (int i = 0; i < n; ++i) co_await eng::NextFrame{};
    }
    // Waits until `done` holds, failing the test after `maxFrames`.
    eng::Routine WaitFor(std::function<bool()> done, int maxFrames, const char* what) {
        for (int i = 0; i < maxFrames && !done(); ++i) co_await eng::NextFrame{};
        if (!done()) {
            ADD_FAILURE() << "timed out waiting for " << what;
            _failed = true;
        }
    }
    eng::Routine Press(glm::vec2 p) {
        eng::Input::InjectMouseMove(p);
        eng::Input::InjectMouseButton(eng::Input::kPrimaryButton, true);
        co_await eng::NextFrame{};
    }
    eng::Routine Release() {
        eng::Input::InjectMouseButton(eng::Input::kPrimaryButton, false);
        co_await eng::NextFrame{};
    }
    // Holds the press for a second frame at the same place: under a virtual X server the
    // real pointer's own motion events can arrive between frames and move the mouse away.
    eng::Routine Tap(glm::vec2 p) {
        co_await Press(p);
        eng::Input::InjectMouseMove(p);
        co_await eng::NextFrame{};
        co_await Release();
        co_await eng::NextFrame{};
    }
    eng::Routine Tap(const eng::Component& element) { co_await Tap(CentreOf(element)); }
    eng::Routine Drag(glm::vec2 from, glm::vec2 to, int steps) {
        co_await Press(from);
        for (int i = 1; i <= steps; ++i) {
            eng::Input::InjectMouseMove(from + (to - from) * (static_cast<float>(i) / steps));
            co_await eng::NextFrame{};
        }
        co_await Release();
    }
    // Drags across a zone from `dx0` to `dx1` world units off its centre.
    eng::Routine DragInZone(glm::vec3 centre, float dx0, float dx1) {
        co_await Drag(OnScreen(centre + glm::vec3(dx0, 0, 0)), OnScreen(centre + glm::vec3(dx1, 0, 0)), 16);
    }
    eng::Routine Shot(const char* name) {
        co_await eng::WaitForEndOfFrame{};
        const std::filesystem::path path = shots / name;
        EXPECT_TRUE(eng::SaveScreenshot(path)) << path;
        std::printf("[e2e] %s\n", path.c_str());
    }
    ToggleButton& Toggle(int i) { return *ArrangeTeamScreen::Instance()->ToggleButtons().at(i); }
    eng::Component& ChildButton(const eng::Component& panel, const char* path) {
        eng::Transform* t = panel.GetTransform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return *t->GetGameObject().GetComponent<ZelButton>();
    }

    eng::Routine Script() {
        // 1. Boot into the arrange-team screen, with the music.
        co_await WaitFor(Interactive<ArrangeTeamScreen>, kBootFrames, "the arrange-team screen");
        if (_failed) co_return Quit();
        outcome->interactiveAtFrame = static_cast<int>(eng::Time::FrameCount());
        ArrangeTeamScreen& arrange = *ArrangeTeamScreen::Instance();
        // One toggle per unit type, then the eraser.
        EXPECT_EQ(arrange.ToggleButtons().size(),
                  ConfigManager::Instance()->gameCfg.unitConfigGroup.unitConfigs.size() + 1);
        EXPECT_EQ(AudioAssistant::Instance()->currentTrack, "Bg");
        co_await Shot("01-arrange-team.png");

        // 2. Place, erase, clear, place again.
        co_await Tap(Toggle(0));
        EXPECT_TRUE(Toggle(0).IsOn());
        co_await DragInZone(Battlefield::kBlueZoneCenter, -6, 6);
        EXPECT_GE(TeamSize(true), 5);
        co_await Tap(Toggle(1));
        co_await DragInZone(Battlefield::kRedZoneCenter, -6, 6);
        EXPECT_GE(TeamSize(false), 5);
        co_await Shot("02-placing.png");

        const int red = TeamSize(false);
        co_await Tap(*arrange.eraseButton);
        co_await Tap(OnScreen(UnitController::Instance()->RedUnits().front()->GetTransform().GetPosition()));
        co_await Frames(1);
        EXPECT_LT(TeamSize(false), red) << "the eraser removes the touched fighter";
        co_await Tap(ChildButton(arrange, "Clear"));
        co_await Frames(1);
        EXPECT_EQ(TeamSize(true) + TeamSize(false), 0);

        co_await Tap(Toggle(0));
        co_await DragInZone(Battlefield::kBlueZoneCenter, -3, 3);
        co_await Tap(Toggle(1));
        co_await DragInZone(Battlefield::kRedZoneCenter, -2, 2);
        const int blue = TeamSize(true);
        EXPECT_GE(blue, 3);
        EXPECT_GE(TeamSize(false), 2);
        co_await Shot("03-teams-placed.png");

        // 3. Start and watch the battle with the free camera, then spectate a blue fighter.
        co_await Tap(ChildButton(arrange, "Start"));
        co_await WaitFor(Interactive<PlayScreen>, 600, "the play screen");
        if (_failed) co_return Quit();
        PlayScreen& play = *PlayScreen::Instance();
        EXPECT_EQ(static_cast<int>(play.SpecUnitButtons().size()), blue);
        co_await Frames(45);
        co_await Shot("04-battle.png");

        SpecUnitButton& first = *play.SpecUnitButtons().front();
        co_await Tap(first);
        EXPECT_TRUE(first.IsSpectating());
        EXPECT_TRUE(play.spectatingUI->IsActiveSelf());
        co_await Frames(40);
        co_await Shot("05-spectating.png");

        // 4. The slow-down and the result title; the orbit keeps turning while frozen.
        co_await WaitFor([&] { return play.endPanelAnimator->GetBool(AnimatorParam::End); }, kBattleFrames,
                         "the end of the battle");
        if (_failed) co_return Quit();
        EXPECT_EQ(eng::Time::TimeScale(), 0.0f);
        EXPECT_EQ(play.endPanelTitle->text,
                  PlayScreen::ResultTitle(UnitController::Instance()->DecideResult()));
        co_await Frames(60);
        if (Unit* followed = first.GetUnit()) {
            const eng::VirtualCamera& orbit = *followed->SpectateController()->freeLookCam;
            const float before = orbit.freeLook.xAxisValue;
            // Across the open view between the hint and the end panel's window.
            const glm::vec2 screen(eng::Screen::Width(), eng::Screen::Height());
            co_await Drag(screen * glm::vec2(0.2f, 0.8f), screen * glm::vec2(0.7f, 0.8f), 10);
            co_await Frames(10);
            EXPECT_NE(orbit.freeLook.xAxisValue, before) << "the orbit runs on real time";
        }
        co_await Shot("06-result.png");
        // What the battle earned comes up over the result; CONTINUE leaves the result.
        co_await WaitFor([] { return PopupLeaderboard::Instance() != nullptr; }, 600, "the leaderboard");
        co_await WaitFor([] { return ContinueShown(); }, 600, "the leaderboard's CONTINUE");
        if (_failed) co_return Quit();
        co_await Frames(30);
        co_await Tap(*PopupLeaderboard::Instance()->continueButton);
        co_await WaitFor([] { return !GUIManager::Instance()->GetTopPopup(); }, 120,
                         "the leaderboard to close");
        co_await Frames(30);

        // 5. Restart: the arrange-team screen again, time running, every toggle off.
        // By identity: the fresh controller may well be allocated where the old one was.
        const eng::ObjectId oldController = UnitController::Instance()->GetId();
        co_await Tap(ChildButton(*play.endPanelAnimator, "Window/Restart"));
        co_await WaitFor(Interactive<ArrangeTeamScreen>, kBootFrames,
                         "the arrange-team screen after the restart");
        if (_failed) co_return Quit();
        EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
        EXPECT_FALSE(UnitController::Instance()->GetId() == oldController);
        EXPECT_EQ(TeamSize(true) + TeamSize(false), 0);
        for (const auto& t : ArrangeTeamScreen::Instance()->ToggleButtons()) EXPECT_FALSE(t->IsOn());
        EXPECT_EQ(GUIManager::Instance()->GetCurrentScreen(), ArrangeTeamScreen::Instance());
        co_await Shot("07-arrange-again.png");
        Quit();
    }
    void Quit() {
        outcome->finished = !_failed;
        eng::Application::Quit();
    }

    bool _failed = false;
};

TEST(PlayLoopTest, BootPlaceFightSpectateAndRestartInTheRealWindow) {
    { BS_NEED_WINDOW(); }
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("bs-e2e-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    eng::PreferenceStore::SetSharedFile(data / eng::PreferenceStore::FileName);
    ASSERT_TRUE(ConfigManager::LoadAssets(eng::AssetPath::ConfigDir()).Ok());
    eng::Input::Reset();

    Outcome outcome;
    const std::filesystem::path shots = ShotFolder();
    std::filesystem::create_directories(shots);
    {
        eng::World world;
        eng::AudioSystem audio(world, eng::AudioOutput::Loopback);
        GameSession session(false);
        eng::GameObject& object = eng::GameObject::Create("E2E Player");
        eng::DontDestroyOnLoad(object);
        object.AddComponent<Player>([&](Player& p) {
            p.shots = shots;
            p.outcome = &outcome;
        });
        eng::AppOptions options;
        options.frames = kBootFrames * 2 + kBattleFrames;
        options.fixedClock =
            true; // the script counts frames; the game must not see a slow machine's long frames
        options.scriptedInput = true; // only the script moves the pointer
        EXPECT_EQ(eng::Application::Run(options), 0);
    }
    EXPECT_TRUE(outcome.finished) << "the script did not reach its end";
    std::printf("[e2e] interactive arrange-team screen at frame %d\n", outcome.interactiveAtFrame);
    eng::PreferenceStore::SetSharedFile({});
    eng::Input::Reset();
    std::filesystem::remove_all(data);
}

} // namespace
