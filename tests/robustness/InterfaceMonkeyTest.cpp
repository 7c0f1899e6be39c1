// A random-input run of the whole interface: the real game, booted headless on the fixed
// clock, takes seeded random taps, drags, long presses, pinches, twists, wheel turns and
// bursts of fingers for thousands of frames, on every screen it reaches. Taps lean towards
// the controls that are live in that frame (found through the scene, not listed by hand),
// so the run keeps passing through START, the spectate bar, RESTART and back.
//
// Every frame: no error line and no failed assert, a finite camera pose inside the free
// camera's rectangle and zoom limits, time running whenever the arrange-team screen shows,
// one screen at a time apart from a fade that ends on time. Every so often, and at the end,
// all fingers lift: then no control stays pressed, no pad stays held and nothing is placed,
// erased or dragged any more. Last, a player's way out (restart, stop spectating, clear,
// one fighter a side, start, wait for the result, restart) always reaches a clean
// arrange-team screen.
//
// Sequences that once broke the game are kept as scripted cases run the same way, and a
// seed replays the same run. BS_MONKEY_FRAMES and BS_MONKEY_SEED (a number, or a
// comma-separated list) change the default run, for long runs on a workstation.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "battle/TimeManager.h"
#include "battle/UnitController.h"
#include "camera/CameraController.h"
#include "camera/NavigationUI.h"
#include "camera/TouchAxisControl.h"
#include "content/Battlefield.h"
#include "content/GameSession.h"
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/AssetPath.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "foundation/AnimatorParam.h"
#include "game/ConfigManager.h"
#include "game/DateTime.h"
#include "game/GameManager.h"
#include "game/GameTestSupport.h"
#include "popups/PopupUnlockUnit.h"
#include "screens/ArmyPresetsPanel.h"
#include "screens/ArrangeTeamScreen.h"
#include "screens/MainScreen.h"
#include "screens/PlayScreen.h"
#include "screens/SpecUnitButton.h"
#include "ui/GUIManager.h"
#include "ui/PanelAnim.h"
#include "ui/ToggleButton.h"
#include "ui/UILoading.h"
#include "ui/ZelButton.h"

