// Placement and removal on the real battlefield: zones, cap, clearance, slopes, the eraser.
#include "BattleFixture.h"

#include "app/BattleSimulator.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"

// Puts units on the field and takes them off in two ways: by calling the controller's SpawnUnit,
// which answers whether the unit was accepted, and by injected pointer input, which the
// controller's current state turns into placing or erasing. The injected button stays down until
// it is released, so several HoldAt calls in a row form one drag and each drag ends with Release.
// Two further tests cover the simulator's zone sizes and presses outside the camera's view.
class PlacementTest : public BattleFixture {
protected:
    // Holds the pointer on the screen point of a world position for one frame.
    void HoldAt(const glm::vec3& world) {
        // Projected with the main camera so that the press, cast back into the scene, meets the
        // same ground point.
        const glm::vec3 screen = eng::Camera::Main()->WorldToScreenPoint(world);
        eng::Input::InjectMouseMove({screen.x, screen.y});
        eng::Input::InjectMouseButton(eng::Input::kPrimaryButton, true);
        // The parameter hides the fixture's member of the same name, hence the explicit this.
        this->world.Frame(1.0 / 60);
    }
    void Release() {
        eng::Input::InjectMouseButton(eng::Input::kPrimaryButton, false);
        this->world.Frame(1.0 / 60);
    }
    size_t Count() const {
        return field.controller->BlueUnits().size() + field.controller->RedUnits().size();
    }
};

TEST_F(PlacementTest, ZonesDecideTheSideAndOutsideIsRefused) {
    Place(melee, Battlefield::kBlueZoneCenter);
    Place(melee, Battlefield::kRedZoneCenter);
    EXPECT_EQ(field.controller->BlueUnits().size(), 1u);
    EXPECT_EQ(field.controller->RedUnits().size(), 1u);
    EXPECT_FALSE(field.controller->SpawnUnit(melee, {0, 0, 0})) << "between the zones";
    // Overlapping zones: a point inside both is blue.
    field.redZone->GetTransform().SetPosition(Battlefield::kBlueZoneCenter);
    // Four units from the blue unit already there, so the clearance cannot refuse it and only the
    // choice of side is tested.
    EXPECT_TRUE(field.controller->SpawnUnit(melee, Battlefield::kBlueZoneCenter + glm::vec3(4, 0, 0)));
    EXPECT_EQ(field.controller->BlueUnits().size(), 2u);
}

TEST_F(PlacementTest, ClearanceAndTheCapWithDeadUnitsCounting) {
    const glm::vec3 p = Battlefield::kBlueZoneCenter;
    Place(melee, p);
    EXPECT_FALSE(field.controller->SpawnUnit(melee, p + glm::vec3(0.5f, 0, 0))) << "inside the clearance";
    EXPECT_TRUE(field.controller->SpawnUnit(melee, p + glm::vec3(1.5f, 0, 0)));
    // Two units are standing, so the next one fills the cap exactly.
    field.controller->maxUnitAllow = 3;
    Unit& third = Place(melee, p + glm::vec3(3, 0, 0));
    bool dead = false;
    third.GetHit(1000, 0, dead);
    ASSERT_TRUE(dead);
    // Well clear of the others, so only the cap can be the reason for the refusal.
    EXPECT_FALSE(field.controller->SpawnUnit(melee, p + glm::vec3(-4, 0, 0))) << "a dead unit still counts";
}

TEST_F(PlacementTest, SlopesOfFortyFourAndFortySixDegrees) {
    EXPECT_LT(UCSpawnUnitState::SlopeAngle({0, 1, 0}), 1e-3f);
    const auto tilted = [](float deg) {
        // A unit normal leaning by the given angle from straight up: 44 degrees gives about
        // (0.695, 0.719, 0).
        return glm::vec3(std::sin(glm::radians(deg)), std::cos(glm::radians(deg)), 0);
    };
    EXPECT_LT(UCSpawnUnitState::SlopeAngle(tilted(44)), 45.0f);
    EXPECT_GE(UCSpawnUnitState::SlopeAngle(tilted(46)), 45.0f);
    EXPECT_NEAR(UCSpawnUnitState::SlopeAngle(tilted(44)), 44.0f, 1e-3);
    // A zero normal has no direction; it must read as flat instead of producing a NaN.
    EXPECT_FLOAT_EQ(UCSpawnUnitState::SlopeAngle({0, 0, 0}), 0.0f);
}

TEST_F(PlacementTest, HeldDragLaysATrailSpacedByTheClearanceAndHoldingStillPlacesOne) {
    // The controller takes ownership of the state and keeps it until the next change.
    field.controller->ChangeState(std::make_unique<UCSpawnUnitState>(field.controller, melee));
    // After the first frame the new unit's own clearance refuses the other nine.
    for (int i = 0; i < 10; ++i) HoldAt(Battlefield::kBlueZoneCenter);
    Release();
    EXPECT_EQ(Count(), 1u);
    // 41 points from x -6 to +6 in steps of 0.3, much closer together than the clearance, so most
    // of them must be refused.
    for (int i = 0; i <= 40; ++i) HoldAt(Battlefield::kRedZoneCenter + glm::vec3(-6 + 0.3f * i, 0, 0));
    Release();
    const auto& red = field.controller->RedUnits();
    EXPECT_GE(red.size(), 5u);
    // The drag runs one way, so checking each unit against the one placed before it covers the
    // whole trail.
    for (size_t i = 1; i < red.size(); ++i)
        EXPECT_GE(
            glm::distance(red[i]->GetTransform().GetPosition(), red[i - 1]->GetTransform().GetPosition()),
            UnitTemplates::kSize);
}

