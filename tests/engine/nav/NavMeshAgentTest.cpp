// Agents walking the World's navmesh: arriving around obstacles, stopping distances,
// unreachable goals, time scale 0, agents moved by someone else (updatePosition off),
// teleports, rebuilt navmeshes and worlds without one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavTestLevel.h"

using namespace eng;

namespace {

// Length of one simulated frame in seconds, so 60 calls of World::Frame make one second at time
// scale 1.
constexpr double kFrame = 1.0 / 60;

// Collects the error lines logged while it lives.
class ErrorLog {
public:
    // The sink replaces the previous one and does not forward to it, so messages below error level
    // are dropped meanwhile. It captures this, so the object must stay where it is until the
    // destructor puts the old sink back.
    ErrorLog() {
        _previous = Log::SetSink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) lines.emplace_back(text);
        });
    }
    ~ErrorLog() { Log::SetSink(_previous); }
    std::vector<std::string> lines;

private:
    Log::Sink _previous;
};

// Gives each test its own world holding a freshly baked test level. The world member is
// constructed before SetUp runs, so NavMesh::Current() there is already this world's navmesh. A
// failed bake is a fatal failure in SetUp, which makes gtest skip the test body.
class NavMeshAgentTest : public ::testing::Test {
protected:
    void SetUp() override {
        const navtest::TriangleSoup level = navtest::MakeLevel();
        const NavMeshBuildResult built = NavMesh::Current().Build(level.vertices, level.triangles);
        ASSERT_TRUE(built.Ok()) << built.error;
    }

    // The transform is positioned before the component is added, because tests call SetDestination
    // right afterwards without a frame in between.
    NavMeshAgent& MakeAgent(const glm::vec3& position, float stoppingDistance = 0.0f) {
        GameObject& go = GameObject::Create("Walker");
        go.GetTransform().SetPosition(position);
        return go.AddComponent<NavMeshAgent>([&](NavMeshAgent& a) { a.stoppingDistance = stoppingDistance; });
    }

    // Runs frames until the agent has arrived (or `seconds` of game time pass); returns
    // the seconds it took, or a negative number when it did not arrive.
    float RunUntilArrived(NavMeshAgent& agent, float seconds, std::vector<glm::vec3>* track = nullptr) {
        // Counting starts at 1, so an arrival reports a time above zero and callers can test for >
        // 0. A limit of 20 seconds is about 1200 frames.
        for (int frame = 1; frame <= seconds / kFrame; ++frame) {
            world.Frame(kFrame);
            if (track) track->push_back(agent.GetTransform().GetPosition());
            // Being close enough is not sufficient: the agent must also have come to rest, or
            // positions read afterwards would still be changing. With a stopping distance of 0 the
            // remaining distance has to reach exactly 0.
            if (!agent.PathPending() && agent.RemainingDistance() <= agent.stoppingDistance &&
                glm::length(agent.Velocity()) < 1e-3f)
                return static_cast<float>(frame * kFrame);
        }
        return -1;
    }

    World world;
};

} // namespace

