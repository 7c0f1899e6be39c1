// The kept armies on the arrange-team screen, tapped through the real interface ray caster
// on the real gameplay scene: save the field under a typed name, load it back onto a cleared
// field, rename it, delete it with a confirming second tap; a ready-made army with a locked
// type loads the rest and says what was skipped; the back action ends the typing first.
#include "screens/ScreenRig.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/AssetPath.h"
#include "screens/ArmyPresetsPanel.h"
#include "ui/TextField.h"
#include "ui/ZelButton.h"

namespace fs = std::filesystem;

namespace screentest {
namespace {

class ArmyPresetsPanelTest : public ScreenRig {
protected:
    ArmyPresetsPanelTest() {
        folder = fs::temp_directory_path() / ("bs-armies-ui-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "ready");
        Panel().store = ArmyPresetStore(folder / "mine", folder / "ready");
    }
    ~ArmyPresetsPanelTest() override { fs::remove_all(folder); }

    ArrangeTeamScreen& Screen() { return *ArrangeTeamScreen::Instance(); }
    ArmyPresetsPanel& Panel() {
        return *Screen()
                    .GetTransform()
                    .Find("Armies Panel")
                    ->GetGameObject()
                    .GetComponent<ArmyPresetsPanel>();
    }
    ZelButton& Control(eng::Transform& under, const char* path) {
        eng::Transform* t = under.Find(path);
        EXPECT_NE(t, nullptr) << path;
        return *t->GetGameObject().GetComponent<ZelButton>();
    }
    ZelButton& RowButton(size_t row, const char* name) {
        return Control(*Panel().rowContainer->GetChild(static_cast<int>(row)), name);
    }
    void Place(int type, glm::vec3 p) {
        p.y = Battlefield::GroundHeight(p.x, p.z);
        ASSERT_TRUE(Controller().SpawnUnit(Type(type), p));
    }
    void Typed(const std::string& text) {
        eng::Input::InjectText(text);
        Frame();
    }
    void Key(eng::Key key) {
        eng::Input::InjectKeyDown(key);
        Frame();
    }
    fs::path folder;
};

TEST_F(ArmyPresetsPanelTest, SaveClearLoadRenameAndDeleteThroughTheControls) {
    Place(0, Battlefield::kBlueZoneCenter + glm::vec3(-2, 0, 0));
    Place(1, Battlefield::kBlueZoneCenter + glm::vec3(2, 0, 0));
    Place(0, Battlefield::kRedZoneCenter);
    const auto before = ArmyPreset::Capture(Controller(), "x").placements;

    Tap(Control(Screen().GetTransform(), "Armies"));
    Frame(10);
    ASSERT_TRUE(Panel().IsOpen());
    EXPECT_EQ(Panel().nameField->Text(), "ARMY 1") << "a fresh name is offered";
    Tap(*Panel().nameField);
    EXPECT_TRUE(Panel().nameField->Focused());
    for (int i = 0; i < 6; ++i) Key(eng::Key::Backspace);
    Typed("Wall <b>");
    EXPECT_EQ(Panel().nameField->Text(), "Wall <b>");
    Tap(*Panel().saveButton);
    ASSERT_EQ(Panel().Armies().size(), 1u);
    EXPECT_EQ(Panel().Armies()[0].name, "Wall <b>");
    EXPECT_EQ(Panel().Status(), "SAVED Wall <b>");

    // Cleared and loaded: the same fighters at the same points, in the same order.
    Controller().RemoveAllUnit();
    Frame();
    Tap(RowButton(0, "Load"));
    Frame(2);
    const auto after = ArmyPreset::Capture(Controller(), "x").placements;
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].type, before[i].type);
        EXPECT_EQ(after[i].side, before[i].side);
        EXPECT_EQ(after[i].position, before[i].position);
    }

    Tap(RowButton(0, "Rename"));
    EXPECT_TRUE(Panel().nameField->Focused());
    Typed("!");
    Key(eng::Key::Enter);
    Tap(*Panel().saveButton);
    ASSERT_EQ(Panel().Armies().size(), 1u);
    EXPECT_EQ(Panel().Armies()[0].name, "Wall <b>!");
    EXPECT_EQ(ArmyPresetStore(folder / "mine", folder / "ready").List()[0].name, "Wall <b>!") << "stored";

    Tap(RowButton(0, "Delete"));
    EXPECT_EQ(Panel().Armies().size(), 1u) << "the first tap only arms the delete";
    Tap(RowButton(0, "Delete"));
    EXPECT_TRUE(Panel().Armies().empty());
    EXPECT_TRUE(ArmyPresetStore(folder / "mine", folder / "ready").List().empty());
    Tap(Control(*Panel().GetTransform().Find("Window"), "Close"));
    EXPECT_FALSE(Panel().IsOpen());
}

