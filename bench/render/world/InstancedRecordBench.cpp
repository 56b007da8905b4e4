/*
 * Times drawing 300 instanced groups through the engine against the same draws issued as raw GL
 * calls. Both benchmarks build the same scene, whose first draw happens during set-up, and end
 * each iteration with glFinish so that the work of the GL is timed along with the calls. The
 * hand-written side borrows the shader variant and the per-group buffers that the engine's draw
 * has already prepared, so it depends on that first draw. It also bypasses the engine's state
 * tracking and has to reset it when done.
 */
#include <vector>

#include <epoxy/gl.h>

#include "engine/base/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DrawSubmitter.h"
#include "engine/graphics/GraphicsBuffer.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/RenderContext.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/gl/GlDevice.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "render/core/RenderCoreModule.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/world/WorldModule.h"
#include "render/world/cluster/GPUInstances.h"
#include "support/Goal.h"

namespace SrpEngine {
namespace {

constexpr int kGroups = 300;
constexpr int kInstances = 8;

/// 300 instanced groups of 8 lit quads each, seen by a main camera drawing into a small target.
struct Groups {
    // Builds the camera, the shared quad and material, and the groups, then draws once. The camera
    // properties must be set up before that draw.
    Groups() : runtime({.frameStep = 0.02}) {
        Engine::Service<Engine::Console>().enabled = false;
        Engine::TypeRegistry& types = Engine::Service<Engine::TypeRegistry>();
        Engine::RegisterGraphicsTypes(types);
        RegisterRenderCoreTypes(types);
        RegisterWorldTypes(types);
        auto object = Engine::GameObject::Create("camera");
        object->SetTag("MainCamera");
        camera = object->AddComponent<Engine::Camera>();
        // At 16 by 16 pixels the target keeps the cost of filling pixels small next to the cost of
        // issuing the draws.
        camera->SetTargetTexture(Engine::Create<Engine::RenderTexture>(16, 16, 24));
        context.SetCamera(camera.Get());
        // The context points at a member of this same object, so a Groups must stay where it was
        // built and not be copied or moved.
        context.context = &renderContext;
        context.isMainCamera = true;
        quad = Engine::Create<Engine::Mesh>();
        quad->SetVertices({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
        quad->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
        quad->SetTriangles({0, 1, 2, 0, 2, 3}, 0);
        material = Engine::Create<Engine::Material>(Engine::Shader::Find("Corvane/Lit"));
        for (int group = 0; group < kGroups; ++group) {
            std::vector<Engine::Matrix4x4> matrices;
            for (int instance = 0; instance < kInstances; ++instance) {
                // Instances run along x from -4 to 3, while the group sets height and depth: group
                // 45 has 45 % 20 = 5, so y = -2.5 and z = 55.
                matrices.push_back(glm::translate(Engine::Matrix4x4(1.0f),
                                                  {static_cast<float>(instance) - 4.0f,
                                                   static_cast<float>(group % 20) * 0.5f - 5.0f, 10.0f + group}));
            }
            // A copy is kept because the hand-written loop uploads the matrices itself.
            matrixList.push_back(matrices);
            Modules::GPUInstances::Instance().AddInstancing(quad, material, matrices, false, -1,
                                                            std::vector<Engine::Vector4>(kInstances, {1, 1, 0, 0}));
        }
        renderContext.SetupCameraProperties(*camera);
        // The first frame compiles the instanced form and builds each group's data.
        Modules::GPUInstances::Instance().Draw(context);
        // Waits for the set-up work, so that it is not charged to the first timed iteration.
        glFinish();
    }

    Engine::Runtime runtime;
    Engine::Ref<Engine::Camera> camera;
    Engine::ScriptableRenderContext renderContext;
    PipelineContext context{nullptr};
    Engine::Ref<Engine::Mesh> quad;
    Engine::Ref<Engine::Material> material;
    std::vector<std::vector<Engine::Matrix4x4>> matrixList;
};

/// A frame of the groups: recording their command buffer and running it.
void RecordAndRunGroups(benchmark::State& state) {
    Groups groups;
    for (auto _ : state) {
        Modules::GPUInstances::Instance().Draw(groups.context);
        glFinish();
    }
}

/// The same draws written by hand against the instanced program: per group its matrices, its probes, its block of
/// lightmap scale-offsets and an instanced draw.
void HandWrittenGroups(benchmark::State& state) {
    Groups groups;
    const int pass = groups.material->FindPass("Forward");
    // The variant must be the one with INSTANCING_ON, as the uniforms and the block looked up
    // below belong to the instanced form.
    const Engine::Shader::Variant& variant = groups.material->GetShader()->GetVariant(
        pass, groups.material->KeywordMask(pass, Engine::PropertyId("INSTANCING_ON")));
    const GLint matrices = glGetUniformLocation(variant.program, "_InstanceMatrices");
    const GLint probes = glGetUniformLocation(variant.program, "_InstanceProbes");
    const GLuint block = glGetUniformBlockIndex(variant.program, "InstancingPerDraw");
    std::vector<GLuint> buffers;
    std::vector<std::vector<float>> probeData;
    for (int group = 0; group < kGroups; ++group) {
        // Groups are looked up by numbers that start at 1 in the order they were added, hence the
        // + 1.
        const auto* instancing = Modules::GPUInstances::Instance().Find(group + 1);
        buffers.push_back(instancing->Buffer()->Handle());
        // Seven four-float vectors per instance: 8 * 7 * 4 = 224 floats a group. The values are a
        // constant filler, as only the upload is being timed.
        probeData.emplace_back(static_cast<size_t>(kInstances) * 7 * 4, 0.1f);
    }
    // Ties the block to binding point 0, the same point that glBindBufferBase fills for each group
    // below.
    glUniformBlockBinding(variant.program, block, 0);
    for (auto _ : state) {
        // The program must be current before the glUniform calls, which write to whichever program
        // is in use.
        glUseProgram(variant.program);
        glBindVertexArray(groups.quad->VertexArray());
        for (int group = 0; group < kGroups; ++group) {
            const auto& list = groups.matrixList[static_cast<size_t>(group)];
            // The address of the first float stands for the whole list: 8 matrices of 16 floats
            // lie back to back, already in the column order GL expects, so no transpose is asked
            // for.
            glUniformMatrix4fv(matrices, kInstances, GL_FALSE, &list[0][0][0]);
            glUniform4fv(probes, kInstances * 7, probeData[static_cast<size_t>(group)].data());
            glBindBufferBase(GL_UNIFORM_BUFFER, 0, buffers[static_cast<size_t>(group)]);
            // Six 16-bit indices make the two triangles of the quad. The null offset starts at the
            // beginning of the index buffer held by the bound vertex array.
            glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr, kInstances);
        }
        glFinish();
    }
    // The raw calls changed the program, vertex array and buffer bindings behind the engine's
    // back. Dropping its remembered state keeps later engine draws from skipping binds they need.
    Engine::Service<Engine::DrawSubmitter>().Invalidate();
    Engine::Service<Engine::Gl::Device>().ResetCache();
}

const Bench::Goal kGroupsGoal("Recording and running 300 instanced groups against the same GL calls by hand",
                              RecordAndRunGroups, HandWrittenGroups, 1.5);

}  // namespace
}  // namespace SrpEngine