TEST_F(NavMeshAgentTest, WalksAroundTheBlockAndArrives) {
    NavMeshAgent& agent = MakeAgent({-10, 0, 0}, 0.5f);
    const glm::vec3 goal(10, 0, 0);
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_FALSE(agent.PathPending()) << "paths are planned inside SetDestination";
    EXPECT_TRUE(agent.HasPath());
    EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::Complete);
    NavMeshPath path;
    // An independent query between the same two points serves as the yardstick for the distance
    // and the travel time below.
    ASSERT_TRUE(NavMesh::Current().CalculatePath({-10, 0, 0}, goal, path));
    EXPECT_NEAR(agent.RemainingDistance(), path.Length(), 0.05f) << "valid as soon as SetDestination returns";

    std::vector<glm::vec3> track;
    const float took = RunUntilArrived(agent, 20, &track);
    ASSERT_GT(took, 0) << "still " << agent.RemainingDistance() << " m to go";
    // Top speed over the whole path, plus speeding up and braking.
    EXPECT_GT(took, path.Length() / agent.speed);
    // The path is about 21.5 m long, so the two spare seconds cover acceleration and braking but
    // no detour or stall.
    EXPECT_LT(took, path.Length() / agent.speed + 2.0f);
    for (const glm::vec3& p : track) ASSERT_FALSE(navtest::InsideBlock(p)) << p.x << ", " << p.z;

    const glm::vec3 at = agent.GetTransform().GetPosition();
    EXPECT_LE(agent.RemainingDistance(), agent.stoppingDistance);
    // Measured on the ground plane, since the navmesh surface may lie slightly above the floor;
    // the height gets its own looser check.
    EXPECT_NEAR(glm::distance(glm::vec2(at.x, at.z), glm::vec2(goal.x, goal.z)), agent.stoppingDistance,
                0.1f);
    EXPECT_NEAR(at.y, 0, 0.15f);
    EXPECT_TRUE(agent.HasPath());
    // It faces the way it walked the last leg, from the block's corner to the goal.
    const glm::vec3 lastLeg = glm::normalize(goal - path.corners[path.corners.size() - 2]);
    // The second to last corner is where the final leg starts. A dot product above 0.95 allows
    // about 18 degrees of deviation.
    EXPECT_GT(glm::dot(agent.GetTransform().Forward(), lastLeg), 0.95f);
}

// The route along z = -10 passes clear of the block, whose footprint ends at z = -3, so it is a
// straight 10 m and the distance left is simply 5 - x.
TEST_F(NavMeshAgentTest, StopsAtTheStoppingDistance) {
    for (float stop : {0.0f, 0.5f, 2.0f}) {
        NavMeshAgent& agent = MakeAgent({-5, 0, -10}, stop);
        ASSERT_TRUE(agent.SetDestination({5, 0, -10}));
        ASSERT_GT(RunUntilArrived(agent, 10), 0) << "stopping distance " << stop;
        const float left = 5 - agent.GetTransform().GetPosition().x;
        EXPECT_NEAR(left, stop, 0.1f) << "stopping distance " << stop;
        EXPECT_NEAR(agent.RemainingDistance(), left, 0.01f) << "stopping distance " << stop;
        // This walker goes, and a frame passes, before the next one is made at the same starting
        // point.
        Destroy(agent.GetGameObject());
        world.Frame(kFrame);
    }
}

TEST_F(NavMeshAgentTest, UnreachableDestinations) {
    // The block's top is an island: the agent walks to the floor nearest the goal and stops.
    NavMeshAgent& agent = MakeAgent({0, 0, -10});
    // A goal that cannot be reached but lies on the navmesh is still accepted; only the path
    // status tells that the route ends short of it.
    ASSERT_TRUE(agent.SetDestination({0, navtest::kBlockHeight, -2.5f}));
    EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::Partial);
    std::vector<glm::vec3> track;
    // Arriving with a stopping distance of 0 shows that the remaining distance runs to the end of
    // the partial path, not to the goal on the block.
    ASSERT_GT(RunUntilArrived(agent, 10, &track), 0);
    for (const glm::vec3& p : track) ASSERT_FALSE(navtest::InsideBlock(p));
    const glm::vec3 at = agent.GetTransform().GetPosition();
    // The block's side is at z = -3 and the navmesh keeps half a metre off it, so the agent ends
    // near z = -3.5.
    EXPECT_NEAR(at.z, -navtest::kBlockHalfZ - 0.5f, 0.2f) << "against the block's near side";
    EXPECT_NEAR(at.y, 0, 0.15f);

    // Nowhere near the navmesh: refused, and the current path stays.
    const glm::vec3 destination = agent.Destination();
    EXPECT_FALSE(agent.SetDestination({0, 0, 80}));
    EXPECT_TRUE(agent.HasPath());
    EXPECT_EQ(agent.Destination(), destination);

    NavMeshAgent& idle = MakeAgent({-10, 0, -10});
    // There is walkable surface below this point, but almost 50 m down, which is too far to snap
    // to.
    EXPECT_FALSE(idle.SetDestination({0, 50, 0}));
    EXPECT_FALSE(idle.HasPath());
    // Infinity rather than 0, so that an agent without a path does not pass for one that has
    // arrived.
    EXPECT_EQ(idle.RemainingDistance(), std::numeric_limits<float>::infinity());
    for (int i = 0; i < 30; ++i) world.Frame(kFrame);
    EXPECT_NEAR(glm::distance(idle.GetTransform().GetPosition(), glm::vec3(-10, 0, -10)), 0, 0.15f);
}