namespace {

// Long enough for the random taps to reach every control of the eight-type unit bar and the
// purchase popup as well as the battle screens.
constexpr int kDefaultFrames = 6000;
// A seed whose default run reaches every control the run must cover (with the main screen,
// its popups and the army presets in reach and four unit toggles in view, 0x5EED17, 12 and
// 17 no longer tap them all; the run also follows the unit types' figures in units.json).
constexpr uint32_t kDefaultSeed = 21;
// The calendar's instant when a run boots (a Saturday noon, UTC); it runs on with the game's
// unscaled clock.
const std::chrono::system_clock::time_point kRunStart =
    std::chrono::sys_days{std::chrono::year{2026} / 3 / 14} + std::chrono::hours{12};
// Frames a fade may run past its duration before the screen counts as stuck.
constexpr int kFadeMarginFrames = 6;
constexpr int kBootFrames = 60 * 20;
constexpr int kBattleFrames = 60 * 150;
// Frames the loading layer may stay up, and after which a raised end panel shows RESTART
// (its spring takes under a second of real time).
constexpr int kLoadingFrames = 60 * 5;
constexpr int kEndPanelFrames = 60;
// The monkey's fingers have the ids 0 .. kFingers - 1.
constexpr int kFingers = 6;

int EnvInt(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

std::vector<uint32_t> Seeds() {
    const char* text = std::getenv("BS_MONKEY_SEED");
    if (!text || !*text) return {kDefaultSeed};
    std::vector<uint32_t> seeds;
    std::stringstream list(text);
    for (std::string item; std::getline(list, item, ',');)
        if (!item.empty()) seeds.push_back(static_cast<uint32_t>(std::stoul(item, nullptr, 0)));
    return seeds;
}

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(glm::quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// "Parent/Object", enough to tell most of the game's objects apart in a report.
std::string ShortPath(const eng::GameObject& object) {
    const eng::Transform* parent = object.GetTransform().GetParent();
    return parent ? parent->GetGameObject().GetName() + "/" + object.GetName() : object.GetName();
}

// What a control is to the player: "unit toggle <type>", "eraser", "spectate", or its path.
std::string ControlName(const eng::GameObject& object) {
    if (const ArrangeTeamScreen* arrange = ArrangeTeamScreen::Instance()) {
        const ToggleButton* toggle = object.GetComponentInParent<ToggleButton>();
        if (toggle && toggle == arrange->eraseButton.Get()) return "eraser";
        const auto& toggles = arrange->ToggleButtons();
        for (size_t i = 0; toggle && i < toggles.size(); ++i)
            if (toggles[i].Get() == toggle) return "unit toggle " + std::to_string(i);
    }
    if (object.GetComponentInParent<SpecUnitButton>()) return "spectate";
    return ShortPath(object);
}

bool LoadingShown() {
    const GUIManager* gui = GUIManager::Instance();
    const UILoading* view = gui ? gui->loadingUi.Get() : nullptr;
    return view && view->root && view->root->IsActiveInHierarchy();
}

template <class Screen>
bool Showing() {
    const GUIManager* gui = GUIManager::Instance();
    return gui && Screen::Instance() && gui->GetCurrentScreen() == Screen::Instance() &&
           Screen::Instance()->GetGameObject().IsActiveInHierarchy();
}

// Shown, faded in and not under the loading layer.
template <class Screen>
bool Interactive() {
    if (!Showing<Screen>() || LoadingShown()) return false;
    const eng::CanvasGroup* group = Screen::Instance()->template GetComponent<eng::CanvasGroup>();
    return !group || group->alpha >= 0.999f;
}

bool EndPanelUp() {
    const PlayScreen* play = PlayScreen::Instance();
    return Showing<PlayScreen>() && play->endPanelAnimator &&
           play->endPanelAnimator->GetBool(AnimatorParam::End);
}

int UnitCount() {
    const UnitController* c = UnitController::Instance();
    return c ? static_cast<int>(c->BlueUnits().size() + c->RedUnits().size()) : 0;
}

// A control the monkey can aim at this frame.
struct Target {
    std::string name;
    eng::Rect bounds;
};

// Every live control on screen: interactable selectables and the touch pads, on active
// objects, whose centre lies inside the window.
std::vector<Target> LiveTargets() {
    std::vector<Target> out;
    const glm::vec2 screen(eng::Screen::Width(), eng::Screen::Height());
    auto add = [&](const eng::Component& c) {
        const auto* rect = c.GetGameObject().GetComponent<eng::RectTransform>();
        if (!rect) return;
        const eng::Rect r = rect->GetScreenBounds();
        const glm::vec2 centre = r.Center();
        if (centre.x < 0 || centre.y < 0 || centre.x >= screen.x || centre.y >= screen.y) return;
        out.push_back({ControlName(c.GetGameObject()), r});
    };
    std::vector<eng::Selectable*> selectables;
    eng::World::Current().FindObjectsOfType(selectables);
    // Only what is shown: the controls of a closed panel are no target.
    for (const eng::Selectable* s : selectables)
        if (s->IsEnabled() && s->GetGameObject().IsActiveInHierarchy() && s->IsInteractable()) add(*s);
    std::vector<TouchAxisControl*> pads;
    eng::World::Current().FindObjectsOfType(pads);
    for (const TouchAxisControl* p : pads)
        if (p->IsEnabled()) add(*p);
    return out;
}

// What one run went through.
struct RunLog {
    std::set<std::string> clicked;           // controls whose click fired
    std::set<std::string> screens;           // screens that became interactive
    int battles = 0;                         // battles that reached the end panel
    int restarts = 0;                        // arrange-team screens reached after a battle
    uint64_t trace = 1469598103934665603ull; // a digest of the run's state, frame by frame
};

// Boots the game and drives it with random input; checks the invariants as it goes.
class Monkey {
public:
    explicit Monkey(uint32_t seed) : _seed(seed), _rng(seed) {}

    // Input a scripted case gives after the boot, frame by frame, before the random frames.
    using Script = std::function<void(Monkey&)>;

    // Boots, plays `script`, runs `frames` random frames, then the quiet check and the
    // player's way out.
    void Run(int frames, RunLog& log, const Script& script = {}, bool recover = true) {
        _recover = recover;
        _log = &log;
        gametest::TempDir dir;
        eng::PreferenceStore::SetSharedFile(dir.Path() / eng::PreferenceStore::FileName);
        // The rest of the player's data (the kept armies) in the same fresh folder, and the
        // calendar on the run's own clock: a run sees nothing of earlier runs or of the hour,
        // so a seed replays the same run.
        eng::DataDir::SetOverride(dir.Path());
        gametest::ScopedTimeZone zone("UTC0");
        DateTime::SetClock([] {
            return kRunStart + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                   std::chrono::duration<double>(eng::Time::UnscaledTimeAsDouble()));
        });
        // The device counts as online, whatever the machine's network: the main screen's
        // START then leads into the game.
        eng::Reachability::ForceAnswer(eng::NetworkReachability::ReachableViaLocalAreaNetwork);
        ASSERT_TRUE(ConfigManager::LoadAssets(eng::AssetPath::ConfigDir()).Ok());
        eng::Input::Reset();
        eng::Random::InitState(_seed);
        eng::Screen::SetSize(eng::Screen::headlessWidth, eng::Screen::headlessHeight);
        eng::Log::SetAssertsFatal(false); // a failed assert is reported with the seed, not aborted
        eng::Log::Sink previous = eng::Log::SetSink([this](eng::LogLevel level, std::string_view text) {
            if (level == eng::LogLevel::Error) _errors.emplace_back(text);
        });
        {
            eng::World world;
            eng::AudioSystem audio(world, eng::AudioOutput::Loopback);
            GameSession session(true);
            RunInWorld(frames, script);
            ReleaseEverything();
        }
        CheckFrameErrors("while the game shut down");
        eng::Log::SetSink(std::move(previous));
        eng::Log::SetAssertsFatal(true);
        eng::Input::Reset();
        eng::Time::SetTimeScale(1);
        eng::PreferenceStore::SetSharedFile({});
        eng::DataDir::SetOverride({});
        DateTime::SetClock({});
        eng::Reachability::ForceAnswer(std::nullopt);
    }

    // ---- for scripts: input and frames ----

    void Frames(int count) {
        for (int i = 0; i < count && !_failed; ++i) Frame();
    }
    // The centre of the live control whose name ends with `suffix` (see ControlName).
    glm::vec2 ControlCentre(const std::string& suffix) {
        for (const Target& t : LiveTargets())
            if (t.name.ends_with(suffix)) return t.bounds.Center();
        Fail("no live control named " + suffix);
        return {};
    }
    // One fighter in each zone from the opening view, then START, as a player would.
    void StartABattle() {
        TapControl("unit toggle 0");
        for (const glm::vec3 zone : {Battlefield::kBlueZoneCenter, Battlefield::kRedZoneCenter})
            TapAt(ZonePoint(zone));
        TapControl("unit toggle 0");
        TapControl("/Start");
    }
    void MouseMove(glm::vec2 p) { eng::Input::InjectMouseMove(p); }
    void MouseButton(int button, bool down) {
        eng::Input::InjectMouseButton(button, down);
        _mouseDown[button] = down;
    }
    void FingerDown(int id, glm::vec2 p) {
        eng::Input::InjectTouchDown(id, p);
        _fingersDown.insert(id);
    }
    void FingerMove(int id, glm::vec2 p) { eng::Input::InjectTouchMove(id, p); }
    void FingerUp(int id, glm::vec2 p) {
        eng::Input::InjectTouchUp(id, p);
        _fingersDown.erase(id);
    }
    void FingerCancel(int id) {
        eng::Input::InjectTouchCancel(id);
        _fingersDown.erase(id);
    }

private:
    using Step = std::function<void()>;

    void RunInWorld(int frames, const Script& script) {
        if (!WaitFor(Interactive<ArrangeTeamScreen>, kBootFrames, "the arrange-team screen after boot"))
            return;
        // The first launch's popups (consent, tutorial) are answered as a player would.
        if (!ClosePopups()) return;
        if (script) {
            Note("script");
            script(*this);
        }
        for (int i = 0; i < frames && !_failed; ++i) {
            if (_plan.empty()) PlanGesture();
            Step step = std::move(_plan.front());
            _plan.pop_front();
            if (step) step();
            Frame();
            // Now and then every finger lifts and the game must come to rest.
            if (i % 997 == 996) QuietCheck("during the run");
        }
        if (_failed) return;
        QuietCheck("after the input phase");
        if (!_failed && _recover) Recover();
    }

    // ---- frames and invariants ----

    void Frame() {
        eng::World::Current().Frame(eng::Application::headlessDeltaSeconds);
        ++_frame;
        _targets = LiveTargets();
        CheckFrame();
    }

    std::string Where() const {
        std::ostringstream s;
        s << "seed " << _seed << ", frame " << _frame << ", last gestures:";
        for (const std::string& g : _history) s << "\n  " << g;
        return s.str();
    }

    void Fail(const std::string& what) {
        if (_failed) return;
        _failed = true;
        ADD_FAILURE() << what << " (" << Where() << ")";
    }

    void CheckFrameErrors(const char* when) {
        if (_errors.empty()) return;
        std::string lines;
        for (const std::string& e : _errors) lines += "\n  " + e;
        _errors.clear();
        Fail(std::string("error lines were logged ") + when + ":" + lines);
    }

    void CheckFrame() {
        CheckFrameErrors("in the frame");
        if (_failed) return;
        CheckCamera();
        CheckScreens();
        Trace();
    }

    void CheckCamera() {
        if (const eng::Camera* main = eng::Camera::Main()) {
            const eng::Transform& t = main->GetTransform();
            if (!Finite(t.GetPosition()) || !Finite(t.GetRotation()))
                Fail("the main camera's pose is not finite");
        }
        // The spectating orbits: an angle, and a height between the bottom and the top rig.
        std::vector<eng::VirtualCamera*> cameras;
        eng::World::Current().FindObjectsOfType(cameras);
        for (const eng::VirtualCamera* c : cameras) {
            const float x = c->freeLook.xAxisValue, y = c->freeLook.yAxisValue;
            if (!std::isfinite(x) || !std::isfinite(y) || y < 0 || y > 1)
                return Fail(ShortPath(c->GetGameObject()) + "'s orbit left its range: " + std::to_string(x) +
                            ", " + std::to_string(y));
        }
        const CameraController* free = eng::World::Current().FindFirstObjectOfType<CameraController>();
        if (!free || !free->cameraFollow) return;
        const glm::vec3 p = free->cameraFollow->GetPosition();
        const float d = free->CameraDistance();
        constexpr float e = 1e-3f;
        if (!Finite(p) || !std::isfinite(d)) return Fail("the free camera's pivot or distance is not finite");
        if (p.x < free->minX - e || p.x > free->maxX + e || p.z < free->minZ - e || p.z > free->maxZ + e)
            Fail("the free camera's pivot left its rectangle");
        if (d < free->minCameraDistance - e || d > free->maxCameraDistance + e)
            Fail("the free camera's distance left its limits");
        if (!Finite(free->cameraFollow->GetRotation())) Fail("the free camera's pivot turned to NaN");
    }

    void CheckScreens() {
        const GUIManager* gui = GUIManager::Instance();
        if (!gui) return;
        if (Showing<ArrangeTeamScreen>() && eng::Time::TimeScale() != 1.0f)
            Fail("the arrange-team screen shows with time scale " + std::to_string(eng::Time::TimeScale()));

        const UIPanel* current = gui->GetCurrentScreen();
        // By identifier: a closed screen's Instance() is null while it still fades out.
        for (const UiPanelType id : {UiPanelType::ArrangeTeamScreen, UiPanelType::PlayScreen}) {
            UIPanel* screen = gui->GetPanel(id);
            if (!screen) continue;
            const bool active = screen->GetGameObject().IsActiveInHierarchy();
            const eng::CanvasGroup* group = screen->GetComponent<eng::CanvasGroup>();
            const PanelAnim* anim = screen->panelAnimator.Get();
            int& unsettled = _unsettledFrames[screen->GetId()];
            // A screen reopened while it still fades out starts its fade-in from there.
            bool& wasCurrent = _wasCurrent[screen->GetId()];
            if (wasCurrent != (screen == current)) unsettled = 0;
            wasCurrent = screen == current;
            int limit = kFadeMarginFrames;
            // A screen opened and closed again within one frame (the main screen's START with
            // both teams passes through the arrange-team screen) starts its fade-out afresh:
            // its fade jumps back up.
            float& lastAlpha = _lastAlpha[screen->GetId()];
            const float alpha = group ? group->alpha : 1.0f;
            const bool fadeRestarted = alpha > lastAlpha + 1e-4f;
            lastAlpha = alpha;
            if (screen != current) {
                // A screen that is not the current one may only be fading out.
                unsettled = active && !fadeRestarted ? unsettled + 1 : 0;
                if (anim) limit += static_cast<int>(std::ceil(anim->animOutTime * 60));
                if (unsettled > limit)
                    Fail(ShortPath(screen->GetGameObject()) + " stays up behind the current screen");
            } else {
                const bool settled = !active || !group || group->alpha >= 0.999f;
                unsettled = settled ? 0 : unsettled + 1;
                if (anim) limit += static_cast<int>(std::ceil((anim->delayAnimIn + anim->animInTime) * 60));
                if (unsettled > limit) Fail(ShortPath(screen->GetGameObject()) + " stays in its fade-in");
                if (active && !LoadingShown() && settled) {
                    _log->screens.insert(std::string(UiPanelTypeName(screen->GetId())));
                }
            }
        }
        CheckModes();
        // The loading layer and the end panel's spring both end on their own.
        _loadingFrames = LoadingShown() ? _loadingFrames + 1 : 0;
        if (_loadingFrames > kLoadingFrames) Fail("the loading layer stays up");
        _endPanelFrames = EndPanelUp() ? _endPanelFrames + 1 : 0;
        if (_endPanelFrames == kEndPanelFrames && !LoadingShown() &&
            std::none_of(_targets.begin(), _targets.end(),
                         [](const Target& t) { return t.name.ends_with("/Restart"); }))
            Fail("the end panel is up but RESTART is not on screen");
        if (EndPanelUp() && !_endSeen) {
            _endSeen = true;
            ++_log->battles;
        }
        if (_endSeen && Interactive<ArrangeTeamScreen>()) {
            _endSeen = false;
            ++_log->restarts;
        }
        WatchClicks();
    }

    // The controls agree with the battle controller and the camera gestures: at most one
    // toggle on, navigation exactly while none is, erasing exactly while the eraser is; on the
    // play screen at most one unit followed, with the orbit controls exactly then.
    void CheckModes() {
        if (Interactive<ArrangeTeamScreen>()) {
            const ArrangeTeamScreen& arrange = *ArrangeTeamScreen::Instance();
            const UnitController* controller = UnitController::Instance();
            int on = 0;
            for (const eng::Ref<ToggleButton>& t : arrange.ToggleButtons()) on += t && t->IsOn();
            const bool erasing = arrange.eraseButton && arrange.eraseButton->IsOn();
            const auto* state = controller ? controller->CurrentState() : nullptr;
            const bool navigating = dynamic_cast<const UCNavigateState*>(state) != nullptr;
            if (on > 1) Fail(std::to_string(on) + " toggles are on at once");
            if (navigating != (on == 0)) Fail("the toggles and the battle controller's mode disagree");
            if (erasing != (dynamic_cast<const UCRemoveUnitState*>(state) != nullptr))
                Fail("the eraser and the battle controller's mode disagree");
            if (arrange.navigationUI && arrange.navigationUI->GetGameObject().IsActiveSelf() != (on == 0))
                Fail("the camera gestures are " +
                     std::string(on ? "on while a toggle is on" : "off in navigation"));
        }
        if (Interactive<PlayScreen>()) {
            const PlayScreen& play = *PlayScreen::Instance();
            int following = 0;
            for (const eng::Ref<SpecUnitButton>& b : play.SpecUnitButtons())
                following += b && b->IsSpectating();
            if (following > 1) Fail(std::to_string(following) + " units are spectated at once");
            if (play.spectatingUI && play.spectatingUI->IsActiveSelf() != (following == 1))
                Fail("the spectating controls disagree with the spectate bar");
            if (play.navigationUI && play.navigationUI->GetGameObject().IsActiveSelf() != (following == 0))
                Fail("the camera gestures disagree with the spectate bar");
        }
    }

    // Listens to the click of every button seen, to report which ones really fired.
    void WatchClicks() {
        std::vector<eng::Button*> buttons;
        eng::World::Current().FindObjectsOfType(buttons);
        for (eng::Button* b : buttons) {
            eng::Ref<eng::Button>& seen = _watched[b];
            if (seen.Get() == b) continue; // a new button may take a destroyed one's address
            seen = b;
            std::set<std::string>* clicked = &_log->clicked;
            const eng::GameObject* object = &b->GetGameObject();
            b->onClick.AddListener([clicked, object] { clicked->insert(ControlName(*object)); });
        }
    }

    void Trace() {
        auto mix = [&](uint64_t v) { _log->trace = (_log->trace ^ v) * 1099511628211ull; };
        mix(static_cast<uint64_t>(UnitCount()));
        if (const eng::Camera* main = eng::Camera::Main()) {
            const glm::vec3 p = main->GetTransform().GetPosition();
            mix(static_cast<uint64_t>(std::llround(p.x * 1000)) ^
                (static_cast<uint64_t>(std::llround(p.z * 1000)) << 20));
        }
        const GUIManager* gui = GUIManager::Instance();
        mix(gui && gui->GetCurrentScreen() ? static_cast<uint64_t>(gui->GetCurrentScreen()->GetId()) : 99);
    }

    // Lifts every finger and button, lets the game settle, then checks nothing is still
    // held, placed, erased or dragged.
    void QuietCheck(const char* when) {
        _plan.clear();
        ReleaseEverything();
        for (int i = 0; i < 3 && !_failed; ++i) Frame();
        if (_failed) return;
        const std::string at = std::string(" ") + when;

        std::vector<eng::Selectable*> selectables;
        eng::World::Current().FindObjectsOfType(selectables);
        for (const eng::Selectable* s : selectables)
            if (s->CurrentState() == eng::Selectable::SelectionState::Pressed)
                return Fail(ShortPath(s->GetGameObject()) + " stays pressed with no finger down" + at);
        std::vector<TouchAxisControl*> pads;
        eng::World::Current().FindObjectsOfType(pads);
        for (const TouchAxisControl* p : pads)
            if (p->IsHeld())
                return Fail(ShortPath(p->GetGameObject()) + " stays held with no finger down" + at);
        for (const char* axis : {"Horizontal Drag", "Vertical Drag", "Horizontal Rot", "Vertical Rot"})
            if (eng::Input::GetAxis(axis) != 0)
                return Fail(std::string(axis) + " stays non-zero with no finger down" + at);
        if (const eng::EventSystem* events = eng::EventSystem::Current())
            for (int id = eng::EventSystem::kMousePointerId; id < kFingers; ++id)
                if (events->IsPointerCapturedByInterface(id))
                    return Fail("pointer " + std::to_string(id) + " stays captured by the interface" + at);

        // Nothing moves the free camera or the teams while no one touches the screen (the
        // battle itself may change the teams, so only the arrange-team screen counts them).
        const CameraController* free = eng::World::Current().FindFirstObjectOfType<CameraController>();
        const glm::vec3 pivot = free && free->cameraFollow ? free->cameraFollow->GetPosition() : glm::vec3(0);
        const float distance = free ? free->CameraDistance() : 0;
        const bool arranging = Showing<ArrangeTeamScreen>() && !LoadingShown();
        const int units = UnitCount();
        for (int i = 0; i < 30 && !_failed; ++i) Frame();
        if (_failed) return;
        const CameraController* after = eng::World::Current().FindFirstObjectOfType<CameraController>();
        if (after && after == free && free->cameraFollow &&
            (free->cameraFollow->GetPosition() != pivot || free->CameraDistance() != distance))
            return Fail("the free camera keeps moving with no finger down" + at);
        if (arranging && Showing<ArrangeTeamScreen>() && UnitCount() != units)
            return Fail("units keep being placed or erased with no finger down" + at);
    }

    bool WaitFor(const std::function<bool()>& done, int maxFrames, const std::string& what) {
        for (int i = 0; i < maxFrames && !done() && !_failed; ++i) Frame();
        if (!done() && !_failed) Fail("timed out waiting for " + what);
        return done() && !_failed;
    }

    // ---- input ----

    void ReleaseEverything() {
        for (int b = 0; b < eng::Input::kButtonCount; ++b)
            if (_mouseDown[b]) MouseButton(b, false);
        for (int id : std::set<int>(_fingersDown)) FingerUp(id, {1, 1});
    }

    // ---- random gestures ----

    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(_rng); }
    int Int(int a, int b) { return std::uniform_int_distribution<int>(a, b)(_rng); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(_rng); }
    glm::vec2 ScreenSize() const { return {eng::Screen::Width(), eng::Screen::Height()}; }

    // Anywhere, now and then exactly on an edge or a little outside the window.
    glm::vec2 AnyPoint() {
        const glm::vec2 s = ScreenSize();
        auto coord = [&](float size) {
            switch (Int(0, 10)) {
                case 10:
                    return Uniform(-10 * size, 10 * size);
                case 0:
                    return 0.0f;
                case 1:
                    return size - 1;
                case 2:
                    return size;
                case 3:
                    return Uniform(-0.15f * size, 0.0f);
                case 4:
                    return Uniform(size, 1.15f * size);
                default:
                    return Uniform(0, size);
            }
        };
        return {coord(s.x), coord(s.y)};
    }
    glm::vec2 InsidePoint() { return ScreenSize() * glm::vec2(Uniform(0, 1), Uniform(0, 1)); }
    // A point of a blue or red spawn zone on the screen, or anywhere on the field.
    glm::vec2 FieldPoint() {
        const eng::Camera* camera = eng::Camera::Main();
        if (!camera || Chance(0.3)) return InsidePoint();
        glm::vec3 ground = Chance(0.5) ? Battlefield::kBlueZoneCenter : Battlefield::kRedZoneCenter;
        ground += glm::vec3(Uniform(-7, 7), 0, Uniform(-4, 4));
        ground.y = Battlefield::GroundHeight(ground.x, ground.z);
        return glm::vec2(camera->WorldToScreenPoint(ground));
    }
    glm::vec2 PointIn(const Target& t) {
        return {t.bounds.x + t.bounds.width * Uniform(0.2f, 0.8f),
                t.bounds.y + t.bounds.height * Uniform(0.2f, 0.8f)};
    }
    int FreeFinger() {
        for (int tries = 0; tries < 16; ++tries)
            if (const int id = Int(0, kFingers - 1); !_fingersDown.count(id)) return id;
        return -1;
    }

    void Note(std::string what) {
        _history.push_back("@" + std::to_string(_frame) + " " + std::move(what));
        if (_history.size() > 8) _history.pop_front();
    }
    void Idle(int frames) {
        for (int i = 0; i < frames; ++i) _plan.emplace_back();
    }

    // A random control, controls never clicked yet being several times likelier.
    const Target& Curious(const std::vector<Target>& targets) {
        std::vector<double> weights;
        for (const Target& t : targets) weights.push_back(_log->clicked.count(t.name) ? 1.0 : 6.0);
        return targets[std::discrete_distribution<size_t>(weights.begin(), weights.end())(_rng)];
    }

    // Appends the frames of one random gesture to the plan.
    void PlanGesture() {
        const std::vector<Target>& targets = _targets;
        const int kind = Int(0, 99);
        if (kind < 30 && !targets.empty()) return PlanTap(Curious(targets));
        if (kind < 36) return PlanTapAnywhere();
        if (kind < 50) return PlanDrag(targets);
        if (kind < 56) return PlanLongPress();
        if (kind < 66) return PlanPinch();
        if (kind < 71) return PlanFingerBurst();
        if (kind < 76) return PlanWheel();
        if (kind < 80) return PlanRightDrag();
        if (kind < 85 && !targets.empty()) return PlanPressAcrossScreenChange(targets);
        if (kind < 90 && Showing<ArrangeTeamScreen>()) return PlanPlaceBothSides(targets);
        if (kind < 95 && !targets.empty()) return PlanMultiTap(targets);
        if (kind < 97) return PlanStrayEvents(targets);
        if (kind < 98) return PlanFocusLoss();
        Note("idle");
        Idle(Int(1, 40));
    }

    void PlanTap(const Target& t) {
        const glm::vec2 p = PointIn(t);
        const int hold = Chance(0.8) ? Int(1, 3) : Int(4, 40);
        if (Chance(0.7)) {
            Note("tap " + t.name + " with the mouse, held " + std::to_string(hold));
            _plan.push_back([this, p] {
                MouseMove(p);
                MouseButton(eng::Input::kPrimaryButton, true);
            });
            Idle(hold - 1);
            _plan.push_back([this] { MouseButton(eng::Input::kPrimaryButton, false); });
        } else {
            const int id = FreeFinger();
            if (id < 0) return Idle(1);
            Note("tap " + t.name + " with finger " + std::to_string(id) + ", held " + std::to_string(hold));
            _plan.push_back([this, id, p] { FingerDown(id, p); });
            Idle(hold - 1);
            _plan.push_back([this, id, p] { FingerUp(id, p); });
        }
        Idle(Int(0, 3));
    }

    // The mouse and fingers tapping one control in the same frame or a frame apart.
    void PlanMultiTap(const std::vector<Target>& targets) {
        const Target& t = targets[Int(0, static_cast<int>(targets.size()) - 1)];
        // The fingers land on this control too, or each on a control of its own.
        const bool spread = Chance(0.4);
        std::vector<std::pair<int, glm::vec2>> fingers;
        for (int i = Int(1, 3); i > 0; --i)
            if (const int id = FreeFinger(); id >= 0) {
                const Target& on = spread ? targets[Int(0, static_cast<int>(targets.size()) - 1)] : t;
                fingers.emplace_back(id, PointIn(on));
                _fingersDown.insert(id);
            }
        for (const auto& [id, p] : fingers) _fingersDown.erase(id);
        const bool stagger = Chance(0.5);
        Note("tap " + t.name + " with the mouse and " + std::to_string(fingers.size()) + " fingers" +
             (spread ? " on other controls" : "") + (stagger ? ", a frame apart" : " at once"));
        const glm::vec2 p = PointIn(t);
        _plan.push_back([this, p] {
            MouseMove(p);
            MouseButton(eng::Input::kPrimaryButton, true);
        });
        if (stagger) _plan.push_back([this] { MouseButton(eng::Input::kPrimaryButton, false); });
        _plan.push_back([this, fingers, stagger] {
            if (!stagger) MouseButton(eng::Input::kPrimaryButton, false);
            for (const auto& [id, at] : fingers) FingerDown(id, at);
        });
        _plan.push_back([this, fingers] {
            for (const auto& [id, at] : fingers) FingerUp(id, at);
        });
    }

    void PlanTapAnywhere() {
        const glm::vec2 p = AnyPoint();
        Note("tap anywhere at " + std::to_string(p.x) + "," + std::to_string(p.y));
        // Down and up between two frames, in one batch.
        _plan.push_back([this, p] {
            MouseMove(p);
            MouseButton(eng::Input::kPrimaryButton, true);
            if (Chance(0.5)) MouseButton(eng::Input::kPrimaryButton, false);
        });
        _plan.push_back([this] {
            if (_mouseDown[eng::Input::kPrimaryButton]) MouseButton(eng::Input::kPrimaryButton, false);
        });
    }

    // A drag on the field, from a control across others, and now and then lifted outside.
    void PlanDrag(const std::vector<Target>& targets) {
        const glm::vec2 from = !targets.empty() && Chance(0.35)
                                   ? PointIn(targets[Int(0, static_cast<int>(targets.size()) - 1)])
                                   : FieldPoint();
        const glm::vec2 to = Chance(0.15) ? AnyPoint() : (Chance(0.5) ? FieldPoint() : InsidePoint());
        const int steps = Int(2, 40);
        const bool touch = Chance(0.3);
        const int id = touch ? FreeFinger() : -1;
        if (touch && id < 0) return Idle(1);
        Note(std::string(touch ? "finger drag" : "mouse drag") + " over " + std::to_string(steps) +
             " frames");
        _plan.push_back([this, from, id] {
            if (id >= 0) return FingerDown(id, from);
            MouseMove(from);
            MouseButton(eng::Input::kPrimaryButton, true);
        });
        for (int i = 1; i <= steps; ++i) {
            const glm::vec2 p = from + (to - from) * (static_cast<float>(i) / steps);
            _plan.push_back([this, p, id] { id >= 0 ? FingerMove(id, p) : MouseMove(p); });
        }
        const bool cancel = id >= 0 && Chance(0.2);
        _plan.push_back([this, to, id, cancel] {
            if (id < 0) return MouseButton(eng::Input::kPrimaryButton, false);
            cancel ? FingerCancel(id) : FingerUp(id, to);
        });
    }

    // A press held for a long time, wandering a little and now and then stepping far.
    void PlanLongPress() {
        glm::vec2 p = Chance(0.5) ? FieldPoint() : InsidePoint();
        const int frames = Int(30, 180);
        Note("long press for " + std::to_string(frames) + " frames");
        _plan.push_back([this, p] {
            MouseMove(p);
            MouseButton(eng::Input::kPrimaryButton, true);
        });
        for (int i = 0; i < frames; ++i) {
            if (Chance(0.3)) {
                p += glm::vec2(Uniform(-12, 12), Uniform(-12, 12));
                if (Chance(0.03)) p = AnyPoint();
                _plan.push_back([this, p] { MouseMove(p); });
            } else {
                _plan.emplace_back();
            }
        }
        _plan.push_back([this] { MouseButton(eng::Input::kPrimaryButton, false); });
    }

    // Two fingers landing in the same frame, spreading or closing and turning.
    void PlanPinch() {
        const int a = FreeFinger();
        if (a < 0) return Idle(1);
        _fingersDown.insert(a);
        const int b = FreeFinger();
        _fingersDown.erase(a);
        if (b < 0) return Idle(1);
        const glm::vec2 c = Chance(0.8) ? InsidePoint() : AnyPoint();
        const float r0 = Uniform(0, 400), r1 = Uniform(0, 500);
        const float a0 = Uniform(-3.2f, 3.2f), a1 = a0 + Uniform(-3.2f, 3.2f);
        const int steps = Int(3, 50);
        auto at = [=](float t, int side) {
            const float r = r0 + (r1 - r0) * t, ang = a0 + (a1 - a0) * t;
            const glm::vec2 off = glm::vec2(std::cos(ang), std::sin(ang)) * r * (side ? -1.0f : 1.0f);
            return c + off;
        };
        Note("pinch/twist with fingers " + std::to_string(a) + "," + std::to_string(b) + " over " +
             std::to_string(steps) + " frames");
        _plan.push_back([this, a, b, at] {
            FingerDown(a, at(0, 0));
            FingerDown(b, at(0, 1));
        });
        // One finger may lift first, leaving the other to drag alone.
        const int early = Chance(0.3) ? Int(1, steps) : steps + 1;
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / steps;
            _plan.push_back([this, a, b, at, t, i, early] {
                FingerMove(a, at(t, 0));
                if (i < early) FingerMove(b, at(t, 1));
                if (i == early) FingerUp(b, at(t, 1));
            });
        }
        const bool cancel = Chance(0.15);
        _plan.push_back([this, a, b, at, early, steps, cancel] {
            if (cancel) {
                FingerCancel(a);
                if (early > steps) FingerCancel(b);
                return;
            }
            FingerUp(a, at(1, 0));
            if (early > steps) FingerUp(b, at(1, 1));
        });
    }

