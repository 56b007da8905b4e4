/*
 * Measures drawing in two halves and then as a whole, on one scene of 5,000 quads. The first pair
 * compares culling, filtering and sorting with a plain loop over boxes; the second compares
 * submitting the prepared draws with direct GL calls. The baselines repeat the scene's position
 * and material formulas, so a change to one has to be made in the other. The last benchmark steps
 * whole frames and reports allocations instead of a comparison.
 */
#include <algorithm>
#include <vector>

#include <epoxy/gl.h>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DrawSubmitter.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderContext.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "support/Goal.h"

namespace Engine {
namespace {

constexpr int kRenderers = 5'000;
// Follows from the index % 10 < 3 rule below: three of each ten renderers, so 1,500 of 5,000. If
// the two disagree, CullFilterSort reports an error.
constexpr int kVisible = 1'500;
constexpr int kMaterials = 200;

/// 5,000 tiny quads on a line, 1,500 of them in front of a camera that looks at a 4x4 target, with 200 materials.
struct Scene {
    // Everything a benchmark needs is ready when this returns: the culling parameters are already
    // taken from the camera and the context already has its properties, so later changes to the
    // camera would not reach the parameters.
    Scene() : runtime({.frameStep = 0.02}) {
        Service<Console>().enabled = false;
        RegisterGraphicsTypes(Service<TypeRegistry>());
        target = Create<RenderTexture>(4, 4, 24);
        camera = GameObject::Create("camera")->AddComponent<Camera>();
        camera->SetTargetTexture(target);
        camera->orthographic = true;
        camera->orthographicSize = 1;
        camera->nearClipPlane = 0.1f;
        camera->farClipPlane = 2.0f;
        mesh = Create<Mesh>();
        mesh->SetVertices({{-0.01f, -0.01f, 0}, {-0.01f, 0.01f, 0}, {0.01f, -0.01f, 0}, {0.01f, 0.01f, 0}});
        mesh->SetTriangles({0, 1, 2, 2, 1, 3}, 0);
        for (int index = 0; index < kMaterials; ++index) {
            auto material = Create<Material>(Shader::Find("Corvane/Unlit"));
            material->SetColor("_Color", {index / 200.0f, 0.5f, 0.5f, 1});
            materials.push_back(material);
        }
        // The visible ones are spread through the list, as a scene's would be.
        for (int index = 0; index < kRenderers; ++index) {
            const bool visible = index % 10 < 3;
            const auto object = GameObject::Create("quad");
            // x runs from -0.5 to 0.46, inside the camera's range of -1 to 1, so depth alone
            // decides: z = 1 lies between the clip planes at 0.1 and 2, z = -5 behind the camera.
            object->GetTransform().SetPosition({(index % 97) * 0.01f - 0.5f, 0, visible ? 1.0f : -5.0f});
            object->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
            // As 10 divides 200, a material's quads are all visible or all hidden. The visible
            // ones share the 60 materials whose number ends in 0, 1 or 2, with 25 quads each.
            object->AddComponent<MeshRenderer>()->SetSharedMaterial(materials[static_cast<size_t>(index % kMaterials)]);
        }
        drawing.SetShaderPassName(0, "Forward");
        drawing.SetShaderPassName(1, "SRPDefaultUnlit");
        filtering.renderQueueRange = RenderQueueRange::Opaque();
        CullingSystem::TryGetCullingParameters(*camera, parameters);
        context.SetupCameraProperties(*camera);
    }

