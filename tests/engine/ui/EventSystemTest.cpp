/*
 * Drives the event system with injected touches and mouse moves and checks which interface objects
 * receive presses, clicks and drags. The fixture's Down, Move and Up each inject one touch change
 * and then run a frame, so the effect can be checked as soon as the helper returns. Buttons from
 * MakeButton write to one shared log in the order their callbacks fire, while the ray tests read
 * the hit list of RaycastAll directly, front element first. Tests run a frame after building their
 * scene and before pointing at it, and clear the log where only later events matter.
 */
#include "engine/ui/EventSystem.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace {

using eng::Button;
using eng::UiBuilder;
using ui_test::UiFixture;

// Records what a button reports, in order.
struct ButtonLog {
    std::vector<std::string> events;
    // The listeners keep the address of this log and their own copy of the name. The log must
    // therefore stay where it is while the buttons can still fire, which holding it as a fixture
    // member ensures.
    void Watch(Button& b, const std::string& name) {
        b.onPointerDown.AddListener(
            [this, name](const eng::PointerEventData&) { events.push_back(name + " down"); });
        b.onPointerUp.AddListener(
            [this, name](const eng::PointerEventData&) { events.push_back(name + " up"); });
        b.onClick.AddListener([this, name] { events.push_back(name + " click"); });
    }
};

class EventSystemTest : public UiFixture {
protected:
    // With no parent given, the button goes directly on the root canvas. It is 200 x 120 around
    // its centre, so a point up to 100 to the side and 60 above or below hits it: (50, 20) does,
    // (150, 0) does not.
    Button& MakeButton(const std::string& name, glm::vec2 at, eng::Transform* parent = nullptr) {
        Button& b = UiBuilder::CreateButton(name, parent ? *parent : *root, name, at, {200, 120},
                                            {0.2f, 0.8f, 0.3f, 1});
        log.Watch(b, name);
        return b;
    }
    ButtonLog log;
};

TEST_F(EventSystemTest, TapOnAButtonPressesReleasesAndClicks) {
    MakeButton("start", {0, 0});
    Frame();
    Tap(At({50, 20}));
    EXPECT_EQ(log.events, (std::vector<std::string>{"start down", "start up", "start click"}));
    log.events.clear();
    Tap(At({150, 0})); // beside it
    EXPECT_TRUE(log.events.empty());
}

TEST_F(EventSystemTest, ReleaseOutsideEndsThePressWithoutAClick) {
    Button& b = MakeButton("start", {0, 0});
    Frame();
    Down(At({0, 0}));
    EXPECT_EQ(b.CurrentState(), eng::Selectable::SelectionState::Pressed);
    // 300 to the side is well past the button's half width of 100. It is also far beyond the drag
    // threshold, but nothing in this scene handles drags, so the button keeps the press.
    Move(At({300, 0}));
    EXPECT_EQ(b.CurrentState(), eng::Selectable::SelectionState::Normal); // slid off: no longer shown pressed
    Up(At({300, 0}));
    // The release goes to the button that took the press, wherever the pointer is by then; only
    // the click depends on lifting over it.
    EXPECT_EQ(log.events, (std::vector<std::string>{"start down", "start up"}));

    // Sliding back over it before lifting still clicks.
    log.events.clear();
    Down(At({0, 0}));
    Move(At({300, 0}));
    Move(At({5, 5}));
    Up(At({5, 5}));
    EXPECT_EQ(log.events, (std::vector<std::string>{"start down", "start up", "start click"}));
}

TEST_F(EventSystemTest, NonInteractableButtonsAndGroupsTakeNoPress) {
    Button& b = MakeButton("start", {0, 0});
    b.interactable = false;
    Frame();
    Tap(At({0, 0}));
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(b.CurrentState(), eng::Selectable::SelectionState::Disabled);

    b.interactable = true;
    // The button is interactable again, so only the group on its canvas can hold back the next
    // tap. A press needs both the control's own flag and that of the groups above it.
    auto& group = canvas->GetGameObject().AddComponent<eng::CanvasGroup>(
        [](eng::CanvasGroup& g) { g.interactable = false; });
    Tap(At({0, 0}));
    EXPECT_TRUE(log.events.empty());
    group.interactable = true;
    Tap(At({0, 0}));
    EXPECT_EQ(log.events.back(), "start click");
}