    // Several fingers landing in the same frame, each moving and lifting on its own.
    void PlanFingerBurst() {
        std::vector<int> ids;
        for (int i = Int(3, kFingers); i > 0; --i)
            if (const int id = FreeFinger(); id >= 0) {
                ids.push_back(id);
                _fingersDown.insert(id);
            }
        for (int id : ids) _fingersDown.erase(id);
        if (ids.empty()) return Idle(1);
        Note("burst of " + std::to_string(ids.size()) + " fingers");
        std::vector<glm::vec2> at;
        for (size_t i = 0; i < ids.size(); ++i) at.push_back(Chance(0.2) ? AnyPoint() : InsidePoint());
        _plan.push_back([this, ids, at] {
            for (size_t i = 0; i < ids.size(); ++i) FingerDown(ids[i], at[i]);
        });
        const int frames = Int(2, 60);
        std::vector<int> lift;
        for (size_t i = 0; i < ids.size(); ++i) lift.push_back(Int(1, frames));
        for (int f = 1; f <= frames; ++f) {
            std::vector<std::pair<int, glm::vec2>> moves, ups;
            for (size_t i = 0; i < ids.size(); ++i) {
                if (f > lift[i]) continue;
                at[i] += glm::vec2(Uniform(-30, 30), Uniform(-30, 30));
                (f == lift[i] ? ups : moves).emplace_back(ids[i], at[i]);
            }
            _plan.push_back([this, moves, ups] {
                for (const auto& [id, p] : moves) FingerMove(id, p);
                for (const auto& [id, p] : ups) FingerUp(id, p);
            });
        }
    }