    // First member, so the references below are released before the runtime goes.
    Runtime runtime;
    Ref<RenderTexture> target;
    Ref<Camera> camera;
    Ref<Mesh> mesh;
    std::vector<Ref<Material>> materials;
    ScriptableRenderContext context;
    ScriptableCullingParameters parameters;
    DrawingSettings drawing;
    FilteringSettings filtering;
};

void CullFilterSort(benchmark::State& state) {
    Scene scene;
    size_t drawn = 0;
    for (auto _ : state) {
        CullingResults& results = scene.context.Cull(scene.parameters);
        drawn = scene.context.PrepareDraws(results, scene.drawing, scene.filtering);
        // This loop never steps the runtime, so it ends the culling system's frame itself after
        // each cull.
        Service<CullingSystem>().EndFrame();
    }
    // Checked once after the timing, so that a cull which is fast because it loses draws does not
    // count as a result.
    if (drawn != kVisible) {
        state.SkipWithError("the wrong number of draws");
    }
}

/// The least a cull can do: test a flat array of boxes, and sort the survivors' 64-bit keys.
void BoxTestsAndSort(benchmark::State& state) {
    std::vector<Bounds> boxes;
    for (int index = 0; index < kRenderers; ++index) {
        const bool visible = index % 10 < 3;
        boxes.push_back({{(index % 97) * 0.01f - 0.5f, 0, visible ? 1.0f : -5.0f}, {0.01f, 0.01f, 0}});
    }
    const FrustumPlanes planes =
        ExtractFrustumPlanes(MakeOrtho(-1, 1, -1, 1, 0.1f, 2.0f) * glm::scale(Matrix4x4(1.0f), Vector3(1, 1, -1)));
    std::vector<uint64_t> keys;
    keys.reserve(kRenderers);
    for (auto _ : state) {
        keys.clear();
        for (size_t index = 0; index < boxes.size(); ++index) {
            if (TestPlanes(planes, boxes[index])) {
                // The material sits above the index, so sorting groups by material and keeps list
                // order within it. Index 1201 has material 1 and sorts after index 1001, and both
                // come after all of material 0.
                keys.push_back((static_cast<uint64_t>(index % kMaterials) << 32) | index);
            }
        }
        std::sort(keys.begin(), keys.end());
        benchmark::DoNotOptimize(keys.data());
    }
}

void SubmitSortedDraws(benchmark::State& state) {
    Scene scene;
    // Culling and sorting happen once, outside the loop; each pass submits the same prepared list
    // again.
    CullingResults& results = scene.context.Cull(scene.parameters);
    scene.context.PrepareDraws(results, scene.drawing, scene.filtering);
    for (auto _ : state) {
        scene.context.SubmitDraws(scene.drawing);
        // GL may queue commands and return early. Waiting here puts their execution into the pass
        // that issued them, as the baseline does too.
        glFinish();
    }
}

/// The same 1,500 draws written by hand: one program, a colour per material, a matrix and a draw per quad.
void HandWrittenDraws(benchmark::State& state) {
    Scene scene;
    const Shader::Variant& variant = scene.materials[0]->GetShader()->GetVariant(0, 0);
    const GLint color = glGetUniformLocation(variant.program, "_Color");
    std::vector<std::pair<int, Matrix4x4>> draws;
    for (int index = 0; index < kRenderers; ++index) {
        if (index % 10 < 3) {
            draws.emplace_back(index % kMaterials,
                               glm::translate(Matrix4x4(1.0f), Vector3((index % 97) * 0.01f - 0.5f, 0, 1)));
        }
    }
    // Only the material is compared; the stable sort keeps quads of one material in index order.
    std::stable_sort(draws.begin(), draws.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The loop below sets just the program, vertex array, colour and matrix. Any other GL state it
    // relies on must already be in place, which this one ordinary draw sees to.
    Service<DrawSubmitter>().Draw(*scene.mesh, 0, scene.materials[0].Get(), 0, Matrix4x4(1.0f));
    for (auto _ : state) {
        glUseProgram(variant.program);
        glBindVertexArray(scene.mesh->VertexArray());
        // No material has the index -1, so the first draw of each pass sets its colour. After that
        // it changes only with the material: 60 uploads for 1,500 draws.
        int bound = -1;
        for (const auto& [material, matrix] : draws) {
            if (material != bound) {
                const Vector4 value = scene.materials[static_cast<size_t>(material)]->GetVector("_Color");
                glUniform4fv(color, 1, &value.x);
                bound = material;
            }
            glUniformMatrix4fv(variant.objectToWorld, 1, GL_FALSE, &matrix[0][0]);
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        }
        glFinish();
    }
    // The loop called GL directly, past the submitter and the device, so what they remember about
    // bound state may no longer hold and is dropped.
    Service<DrawSubmitter>().Invalidate();
    Service<Gl::Device>().ResetCache();
}

/// A steady frame of the whole path: cull, sort, draw.
void SteadyFrame(benchmark::State& state) {
    Scene scene;
    // The first frames may still allocate while buffers grow; they run before the counter is read.
    scene.runtime.StepFrames(3);
    const uint64_t before = Bench::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        scene.runtime.StepFrame();
        ++frames;
    }
    state.counters["allocations per frame"] =
        static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(std::max<int64_t>(frames, 1));
}

const Bench::Goal kCull("Cull, filter and sort 5,000 renderers against a flat box test and std::sort", CullFilterSort,
                        BoxTestsAndSort, 2.0);
const Bench::Goal kSubmit("Submit 1,500 sorted draws against hand-written GL", SubmitSortedDraws, HandWrittenDraws,
                          1.5);
const Bench::CounterGoal kSteady("A steady frame allocates nothing", SteadyFrame, "allocations per frame", 0.0);

}  // namespace
}  // namespace Engine