TEST_F(EventSystemTest, TheTintFollowsTheStateAndGoesWhenTheTransitionIsSwitchedOff) {
    Button& b = MakeButton("start", {0, 0});
    const eng::Graphic& face = *b.targetGraphic.Get();
    // Frames needed to outlast the colour fade with 0.05 s to spare; the cast rounds down, so one
    // is added. A fade of 0.12 s would give 0.17 * 60 = 10.2, then 10 + 1 = 11 frames.
    const int fade = static_cast<int>((b.colors.fadeDuration + 0.05f) / kFrame) + 1;
    b.interactable = false;
    Frame(fade);
    EXPECT_EQ(face.CurrentTint(), b.colors.disabledColor);
    b.interactable = true;
    Frame(fade);
    EXPECT_EQ(face.CurrentTint(), b.colors.normalColor);

    // Disabled again, then the transition is switched off (a control that animates itself
    // instead): the disabled look does not stay behind.
    b.interactable = false;
    Frame(fade);
    // Switched off before the button is enabled again, so that the way back to the normal state
    // does not run as a colour fade. That is why a single frame is run below instead of a whole
    // fade.
    b.transition = eng::Selectable::Transition::None;
    b.interactable = true;
    Frame();
    EXPECT_EQ(face.CurrentTint(), b.colors.normalColor);
}

TEST_F(EventSystemTest, PopupCanvasWithHigherOrderBlocksTheScreenBehindIt) {
    // The order of 10 puts this canvas in front of the fixture's one, even though the screen
    // button is added later.
    eng::Canvas& popupLayer = UiBuilder::CreateCanvas("Popups", 10);
    MakeButton("screen", {0, 0});
    // The popup's dimmer covers the whole screen; its own button sits elsewhere.
    eng::RectTransform& dim = UiBuilder::CreateStretched("Dim", popupLayer.GetTransform());
    dim.GetGameObject().AddComponent<eng::Image>([](eng::Image& i) { i.color = {0, 0, 0, 0.5f}; });
    // Created after the dimmer under the same parent, so it lies in front of it and can still be
    // tapped.
    MakeButton("close", {0, 400}, &popupLayer.GetTransform());
    Frame();

    std::vector<eng::RaycastResult> hits;
    // Only the position of this hand-made event is filled in; casting rays with it presses
    // nothing.
    eng::PointerEventData at(events);
    at.position = At({0, 0});
    events->RaycastAll(at, hits);
    ASSERT_EQ(hits.size(), 2u); // the dimmer and the screen button (labels take no rays)
    EXPECT_EQ(hits[0].gameObject->GetName(), "Dim");
    EXPECT_EQ(hits[1].gameObject->GetName(), "screen");

    Tap(At({0, 0}));
    // The dimmer has no handler of its own, yet as the front hit it uses up the tap, which is not
    // passed on to the button behind.
    EXPECT_TRUE(log.events.empty());
    Tap(At({0, 400}));
    EXPECT_EQ(log.events.back(), "close click");

    // A group that lets rays through opens the screen again.
    popupLayer.GetGameObject().AddComponent<eng::CanvasGroup>(
        [](eng::CanvasGroup& g) { g.blocksRaycasts = false; });
    // The group is on the popup canvas and so covers the dimmer too. The dimmer is still there and
    // still drawn, but the ray now goes past it.
    Tap(At({0, 0}));
    EXPECT_EQ(log.events.back(), "screen click");
}

