// The panel manager: the screen stack, the popup list and queue, the loading layer and the
// number routines, on the interface built from its template.
#include "ui/GUIManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InterfaceRig.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiBuilder.h"
#include "foundation/EventGlobalManager.h"
#include "game/GameTestSupport.h"
#include "ui/UILoading.h"

namespace {

using uitest::InterfaceRig;

// A panel that counts how often it disappears (each Close runs it once).
class CountingPanel : public DemoPanel {
public:
    // Only ever goes up, so a test reads it as the total number of closes since the panel was
    // made.
    int disappears = 0;
    void OnDisappear() override {
        ++disappears;
        DemoPanel::OnDisappear();
    }
};

// Runs the panel manager with counting screens, so that a test can tell a screen that was closed
// once from one closed again while already hidden. Popups stay the rig's plain panels.
class GUIManagerTest : public InterfaceRig {
protected:
    GUIManagerTest() {
        // Counting versions of the three screens replace the plain test panels.
        for (UiPanelType id :
             {UiPanelType::MainScreen, UiPanelType::PlayScreen, UiPanelType::ArrangeTeamScreen}) {
            // A name of its own keeps this template apart from the plain one for the same
            // identifier.
            const std::string name = "Counting." + std::string(UiPanelTypeName(id));
            // The builder is stored and may run long after this loop, so it captures the
            // identifier by value.
            eng::TemplateRegistry::Register(
                name,
                [id](eng::GameObject& root) {
                    eng::Canvas& canvas = PanelTemplates::MakePanelRoot(root);
                    root.AddComponent<CountingPanel>([&](CountingPanel& p) {
                        p.id = id;
                        p.root = &canvas;
                    });
                },
                id);
            config->uiConfig.panelInstances.push_back(name); // a later entry wins
        }
    }