TEST_F(NavMeshAgentTest, NothingMovesAtTimeScaleZero) {
    NavMeshAgent& agent = MakeAgent({-5, 0, -10});
    ASSERT_TRUE(agent.SetDestination({5, 0, -10}));
    // Gets the agent moving first, so that the pause has a motion to freeze.
    for (int i = 0; i < 10; ++i) world.Frame(kFrame);
    const glm::vec3 before = agent.GetTransform().GetPosition();
    const float remaining = agent.RemainingDistance();
    Time::SetTimeScale(0);
    for (int i = 0; i < 60; ++i) world.Frame(kFrame);
    // Exact equality on purpose: a frame of zero length must not even nudge the position.
    EXPECT_EQ(agent.GetTransform().GetPosition(), before);
    EXPECT_FLOAT_EQ(agent.RemainingDistance(), remaining);
    Time::SetTimeScale(1);
    // A single frame is enough to gain ground, so the path outlived the pause and needs no new
    // SetDestination.
    world.Frame(kFrame);
    EXPECT_GT(agent.GetTransform().GetPosition().x, before.x);
}

// The agent only simulates here and offers a velocity; the test plays the body that moves the
// transform. This is the arrangement for characters whose movement is owned by other code.
TEST_F(NavMeshAgentTest, WithUpdatePositionOffSomeoneElseMovesTheTransform) {
    GameObject& go = GameObject::Create("Body");
    go.GetTransform().SetPosition({-10, 0, 0});
    NavMeshAgent& agent = go.AddComponent<NavMeshAgent>([](NavMeshAgent& a) {
        a.updatePosition = false;
        a.updateRotation = false;
        a.stoppingDistance = 0.5f;
    });
    ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
    world.Frame(kFrame);
    EXPECT_EQ(go.GetTransform().GetPosition(), glm::vec3(-10, 0, 0))
        << "the agent leaves the transform alone";
    const glm::vec3 desired = agent.DesiredVelocity();
    const glm::vec3 toSteer = agent.SteeringTarget() - go.GetTransform().GetPosition();
    // Height is left out of the direction to the steering target, as only the heading on the
    // ground is compared. A dot product above 0.999 means within about 2.6 degrees.
    EXPECT_GT(glm::dot(glm::normalize(desired), glm::normalize(glm::vec3(toSteer.x, 0, toSteer.z))), 0.999f);
    EXPECT_LE(glm::length(desired), agent.speed + 1e-4f);
    EXPECT_GT(agent.NextPosition().x, -10) << "the simulated position runs one update ahead";

    // A body that follows the desired velocity gets there; the agent follows the body.
    std::vector<glm::vec3> track;
    bool arrived = false;
    for (int frame = 0; frame < 20 / kFrame && !arrived; ++frame) {
        Transform& t = go.GetTransform();
        // The body moves first, using the velocity from the last update, and the frame after it
        // lets the agent pick up the new position and plan the next velocity.
        t.SetPosition(t.GetPosition() + agent.DesiredVelocity() * static_cast<float>(kFrame));
        world.Frame(kFrame);
        track.push_back(t.GetPosition());
        // The simulation may lead the body by one frame of travel at top speed; the extra 0.15 m
        // covers the navmesh's height above the floor.
        EXPECT_NEAR(glm::distance(agent.NextPosition(), t.GetPosition()), 0, agent.speed * kFrame + 0.15f);
        arrived = agent.RemainingDistance() <= agent.stoppingDistance;
    }
    ASSERT_TRUE(arrived);
    for (const glm::vec3& p : track) ASSERT_FALSE(navtest::InsideBlock(p));
    EXPECT_NEAR(glm::distance(go.GetTransform().GetPosition(), glm::vec3(10, 0, 0)), 0.5f, 0.15f);
    // Exactly zero once arrived, so a body that goes on following it stays put.
    EXPECT_EQ(agent.DesiredVelocity(), glm::vec3(0.0f));
}

