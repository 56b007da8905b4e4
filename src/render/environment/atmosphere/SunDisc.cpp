/*
 * Draws the sun object's mesh at its transform, with one implementation serving both sky sides.
 * Execute gathers mesh, material and light from the sun object, gives up if one is missing, writes
 * the sun's values into the material and then submits one draw per material pass.
 */
#include "render/environment/atmosphere/SunDisc.h"

#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/RenderContext.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/Transform.h"
#include "render/core/pipeline/PipelineContext.h"

namespace SrpEngine::SrpFeatures {

template <SkySide kSide>
SunDiscOf<kSide>::SunDiscOf(Engine::Ref<SunObjectOf<kSide>> sun)
    : sunObject(std::move(sun)),
      sunDirectionDownId(Engine::PropertyId("_AtmoSunDirectionDown")),
      sunColorId(Engine::PropertyId("_AtmoSunColor")),
      sunTintColorId(Engine::PropertyId("_AtmoSunTintColor")) {}

template <SkySide kSide>
void SunDiscOf<kSide>::Execute(PassEvent /*passEvent*/, PipelineContext& context) {
    if (!sunObject || !context.context) {
        return;
    }
    const SunObjectOf<kSide>& sun = *sunObject;
    const Engine::Ref<Engine::MeshFilter>& holder = sun.meshFilter();
    const Engine::Ref<Engine::Mesh> mesh = holder ? holder->SharedMesh() : Engine::Ref<Engine::Mesh>();
    const Engine::Ref<Engine::Material>& material = sun.material;
    const Engine::Ref<Engine::Light>& light = sun.light;
    if (!mesh || !material || !light) {
        return;
    }
    const auto cmd = Engine::CommandBufferPool::Get("DrawSun");
    const Engine::Transform& transform = sun.GetTransform();
    const Engine::Matrix4x4 matrix = transform.LocalToWorld();
    // A w of 0 marks a direction rather than a point.
    material->SetVector(sunDirectionDownId, Engine::Vector4(transform.Forward(), 0.0f));
    material->SetVector(sunColorId, {light->color.r, light->color.g, light->color.b, light->intensity});
    const Engine::Color& tint = sun.TintColor;
    // The intensity scales alpha alone: alpha 0.5 at intensity 2 is passed as 1, with the colour
    // unchanged.
    material->SetVector(sunTintColorId, {tint.r, tint.g, tint.b, tint.a * sun.TintIntensity});
    const int passes = material->PassCount();
    for (int pass = 0; pass < passes; ++pass) {
        cmd->DrawMesh(mesh, matrix, material, 0, pass);
    }
    context.context->ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);
}

// The member bodies live in this source file, so the two Sun classes link against these
// instantiations. A further side would need a line of its own.
template class SunDiscOf<SkySide::Game>;
template class SunDiscOf<SkySide::Engine>;

}  // namespace SrpEngine::SrpFeatures