    // Events a platform may deliver out of order: moves and lifts of fingers that are not
    // down, a second landing of a finger already down, the other mouse buttons mid-press.
    void PlanStrayEvents(const std::vector<Target>& targets) {
        const glm::vec2 p = !targets.empty() && Chance(0.5)
                                ? PointIn(targets[Int(0, static_cast<int>(targets.size()) - 1)])
                                : InsidePoint();
        const int id = Int(0, kFingers - 1);
        const int kind = Int(0, 3);
        Note("stray events of kind " + std::to_string(kind) + " for finger " + std::to_string(id));
        switch (kind) {
            case 0:
                _plan.push_back([this, id, p] {
                    if (_fingersDown.count(id)) return;
                    eng::Input::InjectTouchMove(id, p);
                    eng::Input::InjectTouchUp(id, p);
                });
                break;
            case 1:
                _plan.push_back([this, id, p] { FingerDown(id, p); });
                _plan.push_back([this, id, p] { FingerDown(id, p + glm::vec2(50, 0)); });
                Idle(Int(0, 5));
                _plan.push_back([this, id, p] { FingerUp(id, p); });
                break;
            case 2:
                _plan.push_back([this, p] {
                    MouseMove(p);
                    MouseButton(eng::Input::kPrimaryButton, true);
                });
                _plan.push_back([this] { MouseButton(eng::Input::kMiddleButton, true); });
                _plan.push_back([this] { MouseButton(eng::Input::kSecondaryButton, true); });
                _plan.push_back([this] { MouseButton(eng::Input::kPrimaryButton, false); });
                _plan.push_back([this] {
                    MouseButton(eng::Input::kMiddleButton, false);
                    MouseButton(eng::Input::kSecondaryButton, false);
                });
                break;
            default:
                // A press and a release of the mouse in the same batch, twice.
                _plan.push_back([this, p] {
                    MouseMove(p);
                    for (int i = 0; i < 2; ++i) {
                        MouseButton(eng::Input::kPrimaryButton, true);
                        MouseButton(eng::Input::kPrimaryButton, false);
                    }
                });
                break;
        }
    }

