/*
 * Runs a Lua script in the packed client as a separate process and judges it by its exit code and
 * printed lines. The script builds a floor and a falling ball, injects a tap, and prints what it
 * finds before it quits by itself.
 */
#include "support/PackageTest.h"

namespace Testing {
namespace {

using testing::HasSubstr;

class PhysicsClientTest : public PackageTest {};

TEST_F(PhysicsClientTest, AScriptInTheClientDropsABallOnAFloorItBuiltAndTapsForAPoint) {
    // The floor is on layer 8, so the mask 256 = 1 << 8 lets the tap's ray see it but not the
    // ball. 1 / 0 is infinity in Lua and gives the ray no end.
    AddSource("lua/lib/startup.lua", R"(
        local floor = Engine.GameObject("floor")
        floor.layer = 8
        floor:AddComponent(Engine.MeshCollider):SetMesh(
            {Engine.Vector3(-10, 1, -10), Engine.Vector3(10, 1, -10), Engine.Vector3(10, 1, 10), Engine.Vector3(-10, 1, 10)},
            {0, 2, 1, 0, 3, 2})
        local ball = Engine.GameObject("ball")
        ball.transform.position = Engine.Vector3(0, 30, 0)
        ball:AddComponent(Engine.SphereCollider)
        local body = ball:AddComponent(Engine.Rigidbody)
        Engine.Gestures.Tap:Add(function(at)
            local found, hit = Engine.Physics.Raycast(Engine.Vector3(at.x, 100, at.y), Engine.Vector3(0, -1, 0), 1 / 0, 256)
            print(string.format("tapped %s %.2f", hit.collider.name, hit.point.y))
        end)
        function GameUpdate()
            local frame = Engine.Time.frameCount
            if frame == 2 then Engine.Input.InjectTouch(0, Engine.TouchPhase.Began, Engine.Vector2(3, 4)) end
            if frame == 3 then Engine.Input.InjectTouch(0, Engine.TouchPhase.Ended, Engine.Vector2(3, 4)) end
            if frame == 200 then
                print(string.format("ball rests at %.2f moving %.2f", ball.transform.position.y, body.velocity.y))
                Engine.Application.Quit(0)
            end
        end
    )");

    // The script quits at frame 200, within the 300 frames given here.
    const Process::Result run = PackAndRun({"--frames", "300"});

    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("tapped floor 1.00"));
    // The floor lies at 1 and the ball's centre stays its radius of 0.5 above it.
    EXPECT_THAT(run.output, HasSubstr("ball rests at 1.50 moving 0.00"));
}

}  // namespace
}  // namespace Testing