TEST_F(NavMeshAgentTest, WarpAndTeleportedTransforms) {
    NavMeshAgent& agent = MakeAgent({-10, 0, -10});
    ASSERT_TRUE(agent.SetDestination({10, 0, -10}));
    // Half a second of walking gives the agent a path and a speed for Warp to clear.
    for (int i = 0; i < 30; ++i) world.Frame(kFrame);

    // Warp snaps onto the navmesh, drops the path and moves the transform.
    ASSERT_TRUE(agent.Warp({-15, 0.5f, -15}));
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));
    // The point hangs over open floor, so snapping changes its height and leaves x and z alone.
    EXPECT_NEAR(agent.GetTransform().GetPosition().x, -15, 1e-3);
    EXPECT_NEAR(agent.GetTransform().GetPosition().z, -15, 1e-3);
    EXPECT_NEAR(agent.GetTransform().GetPosition().y, 0, 0.15f);
    EXPECT_FALSE(agent.Warp({0, 0, 80}));

    // Moving the transform to where no walk leads in a straight line (behind the block)
    // keeps the destination: the agent re-places itself there and re-plans.
    const glm::vec3 goal(10, 0, -10);
    // Warp dropped the old path, so the destination has to be given again before the teleport is
    // tried.
    ASSERT_TRUE(agent.SetDestination(goal));
    const glm::vec3 behind(0, 0, 5);
    agent.GetTransform().SetPosition(behind);
    world.Frame(kFrame);
    // The agent stays where the transform was put, give or take one frame of walking and the snap
    // in height; it is not pulled back to its old place.
    EXPECT_LT(glm::distance(agent.GetTransform().GetPosition(), behind), agent.speed * kFrame + 0.15f);
    EXPECT_TRUE(agent.HasPath());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::Current().CalculatePath(agent.GetTransform().GetPosition(), goal, path));
    // The distance matches a path queried from the new position, so the route was planned afresh
    // and not carried over from before the jump.
    EXPECT_NEAR(agent.RemainingDistance(), path.Length(), 0.3f);
    EXPECT_GT(RunUntilArrived(agent, 15), 0);
    EXPECT_NEAR(agent.GetTransform().GetPosition().x, goal.x, 0.05f);
    EXPECT_NEAR(agent.GetTransform().GetPosition().z, goal.z, 0.05f);
}

TEST_F(NavMeshAgentTest, RebuildingTheNavmeshKeepsAgentsGoing) {
    NavMeshAgent& agent = MakeAgent({-10, 0, 0});
    ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
    // One second in, the agent is mid-route when the navmesh under it is replaced.
    for (int i = 0; i < 60; ++i) world.Frame(kFrame);
    const navtest::TriangleSoup level = navtest::MakeLevel();
    ASSERT_TRUE(NavMesh::Current().Build(level.vertices, level.triangles).Ok());
    world.Frame(kFrame);
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_TRUE(agent.HasPath());
    // It reaches the old goal with no second SetDestination: the destination survives the rebuild.
    EXPECT_GT(RunUntilArrived(agent, 20), 0);
    EXPECT_NEAR(agent.GetTransform().GetPosition().x, 10, 0.05f);

    // Created only now, so that just the messages caused by clearing the navmesh are counted.
    ErrorLog errors;
    NavMesh::Current().Clear();
    world.Frame(kFrame);
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(errors.lines.size(), 1u);
}