    // The window loses focus (the platform cancels every finger) or the app is paused,
    // while the mouse may be down, and comes back a little later.
    void PlanFocusLoss() {
        const bool pause = Chance(0.5);
        const int away = Int(1, 30);
        Note(std::string(pause ? "pause" : "focus loss") + " for " + std::to_string(away) + " frames");
        _plan.push_back([this, pause] {
            for (int id : std::set<int>(_fingersDown)) FingerCancel(id);
            eng::World& world = eng::World::Current();
            pause ? world.NotifyApplicationPause(true) : world.NotifyApplicationFocus(false);
        });
        Idle(away);
        _plan.push_back([pause] {
            eng::World& world = eng::World::Current();
            pause ? world.NotifyApplicationPause(false) : world.NotifyApplicationFocus(true);
        });
    }

    void PlanWheel() {
        const int frames = Int(1, 12);
        const glm::vec2 p = InsidePoint();
        Note("wheel for " + std::to_string(frames) + " frames");
        for (int i = 0; i < frames; ++i) {
            // Trackpads send fractions and flicks send dozens of notches at once.
            const float most = Chance(0.1) ? 60.0f : 6.0f;
            const glm::vec2 delta(Chance(0.1) ? Uniform(-2, 2) : 0.0f, Uniform(-most, most));
            _plan.push_back([this, p, delta] {
                MouseMove(p);
                eng::Input::InjectMouseScroll(delta);
            });
        }
    }