TEST_F(EventSystemTest, LaterSiblingsAndNestedLayersAreInFront) {
    eng::Image& back = UiBuilder::CreateImage("Back", *root, {0, 0}, {400, 400}, {1, 1, 1, 1});
    eng::Image& front = UiBuilder::CreateImage("Front", *root, {0, 0}, {400, 400}, {1, 1, 1, 1});
    // The overlay hangs under the rear image, so by hierarchy alone it would be behind the front
    // one. Its own sorting order of 5 lifts it above both.
    eng::Canvas& overlay = UiBuilder::CreateLayerCanvas("Overlay", back.GetTransform(), 5);
    UiBuilder::CreateImage("InOverlay", overlay.GetTransform(), {0, 0}, {50, 50}, {1, 1, 1, 1});
    Frame();
    std::vector<eng::RaycastResult> hits;
    eng::PointerEventData at(events);
    at.position = At({0, 0});
    events->RaycastAll(at, hits);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject->GetName(), "InOverlay");
    EXPECT_EQ(hits[1].gameObject.Get(), &front.GetGameObject());
    EXPECT_EQ(hits[2].gameObject.Get(), &back.GetGameObject());

    // A switched-off canvas shows nothing and takes no rays, though its objects stay active.
    overlay.SetEnabled(false);
    // No frame runs in between, so the switch takes effect at once for rays. The same list is
    // passed again, and its size of 2 shows that old hits are replaced, not added to.
    events->RaycastAll(at, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject.Get(), &front.GetGameObject());

    // The images reach 200 from the centre, so (150, 150) is over them and (300, 300) is not. The
    // answer follows the injected mouse position only after a frame has processed it.
    eng::Input::InjectMouseMove(At({150, 150}));
    Frame();
    EXPECT_TRUE(events->IsPointerOverGameObject());
    eng::Input::InjectMouseMove(At({300, 300}));
    Frame();
    EXPECT_FALSE(events->IsPointerOverGameObject());
}

TEST_F(EventSystemTest, IgnoreRaycastElementsAreStillReportedAndStillTakeEvents) {
    Button& b = MakeButton("pad", {0, 0});
    b.GetGameObject().SetLayer(eng::Layers::NameToLayer("Ignore Raycast"));
    Frame();
    std::vector<eng::RaycastResult> hits;
    eng::PointerEventData at(events);
    at.position = At({0, 0});
    events->RaycastAll(at, hits);
    ASSERT_EQ(hits.size(), 1u);
    Tap(At({0, 0}));
    EXPECT_EQ(log.events.back(), "pad click");
}

TEST_F(EventSystemTest, TouchThatStartsOnTheInterfaceBelongsToItUntilItLifts) {
    MakeButton("start", {0, 0});
    Frame();
    const glm::vec2 onButton = At({0, 0}), onField = At({0, -600});
    eng::Input::InjectTouchDown(1, onButton);
    eng::Input::InjectTouchDown(2, onField);
    // Both touches are injected before this one frame, so they begin together. The Down helper
    // would run a frame for each.
    world.Frame(kFrame);
    EXPECT_TRUE(events->IsPointerCapturedByInterface(1));
    EXPECT_FALSE(events->IsPointerCapturedByInterface(2));
    EXPECT_TRUE(events->IsPointerOverGameObject(1));
    Move(onField, 1); // dragged out onto the battlefield: still the interface's touch
    // Capture is decided where the touch begins and kept while it moves, whereas
    // IsPointerOverGameObject follows the current position. The two answers differ once the finger
    // has left the button.
    EXPECT_TRUE(events->IsPointerCapturedByInterface(1));
    EXPECT_FALSE(events->IsPointerOverGameObject(1));
    Up(onField, 1);
    // The capture is checked one frame after the lift; what it answers during the frame of the
    // lift itself is left open.
    Frame();
    EXPECT_FALSE(events->IsPointerCapturedByInterface(1));
}

