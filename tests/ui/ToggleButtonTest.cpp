// Toggle buttons and unit-type buttons under injected touches.
#include "ui/ToggleButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InterfaceRig.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/GameTestSupport.h"
#include "game/UnitConfig.h"
#include "ui/SpawnUnitButton.h"
#include "ui/SpriteLibrary.h"

namespace {

using uitest::InterfaceRig;

// A toggle sits in the centre of MainScreen, and its two callbacks write "on" or "off" into calls.
// Tests send touches through the real input path, then compare the logical state, the picture and
// the recorded calls. The unit-type button is tested in the same way, with its name and icon taken
// from a unit configuration.
class ToggleButtonTest : public InterfaceRig {
protected:
    ToggleButtonTest() {
        screen = DemoPanel::Show(UiPanelType::MainScreen);
        toggle = &PanelTemplates::CreateToggle("Melee", screen->GetTransform(), "MELEE", {0, 0}, {300, 150});
        toggle->Init([this] { calls.push_back("on"); }, [this] { calls.push_back("off"); });
        Frame();
    }
    // The selected picture carries an outline, the other none.
    bool ShowsSelected() const { return toggle->bg->sprite.outlineWidth > 0; }

    UIPanel* screen = nullptr;
    ToggleButton* toggle = nullptr;
    std::vector<std::string> calls;
};

TEST_F(ToggleButtonTest, TapsFlipTheStateAndRunTheCallbackOfEachDirection) {
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(ShowsSelected());
    Tap(At({0, 0}));
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(ShowsSelected());
    // The button is 300 x 150 around the centre, so it reaches 150 sideways and 75 up and down.
    // (100, 40) is inside and (400, 0) is not.
    Tap(At({100, 40}));
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(ShowsSelected());
    Tap(At({400, 0})); // beside it
    EXPECT_EQ(calls, (std::vector<std::string>{"on", "off"}));
}

TEST_F(ToggleButtonTest, SetStatusChangesThePictureSilently) {
    Tap(At({0, 0}));
    calls.clear();
    toggle->SetStatus(false);
    EXPECT_FALSE(ShowsSelected());
    toggle->SetStatus(true);
    EXPECT_TRUE(ShowsSelected());
    EXPECT_TRUE(calls.empty());

    // Empty callbacks are skipped.
    toggle->Init(nullptr, nullptr);
    Tap(At({0, 0}));
    // SetStatus(true) left the toggle on and Init did not reset it, so this tap turns it off, with
    // no callback to run.
    EXPECT_FALSE(toggle->IsOn());
}

TEST_F(ToggleButtonTest, AUnitTypeButtonShowsItsTypeAndToggles) {
    eng::Sprite portrait = eng::Sprite::CircleShape();
    // The outline width of 5 marks this sprite, so the check below can tell that the registered
    // picture was used.
    portrait.outlineWidth = 5;
    // Icons are looked up by name during Init, so the sprite has to be registered before that.
    SpriteLibrary::Register("test_icon_melee", portrait);
    UnitConfig melee;
    melee.id = "melee";
    melee.unitName = "Puncher";
    melee.icon = "test_icon_melee";
    SpawnUnitButton& button =
        PanelTemplates::CreateSpawnUnitButton("Unit", screen->GetTransform(), {0, -400}, {220, 260});
    int on = 0;
    button.Init(
        melee, [&] { ++on; }, nullptr);
    EXPECT_EQ(button.unitName->text, "Puncher");
    EXPECT_EQ(button.icon->sprite.shape, eng::ImageShape::Circle);
    EXPECT_EQ(button.icon->sprite.outlineWidth, 5.0f);
    Frame();
    Tap(At({0, -400}));
    EXPECT_TRUE(button.IsOn());
    EXPECT_EQ(on, 1);

    // Must exist before the second Init to catch its warning, which has to name both the icon and
    // the unit's id.
    gametest::LogCapture log;
    melee.icon = "no_such_icon";
    button.Init(melee, nullptr, nullptr);
    EXPECT_EQ(button.icon->sprite.shape, eng::ImageShape::Circle) << "an unknown icon keeps the picture";
    EXPECT_TRUE(gametest::LogCapture::Has(log.warnings, {"no_such_icon", "melee"}));
}

} // namespace
