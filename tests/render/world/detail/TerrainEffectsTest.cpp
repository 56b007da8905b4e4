/*
 * Checks the touch effect and the registry through which terrain effects are looked up. The
 * fixture lets an effect record into a command buffer, executes the buffer on its context and
 * reads the outcome back from the global shader state, where the keyword and the touch point end
 * up. The registry is one shared instance, so a test that registers an effect has to leave it
 * empty for the next one.
 */
#include <gtest/gtest.h>

#include "../../../engine/graphics/GraphicsTest.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/RenderContext.h"
#include "engine/graphics/Shader.h"
#include "engine/object/ObjectStore.h"
#include "engine/scene/Transform.h"
#include "render/world/detail/TerrainEffects.h"

namespace Testing {
namespace {

using SrpEngine::Terrain::ITerrainEffect;
using SrpEngine::Terrain::TerrainDetailTouchEffect;
using SrpEngine::Terrain::TerrainEffects;
using SrpEngine::Terrain::TerrainEffectType;

class TerrainEffectsTest : public GraphicsTest {
protected:
    /// Runs the effect's commands and tells whether the touch keyword is on.
    bool Apply(ITerrainEffect& effect) {
        Engine::CommandBuffer cmd;
        // Switched on ahead of the effect's own commands, so an off state afterwards can only come
        // from the effect itself and not from a keyword that was off all along.
        cmd.EnableShaderKeyword("ENABLE_TERRAIN_EFFECT_TOUCH");
        effect.ApplyEffect(cmd);
        cmd.Execute(context);
        return Engine::Shader::IsKeywordEnabled("ENABLE_TERRAIN_EFFECT_TOUCH");
    }

    /// The touch point that the shaders see.
    static Engine::Vector3 TouchPoint() {
        const Engine::PropertySheet& globals = Engine::Shader::Globals();
        const Engine::PropertySheet::Value* value = globals.Find(Engine::PropertyId("terrainEffect_TouchPositions"));
        if (!value) {
            // Equals none of the positions the tests use, so an unset global fails the comparison
            // instead of reading a null value.
            return Engine::Vector3(-1.0f);
        }
        const float* floats = globals.Floats(*value);
        return {floats[0], floats[1], floats[2]};
    }

    static Engine::Ref<Engine::Transform> Actor(const Engine::Vector3& position) {
        auto object = Engine::GameObject::Create("actor");
        object->GetTransform().SetPosition(position);
        return &object->GetTransform();
    }

    Engine::ScriptableRenderContext context;
};

TEST_F(TerrainEffectsTest, NewestLiveTriggerIsTheTouchPoint) {
    TerrainDetailTouchEffect effect;
    const auto first = Actor({1, 2, 3});
    const auto second = Actor({4, 5, 6});
    effect.AddTrigger(first);
    effect.AddTrigger(second);
    EXPECT_TRUE(Apply(effect));
    EXPECT_EQ(TouchPoint(), Engine::Vector3(4, 5, 6));
    EXPECT_EQ(Engine::Shader::Globals().GetFloat(Engine::PropertyId("terrainEffect_TouchCount")), 1.0f);

    // With the newest trigger dead, the effect has to fall back to the one added before it, at (1,
    // 2, 3), and still leave the keyword on.
    Engine::DestroyImmediate(Engine::Ref<Engine::Object>(&second->GetGameObject()));
    EXPECT_TRUE(Apply(effect));
    EXPECT_EQ(TouchPoint(), Engine::Vector3(1, 2, 3));
    EXPECT_EQ(effect.Triggers().size(), 1u) << "the dead trigger is dropped";

    Engine::DestroyImmediate(Engine::Ref<Engine::Object>(&first->GetGameObject()));
    EXPECT_FALSE(Apply(effect)) << "no live trigger switches the keyword off";
    EXPECT_TRUE(effect.Triggers().empty());
}

TEST_F(TerrainEffectsTest, RegistryKeepsOneEntryAndAppendsByType) {
    TerrainEffects& effects = TerrainEffects::Instance();
    TerrainDetailTouchEffect touch;
    effects.AddEffect(&touch);
    effects.AddEffect(&touch);
    // The null entry tells the cases apart: clearing the list would leave one element, and a
    // doubled registration would give three.
    std::vector<ITerrainEffect*> list{nullptr};
    effects.GetEffect(TerrainEffectType::Touch, list);
    EXPECT_EQ(list, (std::vector<ITerrainEffect*>{nullptr, &touch})) << "appended, not cleared";
    effects.RemoveEffect(&touch);
    EXPECT_EQ(effects.Count(), 0u);
}

TEST_F(TerrainEffectsTest, AnEffectDestroyedWhileRegisteredLeavesTheRegistry) {
    TerrainEffects& effects = TerrainEffects::Instance();
    {
        // The inner scope ends the effect's life without a call to RemoveEffect, so the registry
        // has to lose its pointer through the destruction alone.
        TerrainDetailTouchEffect touch;
        effects.AddEffect(&touch);
        EXPECT_EQ(effects.Count(), 1u);
    }
    std::vector<ITerrainEffect*> list;
    effects.GetEffect(TerrainEffectType::Touch, list);
    EXPECT_TRUE(list.empty()) << "a draw would apply an effect that is gone";
}

}  // namespace
}  // namespace Testing
