/*
 * Checks the graphics API as scripts see it. Lua chunks build objects and assert on what they can
 * read back themselves; the C++ side then steps a frame and compares engine state and pixels with
 * what the script set. The second test covers the failing calls and expects either an error text
 * or nil.
 */
#include "GraphicsTest.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderSettings.h"

namespace Engine {
namespace {

class ScriptBindingTest : public Testing::GraphicsTest {};

// The script's own asserts check that properties read back as written. The checks after it cover
// what must reach the engine: a global shader value, render settings, the light and the drawn
// picture.
TEST_F(ScriptBindingTest, ScriptsBuildAndDrawAScene) {
    RunLua(R"(
        local target = Engine.RenderTexture(8, 8, 24)
        local camera = Engine.GameObject("eye"):AddComponent(Engine.Camera)
        camera.targetTexture = target
        camera.clearFlags = 2
        camera.backgroundColor = Engine.Color(0, 0, 0, 1)
        camera.transform.position = Engine.Vector3(0, 0, -3)
        assert(camera.pixelWidth == 8 and camera.aspect == 1)

        local texture = Engine.Texture2D(2, 2)
        texture:SetPixel(0, 0, Engine.Color(1, 1, 1, 1))
        texture:Apply()
        assert(texture.width == 2 and texture:GetPixel(0, 0).r == 1)

        local mesh = Engine.Mesh()
        mesh.vertices = {Engine.Vector3(-5, -5, 0), Engine.Vector3(-5, 5, 0), Engine.Vector3(5, -5, 0), Engine.Vector3(5, 5, 0)}
        mesh.triangles = {0, 1, 2, 2, 1, 3}
        assert(mesh.vertexCount == 4 and #mesh.triangles == 6)

        local object = Engine.GameObject("wall")
        object:AddComponent(Engine.MeshFilter).sharedMesh = mesh
        local renderer = object:AddComponent(Engine.MeshRenderer)
        local material = Engine.Material(Engine.Shader.Find("Corvane/Unlit"))
        material:SetColor("_Color", Engine.Color(0, 0.5, 0, 1))
        material:EnableKeyword("_SOMETHING")
        assert(material:IsKeywordEnabled("_SOMETHING"))
        renderer.sharedMaterial = material
        renderer.renderingLayerMask = 9
        assert(renderer.renderingLayerMask == 9)

        Engine.Shader.SetGlobalFloat("_ScriptValue", 2.5)
        Engine.RenderSettings.fog = true
        Engine.RenderSettings.fogColor = Engine.Color(1, 0, 0, 1)
        local sun = Engine.GameObject("sun"):AddComponent(Engine.Light)
        sun.type = 1
        sun.intensity = 2
    )");
    // The script only builds the scene; the camera's texture is filled by this frame.
    runtime.StepFrame();
    EXPECT_EQ(Shader::GetGlobalFloat("_ScriptValue"), 2.5f);
    EXPECT_TRUE(Service<RenderSettings>().fog);
    // Stops the test here if the light is missing, since the next line indexes the list.
    ASSERT_EQ(Light::EnabledLights().size(), 1u);
    EXPECT_EQ(Light::EnabledLights()[0]->intensity, 2.0f);

    // The camera was a local of the script, so it is fetched from the engine's list, where it is
    // the only one.
    const Ref<Camera> camera = Camera::AllCameras().at(0);
    Graphics::SetRenderTarget(camera->TargetTexture());
    // The wall spans -5 to 5 and covers the middle of the 8x8 target. The red fog switched on by
    // the script must not tint this unlit colour.
    EXPECT_THAT(ReadBack()->GetPixel(4, 4), Testing::NearColor(Color{0, 0.5f, 0, 1}));
    // The wall is the only renderer, hence one draw; RunLua() gives the result as text.
    EXPECT_EQ(RunLua("return Engine.RenderPipelineManager.statistics.drawCalls"), "1");
}

TEST_F(ScriptBindingTest, ScriptsGetErrorsForBadGraphicsCalls) {
    EXPECT_THAT(LuaError("Engine.Texture2D(0, 0)"), testing::HasSubstr("beyond this device"));
    // With a single vertex only index 0 is valid, so 1 and 2 must be refused.
    EXPECT_THAT(LuaError("local m = Engine.Mesh(); m.vertices = {Engine.Vector3(0, 0, 0)}; m.triangles = {0, 1, 2}"),
                testing::HasSubstr("out of the range"));
    // An unknown name is not an error for a script: it gets nil and can test for it.
    EXPECT_EQ(RunLua("return Engine.Shader.Find('No/Such')"), "nil");
}

}  // namespace
}  // namespace Engine
