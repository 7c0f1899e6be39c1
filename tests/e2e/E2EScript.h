#pragma once
// What an end-to-end script needs to play the real game in its window with injected input:
// waiting on frames or conditions, taps and drags of the mouse (standing in for the finger),
// screenshots into $BS_E2E_SHOTS (else <temp>/battle-sandbox-e2e), and the state tests that
// every script asks (a screen ready for touches, the size of a team). A script derives from
// E2EScript, lives in the persistent scene and runs its routine from Start.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "battle/UnitController.h"
#include "content/Battlefield.h"
#include "engine/app/Screenshot.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "ui/GUIManager.h"
#include "ui/UILoading.h"
#include "ui/UIPanel.h"
#include "ui/ZelButton.h"

namespace e2e {

inline std::filesystem::path ShotFolder() {
    if (const char* dir = std::getenv("BS_E2E_SHOTS")) return dir;
    return std::filesystem::temp_directory_path() / "battle-sandbox-e2e";
}

inline bool LoadingShown() {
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

// The active button named `name` anywhere under `root`, or null.
inline ZelButton* FindButton(eng::Transform& root, std::string_view name) {
    for (int i = 0; i < root.ChildCount(); ++i) {
        eng::Transform& child = *root.GetChild(i);
        if (!child.GetGameObject().IsActiveInHierarchy()) continue;
        if (child.GetGameObject().GetName() == name)
            if (ZelButton* b = child.GetGameObject().GetComponent<ZelButton>()) return b;
        if (ZelButton* b = FindButton(child, name)) return b;
    }
    return nullptr;
}

class E2EScript : public eng::Behaviour {
public:
    std::filesystem::path shots = ShotFolder();

protected:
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
    // Answers every popup open (its CONTINUE, NO THANKS or CLOSE), as a player would.
    eng::Routine ClosePopups() {
        for (int frames = 0; frames < 1200; ++frames) {
            UIPanel* top = GUIManager::Instance()->GetTopPopup();
            if (!top) co_return;
            ZelButton* way = nullptr;
            for (const char* name : {"Continue", "Refuse", "Close"})
                if (!way) way = FindButton(top->GetTransform(), name);
            if (way)
                co_await Tap(*way);
            else
                co_await eng::NextFrame{};
        }
        ADD_FAILURE() << "a popup stays open with no way out";
        _failed = true;
    }

    bool _failed = false;
};

} // namespace e2e