// A component that sees presses from the frame's Update hooks, before the event pass.
class EarlyReader final : public eng::Component {
public:
    bool captured = false;
    void Update() override {
        // Without a touch the flag keeps its last value, so the test can read it after the frame.
        if (eng::Input::TouchCount() > 0)
            captured = eng::EventSystem::Current()->IsPointerCapturedByInterface(0);
    }
};

TEST_F(EventSystemTest, UpdateHooksKnowOnTheFirstFrameThatATouchIsTheInterfaces) {
    MakeButton("start", {0, 0});
    auto& reader = eng::GameObject::Create("Reader").AddComponent<EarlyReader>();
    Frame();
    // Down runs exactly one frame, so the flag can only have been set by the Update hook of the
    // frame in which the touch began.
    Down(At({0, 0}));
    EXPECT_TRUE(reader.captured);
}

// Records the drag events a plain component receives.
class DragProbe final : public eng::Component,
                        public eng::IBeginDragHandler,
                        public eng::IDragHandler,
                        public eng::IEndDragHandler,
                        public eng::IPointerClickHandler {
public:
    int begins = 0, drags = 0, ends = 0, clicks = 0;
    void OnBeginDrag(eng::PointerEventData&) override { ++begins; }
    void OnDrag(eng::PointerEventData&) override { ++drags; }
    void OnEndDrag(eng::PointerEventData&) override { ++ends; }
    void OnPointerClick(eng::PointerEventData&) override { ++clicks; }
};

TEST_F(EventSystemTest, DragsStartPastTheThresholdAndTakeOverFromAButtonBelow) {
    // The button is a child of the area and lies in front of it, so it takes the press. The probe
    // sits on the parent and can only get the drag by way of the hierarchy.
    eng::Image& area = UiBuilder::CreateImage("Area", *root, {0, 0}, {800, 800}, {1, 1, 1, 1});
    auto& probe = area.GetGameObject().AddComponent<DragProbe>();
    MakeButton("row", {0, 0}, &area.GetTransform());
    Frame();
    Down(At({0, 0}));
    Move(At({0, 6})); // within the 10 px threshold
    EXPECT_EQ(probe.begins, 0);
    Move(At({0, 30}));
    EXPECT_EQ(probe.begins, 1);
    // The frame that crosses the threshold reports both the begin and a first drag, so handlers do
    // not lose that movement.
    EXPECT_EQ(probe.drags, 1);
    EXPECT_EQ(log.events, (std::vector<std::string>{"row down", "row up"})); // the drag released the button
    Up(At({0, 30}));
    EXPECT_EQ(probe.ends, 1);
    // The finger lifts 30 above the centre, still over the button and the area, yet neither gets a
    // click because the press had become a drag.
    EXPECT_EQ(probe.clicks, 0);
    EXPECT_EQ(log.events.size(), 2u);
}

TEST_F(EventSystemTest, HandlersMayDestroyTheirOwnObject) {
    Button& b = MakeButton("close", {0, 0});
    eng::GameObject* object = &b.GetGameObject();
    b.onClick.AddListener([object] { eng::Destroy(*object); });
    Frame();
    Tap(At({0, 0}));
    // One more frame lets the destruction requested inside the click take full effect. The button
    // was the only element on the canvas, so no hit may remain.
    Frame();
    std::vector<eng::RaycastResult> hits;
    eng::PointerEventData at(events);
    at.position = At({0, 0});
    events->RaycastAll(at, hits);
    EXPECT_TRUE(hits.empty());

    // Even the event system itself may be switched off from a handler.
    Button& pause = MakeButton("pause", {0, 300});
    // The object is kept by address because a switched-off system is no longer the current one and
    // could not be reached through Current() to switch it on again.
    eng::GameObject* system = &events->GetGameObject();
    pause.onClick.AddListener([system] { system->SetActive(false); });
    Frame();
    Tap(At({0, 300}));
    EXPECT_EQ(eng::EventSystem::Current(), nullptr);
    system->SetActive(true);
    Tap(At({0, 300}));
    EXPECT_EQ(log.events.back(), "pause click");
}

} // namespace