    void PlanRightDrag() {
        const glm::vec2 from = InsidePoint(), to = Chance(0.2) ? AnyPoint() : InsidePoint();
        const int steps = Int(2, 40);
        const bool alsoPrimary = Chance(0.2);
        Note(std::string("right drag") + (alsoPrimary ? " with the primary button too" : ""));
        _plan.push_back([this, from, alsoPrimary] {
            MouseMove(from);
            MouseButton(eng::Input::kSecondaryButton, true);
            if (alsoPrimary) MouseButton(eng::Input::kPrimaryButton, true);
        });
        for (int i = 1; i <= steps; ++i) {
            const glm::vec2 p = from + (to - from) * (static_cast<float>(i) / steps);
            _plan.push_back([this, p] { MouseMove(p); });
        }
        _plan.push_back([this] {
            MouseButton(eng::Input::kSecondaryButton, false);
            if (_mouseDown[eng::Input::kPrimaryButton]) MouseButton(eng::Input::kPrimaryButton, false);
        });
    }

    // The mouse held down on one screen while a finger taps the control that changes it.
    void PlanPressAcrossScreenChange(const std::vector<Target>& targets) {
        const Target* change = nullptr;
        for (const Target& t : targets)
            if (t.name.ends_with("/Start") || t.name.ends_with("/Restart")) change = &t;
        const Target& tapped = change ? *change : targets[Int(0, static_cast<int>(targets.size()) - 1)];
        const int id = FreeFinger();
        if (id < 0) return Idle(1);
        const glm::vec2 held = Chance(0.5) && !targets.empty()
                                   ? PointIn(targets[Int(0, static_cast<int>(targets.size()) - 1)])
                                   : FieldPoint();
        const glm::vec2 p = PointIn(tapped);
        const int after = Int(5, 90);
        Note("mouse held while finger " + std::to_string(id) + " taps " + tapped.name + ", " +
             std::to_string(after) + " frames more");
        _plan.push_back([this, held] {
            MouseMove(held);
            MouseButton(eng::Input::kPrimaryButton, true);
        });
        _plan.push_back([this, id, p] { FingerDown(id, p); });
        _plan.push_back([this, id, p] { FingerUp(id, p); });
        for (int i = 0; i < after; ++i)
            _plan.push_back([this, held, i] { MouseMove(held + glm::vec2(i % 7, i % 5)); });
        _plan.push_back([this] { MouseButton(eng::Input::kPrimaryButton, false); });
    }

    // What a player does most: a fighter type, a few drags in both zones, sometimes START.
    void PlanPlaceBothSides(const std::vector<Target>& targets) {
        std::vector<const Target*> toggles;
        const Target* start = nullptr;
        for (const Target& t : targets) {
            if (t.name.find("Toggle") != std::string::npos || t.name.find("Unit") != std::string::npos)
                toggles.push_back(&t);
            if (t.name.ends_with("/Start")) start = &t;
        }
        Note("place on both sides" + std::string(start ? ", then start" : ""));
        if (!toggles.empty()) PlanTap(*toggles[Int(0, static_cast<int>(toggles.size()) - 1)]);
        for (const glm::vec3& zone : {Battlefield::kBlueZoneCenter, Battlefield::kRedZoneCenter}) {
            const eng::Camera* camera = eng::Camera::Main();
            if (!camera) break;
            glm::vec3 a = zone + glm::vec3(Uniform(-5, 5), 0, Uniform(-3, 3));
            a.y = Battlefield::GroundHeight(a.x, a.z);
            const glm::vec2 p = glm::vec2(camera->WorldToScreenPoint(a));
            const int hold = Int(1, 8);
            _plan.push_back([this, p] {
                MouseMove(p);
                MouseButton(eng::Input::kPrimaryButton, true);
            });
            for (int i = 0; i < hold; ++i)
                _plan.push_back([this, p, i] { MouseMove(p + glm::vec2(6.0f * i, 0)); });
            _plan.push_back([this] { MouseButton(eng::Input::kPrimaryButton, false); });
        }
        if (start && Chance(0.5)) PlanTap(*start);
    }

    // ---- the player's way out ----