TEST_F(PlacementTest, EraserRemovesWithinTwoUnitsWithoutEndingTheBattle) {
    const glm::vec3 c = Battlefield::kBlueZoneCenter;
    Place(melee, c);
    Place(melee, c + glm::vec3(1.5f, 0, 0));
    Place(melee, c + glm::vec3(5, 0, 0)); // outside the eraser
    Place(melee, Battlefield::kRedZoneCenter);
    Frames(2);
    field.controller->ChangeState(std::make_unique<UCRemoveUnitState>(field.controller));
    // The units stand 0, 1.5 and 5 from this point, so a radius of two takes the first two and
    // leaves the third.
    HoldAt(c);
    Release();
    EXPECT_EQ(field.controller->BlueUnits().size(), 1u);
    EXPECT_EQ(eng::Time::TimeScale(), 1.0f) << "removals are not deaths";
    field.controller->RemoveAllUnit();
    Frames(1);
    EXPECT_EQ(Count(), 0u);
}

// The simulator's zones grow with the armies, but only over the flat play area (deeper
// first, then wider); where even that is too small they say how many they hold.
TEST_F(PlacementTest, SimulatorZonesGrowOnlyOverTheFlatArea) {
    const float flatEdge = Battlefield::kFlatHalfSize - UnitTemplates::kSize;
    const float spacing = 2 * UnitTemplates::kSize + 0.1f;
    int largest = 0;
    // The sizes must stay in rising order, because each room is compared with the largest seen so
    // far.
    for (int units : {1, 100, 200, 350, 495, 800, 1000}) {
        // Resizes and moves both zones in the field and returns how many units they hold, which
        // may be fewer than asked for.
        const int room = FitSimZones(field, units);
        for (const eng::BoxCollider* zone : {field.blueZone, field.redZone}) {
            const glm::vec3 c = zone->GetTransform().GetPosition();
            EXPECT_LE(std::abs(c.x) + zone->size.x / 2, flatEdge) << units << " units";
            EXPECT_LE(std::abs(c.z) + zone->size.z / 2, flatEdge) << units << " units";
            EXPECT_EQ(zone->size.y, Battlefield::kZoneSize.y);
        }
        // Blue lies on the lower z side: its far edge has to stay below red's near edge, or points
        // in the overlap would all count as blue.
        EXPECT_LT(field.blueZone->GetTransform().GetPosition().z + field.blueZone->size.z / 2,
                  field.redZone->GetTransform().GetPosition().z - field.redZone->size.z / 2)
            << "the zones keep apart";
        if (units == 1) {
            EXPECT_EQ(field.blueZone->size, Battlefield::kZoneSize) << "small armies: the standard zone";
        }
        EXPECT_GE(room, largest) << units << " units: more units never get less room";
        largest = std::max(largest, room);
        if (room < units) {
            // Short only when the zone fills the flat area's width and its half's depth.
            EXPECT_GT(field.blueZone->size.x, 2 * flatEdge - 2 * spacing) << units << " units";
            // Blue's centre has a negative z, so half the depth minus z is how far its outer edge
            // lies from the middle: depth 20 at z -15 gives 25.
            EXPECT_GT(field.blueZone->size.z / 2 - field.blueZone->GetTransform().GetPosition().z,
                      flatEdge - 2 * spacing)
                << units << " units";
        }
    }
    // The room is counted for one side, so 500 each makes the 1000.
    EXPECT_GE(largest, 500) << "the flat area holds a 1000-unit battle";
}

TEST_F(PlacementTest, APressOutsideTheViewIsNoBattlefieldTouch) {
    eng::Camera* camera = eng::Camera::Main();
    const glm::vec3 centre = camera->WorldToScreenPoint(Battlefield::kBlueZoneCenter);
    const glm::ivec4 rect = camera->PixelRect();
    glm::vec3 point, normal;
    // Held down through all the cases, so only the pointer's position differs between them.
    eng::Input::InjectMouseButton(eng::Input::kPrimaryButton, true);
    struct Case {
        glm::vec2 at;
        bool touches;
    };
    // One point inside the view, then 30 pixels left of it, 5 past its right edge and 1 before its
    // lowest y. The first case shows that a press does register, so the refusals mean something.
    for (const Case& c :
         {Case{{centre.x, centre.y}, true}, Case{{rect.x - 30.0f, centre.y}, false},
          Case{{rect.x + rect.z + 5.0f, centre.y}, false}, Case{{centre.x, rect.y - 1.0f}, false}}) {
        eng::Input::InjectMouseMove(c.at);
        world.Frame(1.0 / 60);
        EXPECT_EQ(TouchedGroundPoint(camera, field.controller->GroundLayer(), point, normal), c.touches)
            << c.at.x << ", " << c.at.y;
    }
    // Input state is global, so a button left down would carry over into whatever runs next.
    Release();
}
