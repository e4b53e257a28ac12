/*
 * Drives navigation agents over rectangular walkable areas and obstacles and checks the paths they
 * get and how they move along them. A test declares the ground, creates an agent, gives it a
 * destination and then runs frames. Path status and remaining distance are expected to be right
 * straight after a change, before another frame runs, while position, velocity and rotation change
 * as frames pass. The declared ground is global state, so the test that tries several layouts
 * clears it between them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::NavMesh;
using engine::NavMeshAgent;
using engine::NavMeshPathStatus;
using engine::NavRect;
using engine::Vector3;

// Distance over the ground. Height is left out because paths keep the height of their start,
// whatever height the destination has.
float Ground(Vector3 a, Vector3 b) {
    return std::hypot(b.x - a.x, b.z - a.z);
}

class NavMeshAgentTest : public testsupport::EngineTest {
  protected:
    // Places the object before the agent is added, so the agent starts out at the given point.
    NavMeshAgent& Agent(Vector3 at) {
        engine::SceneObject& o = engine::SceneObject::Create("Worker");
        o.GetTransform().SetPosition(at);
        return o.AddComponent<NavMeshAgent>();
    }
    // A 20 x 20 plot centred on the origin with a wall across its middle, open at both ends of z.
    void PlotWithWall() {
        NavMesh::AddArea(NavRect::Around({0, 0, 0}, 20, 20));
        // Given as smallest x and z, then largest x and z: the wall covers x -1 to 1 and z -6 to
        // 6, which leaves a gap 4 wide at either end of the plot.
        NavMesh::AddObstacle({-1, -6, 1, 6});
    }
};

TEST_F(NavMeshAgentTest, AnAgentWalksAroundAnObstacleWithItsRemainingDistanceTrueEveryFrame) {
    PlotWithWall();
    NavMeshAgent& agent = Agent({-5, 0.5f, 0});
    agent.SetSpeed(4.0f);
    ASSERT_TRUE(agent.SetDestination({5, 0.5f, 0}));

    // Known in the frame the destination is set: the way round the wall, not the straight 10.
    const float detour = 2.0f * std::hypot(4.0f, 6.0f) + 2.0f;
    EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::PathComplete);
    // The shortest way round is from (-5, 0) to the wall's corner at (-1, 6), 2 along its end, and
    // the same slant down again: 7.21 + 2 + 7.21 = 16.42. The path may be up to 1.5 longer than
    // that, but not shorter.
    EXPECT_GE(agent.RemainingDistance(), detour - 0.01f);
    EXPECT_LT(agent.RemainingDistance(), detour + 1.5f);
    EXPECT_NEAR(agent.RemainingDistance(), agent.Path().Length(), 1e-4f);

    float remaining = agent.RemainingDistance();
    Vector3 was = agent.GetTransform().Position();
    int frames = 0;
    // The frame limit ends the loop even if the agent never arrives; the checks after it then
    // fail.
    for (; frames < 600 && remaining > 0.0f; ++frames) {
        RunFrames(1);
        Vector3 now = agent.GetTransform().Position();
        float moved = Ground(was, now);
        float covered = remaining - agent.RemainingDistance();
        SCOPED_TRACE("frame " + std::to_string(frames));
        // What is left shrinks by the ground covered along the path (a straight step across a corner is a
        // little shorter), never by more than the speed allows.
        EXPECT_GT(covered, 0.0f);
        EXPECT_GE(covered, moved - 1e-3f);
        EXPECT_LE(covered, 4.0f * static_cast<float>(kFrame) + 1e-4f);
        // The comparisons are strict, so walking exactly along the wall's edge is allowed.
        EXPECT_FALSE(now.x > -1.0f && now.x < 1.0f && now.z > -6.0f && now.z < 6.0f)
            << "walked into the wall";
        EXPECT_FLOAT_EQ(now.y, 0.5f);
        remaining = agent.RemainingDistance();
        was = now;
    }
    // Exactly zero, not nearly: the loop above ends on this value, so arriving must not leave a
    // tiny rest behind.
    EXPECT_EQ(remaining, 0.0f);
    EXPECT_NEAR(Ground(agent.GetTransform().Position(), {5, 0, 0}), 0.0f, 1e-3f);
    // Four units a second over about 17.2 units, plus speeding up and braking.
    EXPECT_GT(frames, static_cast<int>(detour / 4.0f * 60.0f));
    // 16.42 units at 4 a second and 60 frames a second take 246 frames at full speed, so the
    // arrival has to fall between 247 and 335.
    EXPECT_LT(frames, static_cast<int>(detour / 4.0f * 60.0f) + 90);

    // Having arrived, the agent must stay at rest and not drift or start again.
    RunFrames(5);
    EXPECT_EQ(agent.Velocity(), Vector3{});
    EXPECT_EQ(agent.RemainingDistance(), 0.0f);
}

TEST_F(NavMeshAgentTest, PathsOverTheWalkableArea) {
    struct Case {
        const char* name;
        std::vector<NavRect> areas, obstacles;
        Vector3 from, to;
        NavMeshPathStatus status;
        std::size_t corners;  // 0: do not check
        Vector3 end;
    };
    // Covers -5 to 5 on both axes; the edge positions in the table follow from that.
    const NavRect plot = NavRect::Around({0, 0, 0}, 10, 10);
    // In the first row the end has height 1 and not 3, as the path takes the start's height. The
    // partial rows aim slightly off the axis and expect an end a little inside the nearest edge: x
    // = 4.75 where the plot ends at 5, and x = 0.75 where the obstacle begins at 1. In the last
    // row the start lies 3 units outside, so the point where the path comes onto the plot is a
    // third corner.
    const std::vector<Case> cases = {
        {"nothing declared: the straight line",
         {},
         {},
         {-50, 1, 0},
         {50, 3, 7},
         NavMeshPathStatus::PathComplete,
         2,
         {50, 1, 7}},
        {"clear ground: the straight line",
         {plot},
         {},
         {-4, 0, -4},
         {4, 0, 3},
         NavMeshPathStatus::PathComplete,
         2,
         {4, 0, 3}},
        {"into an obstacle: to its edge",
         {plot},
         {{1, -2, 3, 2}},
         {-4, 0, 0},
         {1.5f, 0, 0.1f},
         NavMeshPathStatus::PathPartial,
         0,
         {0.75f, 0, 0.25f}},
        {"to a plot not yet joined: to the nearest edge",
         {plot, NavRect::Around({20, 0, 0}, 10, 10)},
         {},
         {0, 0, 0},
         {20, 0, 0.1f},
         NavMeshPathStatus::PathPartial,
         0,
         {4.75f, 0, 0.25f}},
        {"beyond every plot: to the nearest edge",
         {plot},
         {},
         {0, 0, 0},
         {30, 0, 0.1f},
         NavMeshPathStatus::PathPartial,
         0,
         {4.75f, 0, 0.25f}},
        {"from off the area: onto it first",
         {plot},
         {},
         {-8, 0, 0},
         {3, 0, 0},
         NavMeshPathStatus::PathComplete,
         3,
         {3, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the plots of earlier rows would still be there, and a row that expects a
        // partial path could find a way across them.
        NavMesh::Clear();
        // Zero is the answer for a refused rectangle; an accepted one gets another number.
        for (const NavRect& r : c.areas) ASSERT_NE(NavMesh::AddArea(r), 0);
        for (const NavRect& r : c.obstacles) ASSERT_NE(NavMesh::AddObstacle(r), 0);
        engine::NavMeshPath path;
        // True also for a path that gets only part of the way, so the status has to be checked
        // separately.
        ASSERT_TRUE(NavMesh::CalculatePath(c.from, c.to, path));
        EXPECT_EQ(path.Status, c.status);
        if (c.corners) {
            EXPECT_EQ(path.Corners.size(), c.corners);
        }
        // Taking the front or back of an empty list is undefined, so the test stops here if there
        // are no corners.
        ASSERT_FALSE(path.Corners.empty());
        EXPECT_EQ(path.Corners.front(), c.from);
        // Allows an end about a quarter of a unit from the expected point.
        EXPECT_NEAR(Ground(path.Corners.back(), c.end), 0.0f, 0.26f);
        for (const Vector3& corner : path.Corners) EXPECT_EQ(corner.y, c.from.y);
    }
}

TEST_F(NavMeshAgentTest, APlotOpeningOnTheWayLetsAWaitingAgentThrough) {
    // The two plots cover x -5 to 5 and 15 to 25, with a gap of 10 between them.
    NavMesh::AddArea(NavRect::Around({0, 0, 0}, 10, 10));
    NavMesh::AddArea(NavRect::Around({20, 0, 0}, 10, 10));
    NavMeshAgent& agent = Agent({0, 0, 0});
    agent.SetSpeed(10.0f);
    agent.SetAcceleration(100.0f);
    agent.SetDestination({20, 0, 0});
    EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::PathPartial);
    RunFor(2.0);
    EXPECT_LT(agent.GetTransform().Position().x, 5.0f);
    // Zero is measured to the end of the partial path, so it does not mean that the destination is
    // reached. The path status tells the two apart.
    EXPECT_EQ(agent.RemainingDistance(), 0.0f);

    // Fills the gap from 5 to 15. The destination is not set again and no frame runs before the
    // next checks: declaring the area is enough to renew the path.
    NavMesh::AddArea(NavRect::Around({10, 0, 0}, 10, 10));
    // Found again at once: the way is open now.
    EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(agent.RemainingDistance(), 20.0f - agent.GetTransform().Position().x, 0.01f);
    RunFor(3.0);
    EXPECT_NEAR(Ground(agent.GetTransform().Position(), {20, 0, 0}), 0.0f, 1e-3f);
}

TEST_F(NavMeshAgentTest, PlacingTheObjectMovesTheAgentAndWarpPlacesItOnTheArea) {
    NavMesh::AddArea(NavRect::Around({0, 0, 0}, 40, 40));
    NavMeshAgent& agent = Agent({-10, 0, 0});
    agent.SetDestination({10, 0, 0});
    // Gets the agent moving first, so it is displaced in the middle of a walk and not at rest.
    RunFrames(30);
    // Someone else puts the worker elsewhere: the agent walks on from there.
    agent.GetTransform().SetPosition({10, 0, 8});
    // From (10, 0, 8) to the old destination (10, 0, 0), read before any frame has run.
    EXPECT_NEAR(agent.RemainingDistance(), 8.0f, 1e-4f);
    RunFor(5.0);
    EXPECT_NEAR(Ground(agent.GetTransform().Position(), {10, 0, 0}), 0.0f, 1e-3f);

    EXPECT_TRUE(agent.Warp({0, 0, 0}));
    EXPECT_EQ(agent.GetTransform().Position(), (Vector3{0, 0, 0}));
    // Warping keeps the destination: from the origin it is 10 away again.
    EXPECT_NEAR(agent.RemainingDistance(), 10.0f, 1e-4f);
    // The area ends at 20, so this point is too far off it. The refused warp must leave the agent
    // where it was.
    EXPECT_FALSE(agent.Warp({100, 0, 0}));
    EXPECT_EQ(agent.GetTransform().Position(), (Vector3{0, 0, 0}));
}

TEST_F(NavMeshAgentTest, SpeedAccelerationBrakingAndStops) {
    NavMeshAgent& agent = Agent({0, 0, 0});  // nothing declared: open ground
    agent.SetSpeed(2.0f);
    agent.SetAcceleration(6.0f);
    agent.SetStoppingDistance(1.0f);
    agent.SetDestination({0, 0, 10});

    // The speed is raised before the step is taken: it becomes 6 * kFrame and then acts for
    // kFrame, which gives 6 * kFrame * kFrame without the factor of one half.
    RunFrames(1);
    // One frame of acceleration from rest.
    EXPECT_NEAR(agent.GetTransform().Position().z, 6.0f * kFrame * kFrame, 1e-5f);
    // Top speed is reached after 2 / 6 of a second, and after one second the agent has covered
    // less than 2 of the 10 units, so it is not braking yet.
    RunFor(1.0);
    EXPECT_NEAR(agent.Velocity().Magnitude(), 2.0f, 1e-4f);

    // Stopped: it holds where it is and keeps its path.
    agent.SetIsStopped(true);
    float left = agent.RemainingDistance();
    RunFrames(10);
    EXPECT_EQ(agent.RemainingDistance(), left);
    EXPECT_EQ(agent.Velocity(), Vector3{});
    agent.SetIsStopped(false);
    // Speed 0 holds it too.
    agent.SetSpeed(0.0f);
    // Zero is a valid speed, unlike a negative one, which is refused.
    RunFrames(10);
    EXPECT_EQ(agent.RemainingDistance(), left);
    agent.SetSpeed(2.0f);

    // It brakes to rest at the stopping distance from the end.
    RunFor(8.0);
    // The remaining distance is measured to the destination and not to the stopping point, so it
    // rests at 1 and not at 0.
    EXPECT_NEAR(agent.RemainingDistance(), 1.0f, 1e-3f);
    EXPECT_EQ(agent.Velocity(), Vector3{});
}

TEST_F(NavMeshAgentTest, TheAgentTurnsTowardsWhereItWalksAtItsAngularSpeed) {
    NavMeshAgent& agent = Agent({0, 0, 0});
    agent.SetAngularSpeed(90.0f);
    agent.SetDestination({10, 0, 0});  // to the right; the object faces forward (z)
    engine::Quaternion before = agent.GetTransform().Rotation();
    RunFrames(1);
    // One frame may turn the object by no more than its angular speed allows, however far it still
    // has to turn.
    EXPECT_NEAR(engine::Quaternion::Angle(before, agent.GetTransform().Rotation()), 90.0f * kFrame, 0.05f);
    // The quarter turn takes one second at 90 degrees a second; the rest is slack.
    RunFor(1.5);
    EXPECT_NEAR(Vector3::Angle(agent.GetTransform().Forward(), {1, 0, 0}), 0.0f, 0.1f);

    // Walking back to the origin would now mean turning right round, so an unchanged facing shows
    // that the switch is obeyed.
    agent.UpdateRotation = false;
    agent.SetDestination({0, 0, 0});
    RunFrames(30);
    EXPECT_NEAR(Vector3::Angle(agent.GetTransform().Forward(), {1, 0, 0}), 0.0f, 0.1f);
}

TEST_F(NavMeshAgentTest, BadValuesAreRefusedAndLogged) {
    NavMeshAgent& agent = Agent({0, 0, 0});
    const float nan = std::nanf("");
    agent.SetSpeed(-1.0f);
    agent.SetAngularSpeed(nan);
    agent.SetAcceleration(-0.5f);
    agent.SetStoppingDistance(std::numeric_limits<float>::infinity());
    // A refused value leaves the earlier one in place, here the defaults.
    EXPECT_EQ(agent.Speed(), 3.5f);
    EXPECT_EQ(agent.AngularSpeed(), 120.0f);
    EXPECT_EQ(agent.Acceleration(), 8.0f);
    EXPECT_EQ(agent.StoppingDistance(), 0.0f);
    EXPECT_FALSE(agent.SetDestination({nan, 0, 0}));
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.Destination(), (Vector3{0, 0, 0}));
    // This rectangle has no width, as x runs from 0 to 0. The obstacle after it is refused for its
    // extent of 1e9.
    EXPECT_EQ(NavMesh::AddArea({0, 0, 0, 5}), 0);
    EXPECT_EQ(NavMesh::AddObstacle({0, 0, 1e9f, 5}), 0);
    NavMesh::SetCellSize(0.0f);
    EXPECT_EQ(NavMesh::CellSize(), NavMesh::kDefaultCellSize);
    // One error for each refusal: four setters, the destination, the area, the obstacle and the
    // cell size.
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error), 8u);
}

TEST_F(NavMeshAgentTest, AHugeAreaGetsCoarserCellsInsteadOfExhaustingMemory) {
    NavMesh::AddArea({-1e5f, -1e5f, 1e5f, 1e5f});
    NavMesh::AddObstacle({-10, -10, 10, 10});
    engine::NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-500, 0, 0}, {500, 0, 0}, path));
    EXPECT_EQ(path.Status, NavMeshPathStatus::PathComplete);
    // The straight line is 1000 long and runs through the obstacle, so a longer path shows that
    // the obstacle still counts with coarser cells.
    EXPECT_GT(path.Length(), 1000.0f);
    EXPECT_EQ(engine::Log::Count(engine::LogType::Warning, "too large"), 1u);
}

}  // namespace