    // Taps the named control of the current screen by its centre, as a player would.
    bool TapControl(const std::string& suffix) {
        for (const Target& t : LiveTargets())
            if (t.name.ends_with(suffix)) {
                TapAt(t.bounds.Center());
                return true;
            }
        Fail("no live control named " + suffix);
        return false;
    }
    void TapAt(glm::vec2 p) {
        MouseMove(p);
        MouseButton(eng::Input::kPrimaryButton, true);
        Frame();
        MouseButton(eng::Input::kPrimaryButton, false);
        Frame();
        Frame();
    }
    glm::vec2 ZonePoint(glm::vec3 zone) {
        zone.y = Battlefield::GroundHeight(zone.x, zone.z);
        return glm::vec2(eng::Camera::Main()->WorldToScreenPoint(zone));
    }
    // Whether a player can place on the ground at `p`: in front of the camera, well inside
    // the window and with no control over it but the camera gestures (off while placing).
    static bool OpenGround(glm::vec3 screenPoint) {
        const glm::vec2 s(eng::Screen::Width(), eng::Screen::Height());
        constexpr float margin = 40;
        if (screenPoint.z <= 0 || screenPoint.x < margin || screenPoint.y < margin ||
            screenPoint.x > s.x - margin || screenPoint.y > s.y - margin)
            return false;
        const eng::EventSystem* events = eng::EventSystem::Current();
        if (!events) return true;
        eng::PointerEventData pointer(const_cast<eng::EventSystem*>(events));
        pointer.position = glm::vec2(screenPoint);
        std::vector<eng::RaycastResult> hits;
        events->RaycastAll(pointer, hits);
        const int ignoreRaycast = eng::Layers::NameToLayer("Ignore Raycast");
        return std::all_of(hits.begin(), hits.end(), [&](const eng::RaycastResult& hit) {
            return !hit.gameObject || hit.gameObject->GetLayer() == ignoreRaycast ||
                   hit.gameObject->GetComponentInParent<NavigationUI>();
        });
    }
    // A point of the zone on open ground on the screen, if any.
    std::optional<glm::vec2> VisibleZonePoint(glm::vec3 zone) {
        for (float dz : {0.0f, -2.0f, 2.0f, -3.5f, 3.5f})
            for (float dx : {0.0f, -3.0f, 3.0f, -6.0f, 6.0f}) {
                glm::vec3 g = zone + glm::vec3(dx, 0, dz);
                g.y = Battlefield::GroundHeight(g.x, g.z);
                const glm::vec3 p = eng::Camera::Main()->WorldToScreenPoint(g);
                if (OpenGround(p)) return glm::vec2(p);
            }
        return std::nullopt;
    }
    // A condition that holds once the main camera stayed where it was for a frame.
    static std::function<bool()> CameraAtRest() {
        auto last = std::make_shared<glm::vec3>(std::numeric_limits<float>::max());
        return [last] {
            const glm::vec3 now = eng::Camera::Main()->GetTransform().GetPosition();
            const bool still = glm::length(now - *last) < 1e-4f;
            *last = now;
            return still;
        };
    }
    // Zooms out with the wheel and drags the view until the zone shows, as a player would.
    std::optional<glm::vec2> BringIntoView(glm::vec3 zone) {
        const glm::vec2 centre = glm::vec2(eng::Screen::Width(), eng::Screen::Height()) * 0.5f;
        for (int attempt = 0; attempt < 60 && !_failed; ++attempt) {
            // The view eases after the pivot; judge it once it has come to rest.
            if (!WaitFor(CameraAtRest(), 180, "the camera to come to rest")) break;
            if (std::optional<glm::vec2> p = VisibleZonePoint(zone)) return p;
            if (attempt < 3) {
                MouseMove(centre);
                eng::Input::InjectMouseScroll({0, -4});
                Frame();
                continue;
            }
            glm::vec3 g = zone;
            g.y = Battlefield::GroundHeight(g.x, g.z);
            const glm::vec3 at = eng::Camera::Main()->WorldToScreenPoint(g);
            glm::vec2 towards = centre - glm::vec2(at);
            if (at.z <= 0) towards = -towards; // behind the camera the projection mirrors
            const float length = glm::length(towards);
            if (length < 1) break;
            const glm::vec2 step = towards / length * std::min(length, 240.0f);
            MouseMove(centre - step * 0.5f);
            MouseButton(eng::Input::kPrimaryButton, true);
            Frame();
            for (int i = 1; i <= 8; ++i) {
                MouseMove(centre - step * 0.5f + step * (i / 8.0f));
                Frame();
            }
            MouseButton(eng::Input::kPrimaryButton, false);
            Frame();
            Frame();
        }
        if (!_failed)
            Fail("no drag of the view brings the zone at z " + std::to_string(zone.z) + " into view");
        return std::nullopt;
    }

    // Taps a control in a scroll view, first dragging the view until the control is inside it.
    void TapInScrolledBar(const eng::Component& control) {
        const eng::ScrollRect* scroll = control.GetComponentInParent<eng::ScrollRect>();
        const eng::RectTransform* view = scroll && scroll->viewport ? scroll->viewport.Get() : nullptr;
        auto centre = [&] {
            return control.GetGameObject().GetComponent<eng::RectTransform>()->GetScreenBounds().Center();
        };
        for (int attempt = 0; view && attempt < 30 && !_failed; ++attempt) {
            const eng::Rect r = view->GetScreenBounds();
            const glm::vec2 c = centre();
            if (c.x > r.x + 20 && c.x < r.x + r.width - 20) break;
            const float dx = std::clamp(r.Center().x - c.x, -250.0f, 250.0f);
            const glm::vec2 from(r.Center().x - dx * 0.5f, r.Center().y);
            MouseMove(from);
            MouseButton(eng::Input::kPrimaryButton, true);
            Frame();
            for (int i = 1; i <= 8; ++i) {
                MouseMove(from + glm::vec2(dx * i / 8.0f, 0));
                Frame();
            }
            // Held still before lifting, so the bar stops rather than flies on.
            Frames(5);
            MouseButton(eng::Input::kPrimaryButton, false);
            Frames(30);
        }
        TapAt(centre());
    }

    // Closes every open popup the way a player would: answers the consent, says no to quitting,
    // waits out the self-closing notices and takes the back action on the rest.
    bool ClosePopups() {
        for (int i = 0; i < 20 && !_failed; ++i) {
            const GUIManager* gui = GUIManager::Instance();
            const UIPanel* top = gui ? gui->GetTopPopup() : nullptr;
            if (!top) return true;
            Frames(30); // its opening animation
            switch (top->GetId()) {
                case UiPanelType::PopupConsent:
                    TapControl("/Accept");
                    break;
                case UiPanelType::PopupQuit:
                    TapControl("/No");
                    break;
                case UiPanelType::PopupNotification:
                case UiPanelType::PopupNoInternet:
                case UiPanelType::PopupInterAdsNotif:
                    Frames(300);
                    break;
                default: {
                    // Through its own way out (continue, refuse or close), else the back action.
                    // The top popup's own control: another popup under it may have one of
                    // the same name.
                    bool tapped = false;
                    std::vector<eng::Selectable*> own;
                    top->GetGameObject().GetComponentsInChildren(own);
                    for (const eng::Selectable* c : own) {
                        const std::string name = ControlName(c->GetGameObject());
                        if (c->IsInteractable() && (name.ends_with("/Continue") ||
                                                    name.ends_with("/Refuse") || name.ends_with("/Close"))) {
                            TapAt(c->GetGameObject()
                                      .GetComponent<eng::RectTransform>()
                                      ->GetScreenBounds()
                                      .Center());
                            tapped = true;
                            break;
                        }
                    }
                    if (!tapped) {
                        eng::Input::InjectBack();
                        Frame();
                    }
                    break;
                }
            }
            Frames(30);
        }
        if (!_failed) Fail("popups keep opening");
        return false;
    }

