#pragma once
// What the end-to-end tests share: a script component that plays the real game in its
// window with injected input, as a player would on a desktop (the mouse stands in for the
// finger), the checks of what is on screen, and the run of a whole game session.
//
// A test checks BS_NEED_WINDOW(), derives from WindowScript, writes its Script() routine with
// the helpers below and calls RunGame<Its>(...). Every wait counts frames of the fixed clock; nothing sleeps.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "battle/UnitController.h"
#include "content/Battlefield.h"
#include "content/GameSession.h"
#include "engine/app/Application.h"
#include "engine/app/Screenshot.h"
#include "engine/app/Window.h"
#include "engine/app/WindowTestSupport.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/Database.h"
#include "game/FlowFlags.h"
#include "game/GameData.h"
#include "ui/GUIManager.h"
#include "ui/UILoading.h"

namespace e2e {

// Frames allowed for each wait; generous, since a software GPU may draw a few frames a second.
constexpr int kBootFrames = 60 * 60;
constexpr int kBattleFrames = 60 * 240;

inline std::filesystem::path ShotFolder() {
    if (const char* dir = std::getenv("BS_E2E_SHOTS")) return dir;
    return std::filesystem::temp_directory_path() / "battle-sandbox-e2e";
}

inline bool LoadingShown() {
    const GUIManager* gui = GUIManager::Instance();
    const UILoading* view = gui ? gui->loadingUi.Get() : nullptr;
    return view && view->root && view->root->IsActiveInHierarchy();
}

// The panel is usable: open, faded in, no loading layer over it.
template <class Panel>
bool Interactive() {
    const Panel* panel = Panel::Instance();
    if (!panel || LoadingShown()) return false;
    const eng::CanvasGroup* group = panel->template GetComponent<eng::CanvasGroup>();
    return !group || group->alpha >= 0.999f;
}

inline glm::vec2 CentreOf(const eng::Component& element) {
    return element.GetGameObject().GetComponent<eng::RectTransform>()->GetScreenBounds().Center();
}

inline glm::vec2 OnScreen(glm::vec3 ground) {
    ground.y = Battlefield::GroundHeight(ground.x, ground.z);
    return glm::vec2(eng::Camera::Main()->WorldToScreenPoint(ground));
}

inline int TeamSize(bool blue) {
    const UnitController* c = UnitController::Instance();
    return c ? static_cast<int>((blue ? c->BlueUnits() : c->RedUnits()).size()) : -1;
}

// What a run reached; outlives the World (which deletes every object when it quits).
struct Outcome {
    bool finished = false;
    int interactiveAtFrame = -1;
};

// Plays a script from the first frame; lives in the persistent scene.
class WindowScript : public eng::Behaviour {
public:
    std::filesystem::path shots;
    Outcome* outcome = nullptr;

    void Start() override { StartRoutine(Script()); }

protected:
    virtual eng::Routine Script() = 0;

    eng::Routine Frames(int n) {
        for (int i = 0; i < n; ++i) co_await eng::NextFrame{};
    }
    // Closes the popups start-up queued over the first screen (a new player's daily calendar),
    // each after it had time to open, until none is left.
    eng::Routine CloseStartupPopups() {
        co_await Frames(30);
        while (GUIManager::Instance() && GUIManager::Instance()->GetTopPopup()) {
            GUIManager::Instance()->DismissTopPopup();
            co_await Frames(30);
        }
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
    void Quit() {
        outcome->finished = !_failed;
        eng::Application::Quit();
    }

    bool _failed = false;
};

// Stores `record` as a returning player's: the consent answered and the tutorial seen, so no
// first-launch popup opens at boot (the first launch is FirstLaunchTest's).
inline void AsReturningPlayer(eng::PreferenceStore& store, GameData record = {}) {
    record.user.isConsentUpdated = true;
    Database::SaveData(record, store);
    FlowFlags{.tutorialSeen = true}.Save(store);
}

// Boots the real game with the player's data in a fresh folder, lets `prepare` set up the
// store first, runs the Script of a `Script` component to its end and returns what it
// reached. `setUp` fills the script's own fields; `afterRun` sees the store the run left,
// before the folder is removed. `window` is the window's size (0 x 0: the default).
template <class Script>
Outcome RunGame(const std::function<void(eng::PreferenceStore&)>& prepare,
                const std::function<void(eng::PreferenceStore&)>& afterRun,
                const std::function<void(Script&)>& setUp = {}, glm::ivec2 window = {0, 0}) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("bs-e2e-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    eng::PreferenceStore::SetSharedFile(data / eng::PreferenceStore::FileName);
    eng::DataDir::SetOverride(data); // the kept armies too, never the player's real folder
    if (prepare) prepare(eng::PreferenceStore::Shared());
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
        object.AddComponent<Script>([&](Script& p) {
            p.shots = shots;
            p.outcome = &outcome;
            if (setUp) setUp(p);
        });
        eng::AppOptions options;
        options.frames = kBootFrames * 2 + kBattleFrames;
        // The script counts frames; the game must not see a slow machine's long frames.
        options.fixedClock = true;
        options.scriptedInput = true; // only the script moves the pointer
        options.windowWidth = window.x;
        options.windowHeight = window.y;
        // Without a size of the test's own, BS_E2E_WINDOW=720x1280 sizes the window for a look
        // at the shots at one phone size.
        if (const char* size = std::getenv("BS_E2E_WINDOW"); size && window == glm::ivec2(0, 0))
            if (std::sscanf(size, "%dx%d", &options.windowWidth, &options.windowHeight) != 2)
                options.windowWidth = options.windowHeight = 0;
        EXPECT_EQ(eng::Application::Run(options), 0);
    }
    if (afterRun) afterRun(eng::PreferenceStore::Shared());
    eng::PreferenceStore::SetSharedFile({});
    eng::DataDir::SetOverride({});
    eng::Input::Reset();
    std::filesystem::remove_all(data);
    return outcome;
}

} // namespace e2e
