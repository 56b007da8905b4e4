/*
 * Checks, once the modules are registered, that the camera reset and the cached object names
 * behave the same from C++ and from Lua. The fixture registers the modules in its constructor, so
 * each test body can use the bindings at once. The tests build small object trees, change them
 * from one side and read the result from the other.
 */
#include "app/Modules.h"
#include "core/script/UtilEngine.h"
#include "engine/graphics/Camera.h"
#include "game/actors/CameraFollow.h"
#include "support/EngineTest.h"

namespace Game {
namespace {

class ModulesTest : public Testing::EngineTest {
protected:
    ModulesTest() { RegisterModules(); }
};

TEST_F(ModulesTest, ResettingTheCameraZeroesTheFieldOfViewOfTheMainCamerasRig) {
    const auto rig = Engine::GameObject::Create("rig");
    const Engine::Ref<CameraFollow> follow = CameraFollow::Bind(rig.Get());
    follow->SetFieldOfView(40);
    // The camera hangs two levels below the rig, so the reset has to reach the follow component
    // from a grandchild.
    const auto holder =
        Engine::GameObject::Create("camera", &Engine::GameObject::Create("arm", &rig->GetTransform())->GetTransform());
    const auto camera = holder->AddComponent<Engine::Camera>();

    // Not the main camera yet: nothing to reset.
    Corvane::UtilEngine::ForceReSetCamera();
    EXPECT_EQ(follow->FieldOfView(), 40);

    holder->SetTag("MainCamera");
    // The tag alone is not enough: while the camera is disabled there is no main camera, and the
    // 40 stays.
    camera->SetEnabled(false);
    Corvane::UtilEngine::ForceReSetCamera();
    EXPECT_EQ(follow->FieldOfView(), 40);

    camera->SetEnabled(true);
    RunLua("UtilEngine.ForceReSetCamera()");
    EXPECT_EQ(follow->FieldOfView(), 0);
}

TEST_F(ModulesTest, ScriptsReadAndWriteObjectNamesThroughTheNameCache) {
    const auto hero = Engine::GameObject::Create("hero");
    const auto sword = Engine::GameObject::Create("sword", &hero->GetTransform());
    Lua().SetGlobal("hero", Engine::Ref<Engine::Object>(hero));
    Lua().SetGlobal("sword", Engine::Ref<Engine::Object>(sword));
    EXPECT_EQ(RunLua("return hero.name .. '/' .. sword.name"), "hero/sword");

    // A name once asked for is kept: a rename that bypasses the cache is not seen.
    hero->SetName("renamed elsewhere");
    EXPECT_EQ(RunLua("return hero.name"), "hero");

    // A write from Lua goes through the cache, so the object, the cached name and the transform's
    // name all agree.
    RunLua("sword.name = '剑'");
    EXPECT_EQ(sword->Name(), "剑");
    EXPECT_EQ(RunLua("return sword.name .. ' ' .. sword.transform.name"), "剑 剑");
}

}  // namespace
}  // namespace Game