    void Recover() {
        Note("recovery");
        if (!ClosePopups()) return;
        // The main screen's START: a field with an empty side opens the arrange-team screen.
        if (Showing<MainScreen>()) {
            if (!WaitFor(Interactive<MainScreen>, 120, "the main screen")) return;
            if (!TapControl("/Start")) return;
            if (!ClosePopups()) return;
        }
        if (!WaitFor(
                [] {
                    return !LoadingShown() && (Interactive<ArrangeTeamScreen>() || Interactive<PlayScreen>());
                },
                600, "an interactive screen before the recovery"))
            return;
        if (!ClosePopups()) return;
        if (Showing<PlayScreen>()) {
            for (const eng::Ref<SpecUnitButton>& b : PlayScreen::Instance()->SpecUnitButtons())
                if (b && b->IsSpectating()) TapInScrolledBar(*b);
            if (!_failed && PlayScreen::Instance()->spectatingUI->IsActiveSelf())
                return Fail("the spectating controls stay up after leaving spectating");
            if (!FinishBattle()) return;
            // What the arrange-team screen asks on the way back (the rate popup) is answered.
            Frames(10);
            if (!ClosePopups()) return;
        }
        // A purchase popup the random taps left open is answered first, as a player would.
        if (PopupUnlockUnit* offer = PopupUnlockUnit::Instance()) {
            const bool short_ = offer->okButton && offer->okButton->GetGameObject().IsActiveSelf();
            if (!TapControl(short_ ? "/Ok" : "/NotNow")) return;
            if (!WaitFor([] { return !PopupUnlockUnit::Instance(); }, 120, "the purchase popup to close"))
                return;
        }
        ArrangeTeamScreen& arrange = *ArrangeTeamScreen::Instance();
        // The kept armies' panel covers CLEAR: put away with the back action, which first ends
        // any typing of a name, as a player would.
        for (int i = 0; i < 3 && arrange.armiesPanel && arrange.armiesPanel->IsOpen(); ++i) {
            eng::Input::InjectBack();
            Frame();
        }
        if (arrange.armiesPanel && arrange.armiesPanel->IsOpen())
            return Fail("the back action leaves the armies' panel open");
        if (!TapControl("/Clear")) return;
        if (UnitCount() != 0) return Fail("CLEAR leaves units on the field");
        const std::vector<eng::Ref<ToggleButton>>& toggles = arrange.ToggleButtons();
        if (toggles.empty() || !toggles[0]) return Fail("the arrange-team screen has no unit toggles");
        // The unit toggles scroll: each is brought into view before it is tapped.
        auto tapToggle = [&](const ToggleButton& t) { TapInScrolledBar(t); };
        // Navigation first (the camera gestures), then one fighter in each zone.
        for (const eng::Ref<ToggleButton>& t : toggles)
            if (t && t->IsOn()) tapToggle(*t);
        for (const glm::vec3 zone : {Battlefield::kBlueZoneCenter, Battlefield::kRedZoneCenter}) {
            const int before = UnitCount();
            if (!BringIntoView(zone)) return;
            if (!toggles[0]->IsOn()) tapToggle(*toggles[0]);
            if (!toggles[0]->IsOn()) return Fail("the first unit toggle does not switch on");
            const std::optional<glm::vec2> p = VisibleZonePoint(zone);
            if (!p) return Fail("the zone at z " + std::to_string(zone.z) + " left the view");
            TapAt(*p);
            if (UnitCount() != before + 1)
                return Fail("a tap in the zone at z " + std::to_string(zone.z) + " placed " +
                            std::to_string(UnitCount() - before) + " fighters");
            tapToggle(*toggles[0]);
        }
        if (!TapControl("/Start")) return;
        if (!WaitFor(Interactive<PlayScreen>, 120, "the play screen after START")) return;
        if (PlayScreen::Instance()->SpecUnitButtons().size() != 1)
            return Fail("the spectate bar is not one button");
        if (!FinishBattle()) return;

        // A clean arrange-team screen: time running, nothing on the field, every toggle off,
        // navigation with the camera gestures live.
        if (eng::Time::TimeScale() != 1.0f) return Fail("time scale is not 1 after RESTART");
        if (UnitCount() != 0) return Fail("units left after RESTART");
        for (const eng::Ref<ToggleButton>& t : ArrangeTeamScreen::Instance()->ToggleButtons())
            if (t && t->IsOn()) return Fail("a toggle is on after RESTART");
        if (GUIManager::Instance()->ScreenStack().empty() ||
            GUIManager::Instance()->GetCurrentScreen() != ArrangeTeamScreen::Instance())
            return Fail("the arrange-team screen is not the current screen after RESTART");
        if (!dynamic_cast<const UCNavigateState*>(UnitController::Instance()->CurrentState()))
            return Fail("the battle controller is not navigating after RESTART");
        if (!ArrangeTeamScreen::Instance()->navigationUI->GetGameObject().IsActiveInHierarchy())
            return Fail("the camera gestures are off after RESTART");
        QuietCheck("after the recovery");
    }

    // Waits for the end panel, taps RESTART and waits for the arrange-team screen.
    bool FinishBattle() {
        // A battle the random taps left paused or in slow motion goes back to 1x, as a player
        // waiting for the end would do.
        if (const TimeManager* clock = TimeManager::Instance();
            clock && !EndPanelUp() && clock->Speed() < 1 && clock->CanChangeSpeed() && !TapControl("/Normal"))
            return false;
        if (!WaitFor(EndPanelUp, kBattleFrames, "the end of the battle")) return false;
        // The window springs up on real time; RESTART is live once it is on screen.
        if (!WaitFor(
                [] {
                    for (const Target& t : LiveTargets())
                        if (t.name.ends_with("/Restart")) return true;
                    return false;
                },
                120, "RESTART on screen"))
            return false;
        Frames(40); // the spring settles before the tap
        // What the battle earned shows over the result first.
        Frames(120);
        if (!ClosePopups()) return false;
        if (!TapControl("/Restart")) return false;
        return WaitFor(Interactive<ArrangeTeamScreen>, 600, "the arrange-team screen after RESTART");
    }

    uint32_t _seed;
    std::mt19937 _rng;
    RunLog* _log = nullptr;
    std::deque<Step> _plan;
    std::deque<std::string> _history;
    std::vector<std::string> _errors;
    std::map<UiPanelType, int> _unsettledFrames;
    std::map<UiPanelType, bool> _wasCurrent;
    std::map<UiPanelType, float> _lastAlpha;
    std::map<const eng::Button*, eng::Ref<eng::Button>> _watched;
    std::set<int> _fingersDown;
    bool _mouseDown[eng::Input::kButtonCount] = {};
    std::vector<Target> _targets; // the live controls after the last frame
    int _loadingFrames = 0;
    int _endPanelFrames = 0;
    bool _endSeen = false;
    bool _recover = true;
    bool _failed = false;
    long _frame = 0;
};

std::string Join(const std::set<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

TEST(InterfaceMonkeyTest, RandomInputOnEveryScreenLeavesTheGameSoundAndRecoverable) {
    const int frames = EnvInt("BS_MONKEY_FRAMES", kDefaultFrames);
    for (const uint32_t seed : Seeds()) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RunLog log;
        // A player with coins to spare, so random taps on locked fighters may buy them.
        Monkey(seed).Run(frames, log, [](Monkey&) {
            if (GameManager* gm = GameManager::Instance()) gm->data.user.money = 1000000;
        });
        std::printf("[monkey] seed %u, %d frames: %d battles, %d restarts\n  screens: %s\n  clicked: %s\n",
                    seed, frames, log.battles, log.restarts, Join(log.screens).c_str(),
                    Join(log.clicked).c_str());
        // The default run must reach everything the random phase is meant to cover.
        if (frames >= kDefaultFrames) {
            for (const char* name : {"ArrangeTeamScreen", "PlayScreen"})
                EXPECT_TRUE(log.screens.count(name)) << "never reached " << name;
            EXPECT_GE(log.battles, 1);
            for (const char* control :
                 {"unit toggle 0", "unit toggle 1", "eraser", "/Clear", "/Start", "spectate", "/Restart"})
                EXPECT_TRUE(std::any_of(log.clicked.begin(), log.clicked.end(),
                                        [&](const std::string& c) { return c.ends_with(control); }))
                    << "never clicked " << control;
        }
    }
}

// Sequences the random runs found to break the game, replayed by hand; each ends with the
// quiet check and the player's way out like a random run.
struct ScriptedCase {
    const char* name;
    Monkey::Script script;
};

const ScriptedCase kScriptedCases[] = {
    // The mouse's stand-in touch 0 is taken over by a real finger 0 while it holds the pad:
    // the pad was never released and kept the camera gestures held.
    {"finger 0 lands on CLEAR while the mouse holds the camera pad",
     [](Monkey& m) {
         const glm::vec2 pad = m.ControlCentre("/Drag Pad"), clear = m.ControlCentre("/Clear");
         m.MouseMove(pad);
         m.MouseButton(eng::Input::kPrimaryButton, true);
         m.Frames(1);
         m.MouseMove(pad + glm::vec2(40, 0));
         m.Frames(1);
         m.FingerDown(0, clear);
         m.Frames(1);
         m.FingerUp(0, clear);
         m.Frames(1);
         m.MouseButton(eng::Input::kPrimaryButton, false);
         m.Frames(1);
     }},
};

TEST(InterfaceMonkeyTest, SequencesThatOnceBrokeTheGameNoLongerDo) {
    for (const ScriptedCase& c : kScriptedCases) {
        SCOPED_TRACE(c.name);
        RunLog log;
        Monkey(1).Run(0, log, c.script);
    }
}

TEST(InterfaceMonkeyTest, TheSameSeedReplaysTheSameRun) {
    RunLog first, second;
    // The run starts with a battle, so the replay covers the battle's physics too.
    const Monkey::Script battle = [](Monkey& m) { m.StartABattle(); };
    Monkey(7).Run(1000, first, battle, false);
    Monkey(7).Run(1000, second, battle, false);
    EXPECT_TRUE(first.screens.count("PlayScreen")) << "the replay reaches a battle";
    EXPECT_EQ(first.trace, second.trace);
    EXPECT_EQ(first.clicked, second.clicked);
}

} // namespace