    // Null if the panel that came up is not a counting one, which is why the tests assert the
    // pointers before using them.
    CountingPanel* Open(UiPanelType id) { return dynamic_cast<CountingPanel*>(DemoPanel::Show(id)); }
    // Plain pointers in the manager's order, bottom first and the current screen last, so whole
    // stacks can be compared at once.
    std::vector<UIPanel*> Stack() const {
        std::vector<UIPanel*> out;
        for (const auto& p : gui->ScreenStack()) out.push_back(p.Get());
        return out;
    }
    // Same order as for the screens: the top popup comes last.
    std::vector<UIPanel*> Popups() const {
        std::vector<UIPanel*> out;
        for (const auto& p : gui->ShowingPopups()) out.push_back(p.Get());
        return out;
    }
};

TEST_F(GUIManagerTest, OpeningAnOpenPopupMovesItToTheTopWithoutASecondInstance) {
    UIPanel* first = DemoPanel::Show(UiPanelType::PopupSetting);
    UIPanel* second = DemoPanel::Show(UiPanelType::PopupRate);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(Popups(), (std::vector<UIPanel*>{first, second}));
    EXPECT_EQ(gui->GetTopPopup(), second);

    // Showing an open popup must hand back the same object and only change its place in the list.
    EXPECT_EQ(DemoPanel::Show(UiPanelType::PopupSetting), first);
    EXPECT_EQ(Popups(), (std::vector<UIPanel*>{second, first}));
    EXPECT_EQ(gui->GetTopPopup(), first);
    eng::Transform& layer = gui->layerPopup->GetTransform();
    EXPECT_EQ(layer.ChildCount(), 2);
    // Later siblings are drawn over earlier ones, so index 1 of two children is the front.
    EXPECT_EQ(first->GetTransform().GetSiblingIndex(), 1) << "drawn in front of the other popup";
    EXPECT_TRUE(second->GetGameObject().IsActiveSelf()) << "opening a popup closes nothing";
}

TEST_F(GUIManagerTest, ReopeningTheCurrentScreenKeepsItOpenOnTop) {
    CountingPanel* main = Open(UiPanelType::MainScreen);
    ASSERT_TRUE(main);
    EXPECT_EQ(Open(UiPanelType::MainScreen), main);
    Frame();
    // Opening a screen normally closes the current one; when both are the same panel that step has
    // to be skipped, or the screen would hide itself.
    EXPECT_EQ(main->disappears, 0);
    EXPECT_TRUE(main->GetGameObject().IsActiveSelf());
    EXPECT_EQ(Stack(), (std::vector<UIPanel*>{main}));
}

TEST_F(GUIManagerTest, ADeeperScreenMovesToTheTopAndOnlyTheVisibleCurrentScreenCloses) {
    CountingPanel* main = Open(UiPanelType::MainScreen);
    CountingPanel* play = Open(UiPanelType::PlayScreen);
    CountingPanel* arrange = Open(UiPanelType::ArrangeTeamScreen);
    ASSERT_TRUE(main && play && arrange);
    EXPECT_EQ(Stack(), (std::vector<UIPanel*>{main, play, arrange}));
    // Each new screen closes the one before it: play closed main, then arrange closed play, so
    // both counts are 1 and arrange is still at 0.
    EXPECT_EQ(main->disappears, 1);
    EXPECT_EQ(play->disappears, 1);
    EXPECT_FALSE(play->GetGameObject().IsActiveSelf()) << "a closed screen stays in the stack, hidden";

    EXPECT_EQ(Open(UiPanelType::MainScreen), main);
    // Main is taken out of the bottom and put on top; play and arrange keep their order, and no
    // second entry for main appears.
    EXPECT_EQ(Stack(), (std::vector<UIPanel*>{play, arrange, main}));
    EXPECT_EQ(gui->GetCurrentScreen(), main);
    EXPECT_EQ(arrange->disappears, 1) << "the previous current screen is closed";
    EXPECT_EQ(play->disappears, 1) << "a hidden screen is not closed again";
    EXPECT_TRUE(main->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(arrange->GetGameObject().IsActiveSelf());
}

TEST_F(GUIManagerTest, MakeElementToTopStackMovesOnePanelAndKeepsTheOthersOrder) {
    CountingPanel* a = Open(UiPanelType::MainScreen);
    CountingPanel* b = Open(UiPanelType::PlayScreen);
    CountingPanel* c = Open(UiPanelType::ArrangeTeamScreen);
    // A popup never enters the screen stack, so it serves as a panel the function cannot find.
    UIPanel* stranger = DemoPanel::Show(UiPanelType::PopupSetting);
    using Stack = GUIManager::PanelStack;
    // Inside this test Stack is the alias for the panel list type and hides the fixture's method
    // of the same name.
    struct Case {
        const UIPanel* top;
        Stack in;
        Stack out;
    };
    // The first three cases take a panel from the front, the middle and the end. The last two
    // state the limits: a panel that is not listed is not added, and an empty list stays empty.
    const Case cases[] = {
        {a, {a, b, c}, {b, c, a}},
        {b, {a, b, c}, {a, c, b}},
        {c, {a, b, c}, {a, b, c}},
        {stranger, {a, b, c}, {a, b, c}},
        {a, {}, {}},
    };
    for (const Case& k : cases) EXPECT_EQ(GUIManager::MakeElementToTopStack(k.top, k.in), k.out);
}

TEST_F(GUIManagerTest, GoingBackReopensTheScreenBelowAndEndsOnTheMainScreen) {
    CountingPanel* main = Open(UiPanelType::MainScreen);
    CountingPanel* play = Open(UiPanelType::PlayScreen);
    CountingPanel* arrange = Open(UiPanelType::ArrangeTeamScreen);
    int mainShows = 0;
    // This callback only counts and opens nothing, so the test sees whether the manager chose it
    // over opening the main screen by identifier.
    gui->showMainScreen = [&] { ++mainShows; };

    gui->GoBackLastScreen();
    // Going back drops the top entry for good, unlike opening another screen, which keeps the old
    // one hidden in the stack.
    EXPECT_EQ(Stack(), (std::vector<UIPanel*>{main, play}));
    EXPECT_FALSE(arrange->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(play->GetGameObject().IsActiveSelf()) << "the screen below is open again";
    EXPECT_EQ(mainShows, 0);

    gui->GoBackLastScreen();
    EXPECT_EQ(mainShows, 1) << "the main screen is below: it opens through its own Show";
    EXPECT_FALSE(play->GetGameObject().IsActiveSelf());

    // Without the main screen's Show, it is opened by identifier; also from an empty stack.
    gui->showMainScreen = nullptr;
    gui->GoBackLastScreen();
    gui->GoBackLastScreen();
    // One entry after two calls: going back from the main screen neither stacks it twice nor
    // leaves the stack empty.
    EXPECT_EQ(Stack(), (std::vector<UIPanel*>{main}));
    EXPECT_TRUE(main->GetGameObject().IsActiveSelf());
}

TEST_F(GUIManagerTest, TheQueueRunsOneActionPerCloseWhileNoPopupIsOpen) {
    UIPanel* setting = DemoPanel::Show(UiPanelType::PopupSetting);
    std::vector<std::string> ran;
    // This action opens a popup itself, which has to hold back the rest of the queue until that
    // popup is closed.
    gui->AddPopupQueue([&] {
        ran.push_back("rate");
        DemoPanel::Show(UiPanelType::PopupRate);
    });
    gui->AddPopupQueue([&] { ran.push_back("third"); });
    gui->AddPopupQueue([&] { ran.push_back("fourth"); });
    EXPECT_TRUE(ran.empty()) << "a popup is open";

    setting->Close();
    // Closing the last popup triggers the check by itself; nothing else was called. Only the first
    // action runs, since it has just opened the rate popup.
    EXPECT_EQ(ran, (std::vector<std::string>{"rate"}));
    gui->CheckPopupQueue();
    EXPECT_EQ(ran.size(), 1u) << "the rate popup is open now";

    gui->GetTopPopup()->Close();
    // The third action opens no popup, yet the fourth still waits: a check runs one action and
    // does not go on to drain the queue.
    EXPECT_EQ(ran, (std::vector<std::string>{"rate", "third"})) << "one action per check";

    // Closing a screen while no popup is open checks the queue too.
    UIPanel* screen = DemoPanel::Show(UiPanelType::MainScreen);
    screen->Close();
    EXPECT_EQ(ran, (std::vector<std::string>{"rate", "third", "fourth"}));
    EXPECT_EQ(gui->QueuedPopupCount(), 0);
}

TEST_F(GUIManagerTest, DismissForgetsOnlyListedPanelsAndNeverHides) {
    UIPanel* screen = DemoPanel::Show(UiPanelType::MainScreen);
    UIPanel* popup = DemoPanel::Show(UiPanelType::PopupSetting);
    // Dismiss works on the popup list alone, so passing a screen leaves it both visible and
    // current.
    gui->Dismiss(screen);
    EXPECT_TRUE(screen->GetGameObject().IsActiveSelf());
    EXPECT_EQ(gui->GetCurrentScreen(), screen);
    gui->Dismiss(popup);
    EXPECT_TRUE(popup->GetGameObject().IsActiveSelf()) << "dismissing does not hide";
    // The popup is now forgotten by the list but still on screen, so an active object does not
    // imply a listed popup.
    EXPECT_EQ(gui->GetTopPopup(), nullptr);

    gui->DismissTopPopup();                        // none open: nothing happens
    gui->DismissPanelById(UiPanelType::PopupRate); // never created: nothing happens
    // The popup has already left the list, so this call must find it among the created panels;
    // unlike Dismiss, it also hides it.
    gui->DismissPanelById(UiPanelType::PopupSetting);
    EXPECT_FALSE(popup->GetGameObject().IsActiveSelf());
}

TEST_F(GUIManagerTest, PanelsWithoutATemplateOrALayerAreRefused) {
    // Created before the first request so that the error about the missing template is caught and
    // can be searched.
    gametest::LogCapture log;
    EXPECT_EQ(gui->NewPanel(UiPanelType::PopupLuckyWheel), nullptr);
    EXPECT_TRUE(gametest::LogCapture::Has(log.errors, {"PopupLuckyWheel", "template"}));
    EXPECT_EQ(gui->NewPanel(UiPanelType::SdkPlaceHolder), nullptr);
    EXPECT_EQ(gui->NewPanel(UiPanelType::None), nullptr);
    // A refused request must not leave an entry behind that a later lookup would return.
    EXPECT_EQ(gui->GetPanel(UiPanelType::PopupLuckyWheel), nullptr);
    EXPECT_EQ(gui->GetCurrentScreen(), nullptr);
}

TEST_F(GUIManagerTest, TheLoadingLayerFollowsSceneLoadsAndTheRootCanvasTheMainCamera) {
    eng::GameObject& cameraObject = eng::GameObject::Create("Main Camera");
    cameraObject.SetTag(eng::Camera::mainCameraTag);
    eng::Camera& camera = cameraObject.AddComponent<eng::Camera>();
    // Called once the tagged camera exists, because this is the step that is expected to give the
    // root canvas its camera.
    gui->Init();
    EXPECT_EQ(gui->root->worldCamera.Get(), &camera);

    UILoading* view = gui->loadingUi.Get();
    ASSERT_TRUE(view && view->root);
    EXPECT_FALSE(view->root->IsActiveSelf()) << "hidden until a load starts";
    // A value other than zero first, so that the zero after the load starts proves a reset and not
    // an untouched bar.
    view->SetBarValue(0.7f);
    managers.hub->OnStartLoadScene.Dispatch();
    EXPECT_TRUE(view->root->IsActiveSelf());
    EXPECT_EQ(view->progressBar.value, 0.0f);
    managers.hub->OnFinishLoadScene.Dispatch();
    EXPECT_FALSE(view->root->IsActiveSelf());
}

TEST_F(GUIManagerTest, CreationClearsTheScreenPopupAndNotificationLayersButNotTheLoadingLayer) {
    // A second interface as a scene might hold it, with leftovers on every layer.
    eng::Canvas& rootCanvas = eng::UiBuilder::CreateCanvas("Other");
    eng::Transform& t = rootCanvas.GetTransform();
    eng::Canvas* layers[4];
    const char* names[4] = {"Screens", "Popups", "Notifications", "Loading"};
    for (int i = 0; i < 4; ++i) {
        layers[i] = &eng::UiBuilder::CreateLayerCanvas(names[i], t, i);
        // Two children on each layer, so clearing that stops after the first one, or skips one
        // while removing, is noticed.
        eng::UiBuilder::CreateRect("Leftover", layers[i]->GetTransform());
        eng::UiBuilder::CreateRect("Leftover", layers[i]->GetTransform());
    }
    eng::GameObject& holder = eng::GameObject::Create("Holder");
    // The holder stays inactive until the manager has its four layers, so its start-up work runs
    // on activation and finds all of them set.
    holder.SetActive(false);
    holder.AddComponent<GUIManager>([&](GUIManager& g) {
        g.layerScreen = layers[0];
        g.layerPopup = layers[1];
        g.layerNotify = layers[2];
        g.layerLoading = layers[3];
    });
    holder.SetActive(true);
    Frame();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(layers[i]->GetTransform().ChildCount(), 0) << names[i];
    // The loading layer keeps both children, since its content belongs to the interface and is not
    // a leftover panel.
    EXPECT_EQ(layers[3]->GetTransform().ChildCount(), 2);
}

class TextAnimTest : public InterfaceRig {
protected:
    // Starts the count on the manager and returns the label's texts, one per physics step
    // (the first taken at once), until it stops changing for good.
    std::vector<std::string> Count(std::int64_t from, std::int64_t to) {
        // The label starts empty, so an empty first text means that the routine has not written
        // anything yet.
        eng::Label& label = eng::UiBuilder::CreateLabel("Number", gui->layerScreen->GetTransform(), "", 40);
        gui->StartRoutine(GUIManager::TextAnim(&label, from, to));
        // Read before any frame runs, so it shows what the routine does within the StartRoutine
        // call itself.
        std::vector<std::string> texts{label.text};
        // Forty steps of 0.02 s cover 0.8 s, well past the 0.3 s the count takes.
        for (int step = 0; step < 40; ++step) {
            managers.world.Frame(0.02); // one physics step per frame
            texts.push_back(label.text);
        }
        return texts;
    }
};

TEST_F(TextAnimTest, ASmallDifferenceIsShownAtOnce) {
    // The step is (1030 - 1000) / 30 = 1, too small to be worth counting, so the final text is
    // there before the first frame.
    const std::vector<std::string> texts = Count(1000, 1030); // a step of exactly 1
    EXPECT_EQ(texts.front(), "1,030");
}

TEST_F(TextAnimTest, ALargeDifferenceCountsAtHalfRateThenLandsExactlyOnTheValue) {
    struct Case {
        std::int64_t from, to;
        std::string firstStep, last;
    };
    // Steps of (to - from) / 30 per 0.02 s, truncated: +33 and -133.
    for (const Case& c : {Case{0, 1000, "33", "1,000"}, Case{5000, 1000, "4,867", "1,000"}}) {
        // Fifteen steps of 33 only reach 495, and fifteen of -133 take 5000 down to 3005. The
        // exact 1,000 at the end therefore cannot come from adding steps; the routine has to write
        // the target itself.
        const std::vector<std::string> texts = Count(c.from, c.to);
        EXPECT_EQ(texts[0], "") << "nothing is shown before the first physics step";
        EXPECT_EQ(texts[1], c.firstStep);
        EXPECT_EQ(texts.back(), c.last);
        // It reaches the value after 0.3 s (15 steps, give or take float rounding), not before.
        EXPECT_NE(texts[14], c.last);
        // Two steps later than the nominal 15, which leaves room for rounding in the summed time.
        EXPECT_EQ(texts[17], c.last);
    }
}

TEST_F(TextAnimTest, ProgressAnimFillsTheBarOverOneSecondAndEndsOnTheValue) {
    eng::Image& bar = eng::UiBuilder::CreateImage("Bar", gui->layerScreen->GetTransform(), {0, 0}, {400, 40},
                                                  glm::vec4(1.0f));
    bar.type = eng::Image::Type::Filled;
    bar.fillAmount = 0.2f;
    gui->StartRoutine(GUIManager::ProgressAnim(&bar, 0.2f, 0.8f));
    // Nothing moves at the start: the bar keeps its starting amount until a frame runs.
    EXPECT_EQ(bar.fillAmount, 0.2f);
    for (int step = 0; step < 25; ++step) managers.world.Frame(0.02);
    // 25 steps of 0.02 s make 0.5 s, so the bar stands at 0.2 + (0.8 - 0.2) x 0.5 = 0.5; the
    // tolerance absorbs the rounding of the summed steps.
    EXPECT_NEAR(bar.fillAmount, 0.5f, 1e-4) << "half way after half a second";
    for (int step = 0; step < 30; ++step) managers.world.Frame(0.02);
    // After 55 steps, or 1.1 s, the second is over. The comparison is exact, so the bar must end
    // on the given value and not merely close to it.
    EXPECT_EQ(bar.fillAmount, 0.8f);
}

} // namespace