TEST_F(NavMeshAgentTest, DisablingDropsThePath) {
    NavMeshAgent& agent = MakeAgent({-5, 0, -10});
    ASSERT_TRUE(agent.SetDestination({5, 0, -10}));
    for (int i = 0; i < 10; ++i) world.Frame(kFrame);
    agent.SetEnabled(false);
    // The path is gone as soon as the agent is disabled, without waiting for a frame.
    EXPECT_FALSE(agent.HasPath());
    const glm::vec3 at = agent.GetTransform().GetPosition();
    for (int i = 0; i < 30; ++i) world.Frame(kFrame);
    EXPECT_EQ(agent.GetTransform().GetPosition(), at);
    {
        // The inner scope hands the log back to the previous sink before the agent is enabled
        // again.
        ErrorLog errors;
        EXPECT_FALSE(agent.SetDestination({5, 0, -10}));
        EXPECT_EQ(errors.lines.size(), 1u);
    }
    agent.SetEnabled(true);
    // Enabling puts the agent back on the navmesh at once, with no frame in between.
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_TRUE(agent.SetDestination({5, 0, -10}));
}

// Uses no fixture, since NavMeshAgentTest would bake a navmesh up front. One ErrorLog spans the
// whole test, so the counts of 2 and later 3 are running totals. It is declared after the world
// and therefore restores the old sink before the world is torn down.
TEST(NavMeshAgentWithoutNavmeshTest, ReportsOnceStandsStillAndJoinsANavmeshBuiltLater) {
    World world;
    ErrorLog errors;
    GameObject& go = GameObject::Create("Lost");
    go.GetTransform().SetPosition({-5, 0, -10});
    NavMeshAgent& agent = go.AddComponent<NavMeshAgent>();
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({5, 0, -10}));
    // Thirty frames with thirty more refused requests must add no further lines, or a lost agent
    // would flood the log.
    for (int i = 0; i < 30; ++i) {
        world.Frame(kFrame);
        agent.SetDestination({5, 0, -10});
    }
    EXPECT_EQ(go.GetTransform().GetPosition(), glm::vec3(-5, 0, -10));
    EXPECT_FALSE(agent.HasPath());
    ASSERT_EQ(errors.lines.size(), 2u) << "once for the missing navmesh, once for SetDestination";
    EXPECT_NE(errors.lines[0].find("Lost"), std::string::npos) << errors.lines[0];
    EXPECT_NE(errors.lines[0].find("no navmesh"), std::string::npos) << errors.lines[0];

    const navtest::TriangleSoup level = navtest::MakeLevel();
    ASSERT_TRUE(NavMesh::Current().Build(level.vertices, level.triangles).Ok());
    // The existing agent joins during this frame; neither it nor its component has to be made
    // again.
    world.Frame(kFrame);
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_TRUE(agent.SetDestination({5, 0, -10}));
    for (int i = 0; i < 30; ++i) world.Frame(kFrame);
    EXPECT_GT(go.GetTransform().GetPosition().x, -5);

    // Far from any navmesh: reported as such.
    GameObject& far = GameObject::Create("Far");
    // The floor ends at z = 20, which leaves this object 70 m away from it.
    far.GetTransform().SetPosition({0, 0, 90});
    NavMeshAgent& stray = far.AddComponent<NavMeshAgent>();
    world.Frame(kFrame);
    EXPECT_FALSE(stray.IsOnNavMesh());
    // Exactly one more than before, so joining the navmesh and walking on it logged no errors
    // either.
    ASSERT_EQ(errors.lines.size(), 3u);
    EXPECT_NE(errors.lines[2].find("too far from the navmesh"), std::string::npos) << errors.lines[2];
}