TEST_F(ArmyPresetsPanelTest, AReadyMadeArmyWithALockedTypeLoadsTheRestAndSaysWhat) {
    const UnitConfig* locked = nullptr;
    for (const UnitConfig& t : config->gameCfg.unitConfigGroup.unitConfigs)
        if (!ArrangeTeamScreen::Unlocks().IsUnlocked(t)) locked = &t;
    ASSERT_NE(locked, nullptr) << "the game ships types to unlock";
    ArmyPreset army;
    army.name = "MIXED";
    army.placements = {{Type(0).id, UnitSide::Blue, Battlefield::kBlueZoneCenter},
                       {locked->id, UnitSide::Red, Battlefield::kRedZoneCenter},
                       {"vanished", UnitSide::Red, Battlefield::kRedZoneCenter + glm::vec3(3, 0, 0)}};
    std::ofstream(folder / "ready" / "mixed.json") << army.ToJson();
    Panel().Open();
    Frame(5);
    ASSERT_EQ(Panel().Armies().size(), 1u);
    EXPECT_FALSE(RowButton(0, "Rename").GetGameObject().IsActiveSelf()) << "ready-made: load only";
    Tap(RowButton(0, "Load"));
    Frame(2);
    EXPECT_EQ(Controller().PlacementOrder().size(), 1u);
    const std::string status = Panel().Status();
    EXPECT_NE(status.find("LOADED MIXED (1)"), std::string::npos) << status;
    EXPECT_NE(status.find("locked"), std::string::npos) << status;
    EXPECT_NE(status.find("VANISHED: no longer in the game"), std::string::npos) << status;
}

// LOAD lays its army down a frame later. Two rows' LOADs tapped in one frame by two fingers:
// the later LOAD clears the field again, so only its army may stand, never both heaped up.
TEST_F(ArmyPresetsPanelTest, TwoLoadsInOneFrameLeaveOnlyTheLaterArmy) {
    const glm::vec3 aside(4, 0, 0);
    Place(0, Battlefield::kBlueZoneCenter);
    Place(0, Battlefield::kRedZoneCenter);
    Tap(Control(Screen().GetTransform(), "Armies"));
    Frame(10);
    Tap(*Panel().saveButton);
    Controller().RemoveAllUnit();
    Frame();
    Place(1, Battlefield::kBlueZoneCenter + aside);
    Place(1, Battlefield::kRedZoneCenter + aside);
    Tap(*Panel().saveButton);
    ASSERT_EQ(Panel().Armies().size(), 2u);
    Controller().RemoveAllUnit();
    Frame();

    std::vector<size_t> loads;
    for (size_t row = 0; row < 2; ++row)
        RowButton(row, "Load").onClick.AddListener([&loads, row] { loads.push_back(row); });
    const glm::vec2 first = CentreOf(RowButton(0, "Load")), second = CentreOf(RowButton(1, "Load"));
    eng::Input::InjectTouchDown(1, first);
    eng::Input::InjectTouchDown(2, second);
    Frame();
    eng::Input::InjectTouchUp(1, first);
    eng::Input::InjectTouchUp(2, second);
    Frame(4);
    ASSERT_EQ(loads.size(), 2u) << "both LOADs take their tap in one frame";
    const auto stands = ArmyPreset::Capture(Controller(), "x").placements;
    const auto& wanted = Panel().Armies()[loads.back()].placements;
    ASSERT_EQ(stands.size(), wanted.size()) << "the armies were heaped up";
    for (size_t i = 0; i < wanted.size(); ++i) {
        EXPECT_EQ(stands[i].type, wanted[i].type);
        EXPECT_EQ(stands[i].position, wanted[i].position);
    }

    // And a clear of the field before the pending army stands leaves it empty.
    Controller().RemoveAllUnit();
    Frame();
    const glm::vec2 load = CentreOf(RowButton(0, "Load"));
    eng::Input::InjectTouchDown(1, load);
    Frame();
    eng::Input::InjectTouchUp(1, load);
    Frame();
    ASSERT_EQ(loads.size(), 3u);
    Controller().RemoveAllUnit();
    Frame(3);
    EXPECT_EQ(Controller().UnitCount(), 0) << "the army came after the clear";
}

// The back action (Escape, a phone's back button) while the name is typed: the first ends the
// typing and keeps the panel and the name, the second closes the panel, the third leaves the
// screen.
TEST_F(ArmyPresetsPanelTest, BackEndsTheTypingFirstThenClosesThePanelThenLeavesTheScreen) {
    Tap(Control(Screen().GetTransform(), "Armies"));
    Frame(10);
    ASSERT_TRUE(Panel().IsOpen());
    Tap(*Panel().nameField);
    ASSERT_TRUE(Panel().nameField->Focused());
    Typed("!");
    const std::string typed = Panel().nameField->Text();
    const UIPanel* arrange = &Screen();
    auto back = [&] {
        eng::Input::InjectBack();
        Frame();
    };

    back();
    EXPECT_FALSE(Panel().nameField->Focused()) << "the keyboard goes";
    EXPECT_FALSE(eng::Input::TextInputWanted());
    EXPECT_TRUE(Panel().IsOpen()) << "the panel stays while the typing ends";
    EXPECT_EQ(Panel().nameField->Text(), typed);
    EXPECT_EQ(gui->GetCurrentScreen(), arrange);

    back();
    EXPECT_FALSE(Panel().IsOpen());
    ASSERT_EQ(gui->GetCurrentScreen(), arrange) << "the screen stays while the panel closes";

    back();
    Frame(30);
    EXPECT_NE(gui->GetCurrentScreen(), arrange) << "then back leaves the screen";
}

} // namespace
} // namespace screentest
