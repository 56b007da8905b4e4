/*
 * Checks what the culling utility uploads to a compute shader by running a kernel that copies its
 * uniforms into a buffer. Each test sets up the culling setting and the context, records the
 * upload calls into a command buffer through the fixture's helper, and compares the rows that come
 * back. The first test covers a main camera with and without a depth pyramid; the second covers a
 * camera that isn't the main one, then the frustum test switched off.
 */
#include <optional>
#include <string>

#include "../../../engine/graphics/GraphicsTest.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/ComputeShader.h"
#include "engine/graphics/GraphicsBuffer.h"
#include "engine/graphics/RenderContext.h"
#include "engine/scene/Transform.h"
#include "render/core/RenderCoreModule.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/CullingSetting.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/world/culling/GPUCullingUtility.h"

namespace Testing {
namespace {

using Engine::Vector4;
using SrpEngine::CullingSetting;
using SrpEngine::Culling::GPUCullingUtility;

/// A kernel that writes back every culling parameter that it was given.
constexpr const char* kProbe = R"(
#pragma kernel Probe
layout(local_size_x = 1) in;
layout(std430, binding = 0) writeonly buffer _Out {
    vec4 values[];
};
uniform vec4 _FrustumPlanes[6];
uniform vec4 _FrusutmBoundsMinPos;
uniform vec4 _FrusutmBoundsMaxPos;
uniform int _IsUseFrustumCulling;
uniform int _IsUseHizCulling;
uniform int _IsUseSizeCulling;
uniform int _IsUseBackfaceCulling;
uniform vec4 _CullingSizeParams;
uniform vec4 _CameraParams;
uniform vec4 _CameraDir;
uniform vec4 _CameraPosition;
uniform vec4 _HizResParams;
void Probe() {
    for (int plane = 0; plane < 6; ++plane) {
        values[plane] = _FrustumPlanes[plane];
    }
    values[6] = _FrusutmBoundsMinPos;
    values[7] = _FrusutmBoundsMaxPos;
    values[8] = vec4(_IsUseFrustumCulling, _IsUseHizCulling, _IsUseSizeCulling, _IsUseBackfaceCulling);
    values[9] = _CullingSizeParams;
    values[10] = _CameraParams;
    values[11] = _CameraDir;
    values[12] = _CameraPosition;
    values[13] = _HizResParams;
}
)";

// Rows of the probe's output after the six planes in rows 0 to 5. The numbers must match the
// indices that the kernel writes, and the enum is unscoped so that they can index the result
// directly.
enum Row { kMin = 6, kMax = 7, kFlags = 8, kSize = 9, kCameraParams = 10, kDir = 11, kPosition = 12, kHiz = 13 };

// Holds a tagged camera at (1, 2, 3) with a 64 x 32 target, a default culling setting, and the
// probe kernel with its output buffer. Tests change the setting and the context, then call the
// helper to see the effect.
class GPUCullingUtilityTest : public GraphicsTest {
protected:
    GPUCullingUtilityTest() {
        SrpEngine::RegisterRenderCoreTypes(types);
        auto object = Engine::GameObject::Create("camera");
        object->SetTag("MainCamera");
        object->GetTransform().SetPosition({1, 2, 3});
        camera = object->AddComponent<Engine::Camera>();
        camera->SetTargetTexture(Engine::Create<Engine::RenderTexture>(64, 32, 24));
        setting = Engine::Create<CullingSetting>();
        context.cullingSetting = setting.Get();
        context.SetCamera(camera.Get());
        // The culling position differs from the camera's own on purpose of the checks: the
        // position row is expected to hold (1, 2, 3), the transform's position, and not this
        // origin.
        SrpEngine::Cameras::SetCameraCullingPosition({0, 0, 0}, false);
    }

    /// Records the uploads, runs them and the probe, and gives what the kernel saw.
    template <class Record>
    std::vector<Vector4> Probe(Record record) {
        // Recording doesn't touch the shader yet. The buffer has to be executed before the
        // dispatch, or the kernel would run without the recorded uploads.
        auto cmd = Engine::CommandBufferPool::Get("probe");
        record(*cmd);
        Engine::ScriptableRenderContext immediate;
        cmd->Execute(immediate);
        Engine::CommandBufferPool::Release(cmd);
        probe->SetBufferByName(kernel, "_Out", out);
        // One group of local size 1 is a single invocation, which is enough because it writes
        // every row itself.
        probe->Dispatch(kernel, 1, 1, 1);
        const std::vector<float> floats = out->GetElements<float>();
        std::vector<Vector4> rows;
        // Four floats make one row, so the 56 floats of the buffer give 14 rows. The bound on the
        // last component keeps the loop from reading past the end.
        for (size_t row = 0; row + 3 < floats.size(); row += 4) {
            rows.emplace_back(floats[row], floats[row + 1], floats[row + 2], floats[row + 3]);
        }
        return rows;
    }

    Engine::Ref<Engine::Camera> camera;
    Engine::Ref<CullingSetting> setting;
    SrpEngine::PipelineContext context{nullptr};
    Engine::Ref<Engine::ComputeShader> probe =
        Engine::ComputeShader::Parse("Probe", kProbe, [](std::string_view) { return std::optional<std::string>(); });
    // Members are initialised in the order of their declaration, so this one must stay below the
    // shader that it asks.
    int kernel = probe->FindKernel("Probe");
    // 14 elements of 16 bytes, one vec4 for each row. A row added to the kernel needs a larger
    // count here.
    Engine::Ref<Engine::GraphicsBuffer> out =
        Engine::Create<Engine::GraphicsBuffer>(Engine::GraphicsBuffer::kStructured, 14, 16);
};

TEST_F(GPUCullingUtilityTest, TheMainCameraUploadsItsFrustumDirectionAndSizeTest) {
    setting->sizeCulling = {true, 7.0f, 0.05f};
    std::vector<Vector4> seen = Probe([&](Engine::CommandBuffer& cmd) {
        GPUCullingUtility::UseFrustumCulling(context, cmd, probe, false);
        GPUCullingUtility::UseHizCulling(context, cmd, probe, kernel, false);
        // The pair -1 and 0 makes the utility take the values of the setting instead, as the size
        // row shows further down.
        EXPECT_TRUE(GPUCullingUtility::UseSizeCulling(context, cmd, probe, false, -1.0f, 0.0f));
        GPUCullingUtility::UseBackfaceCulling(context, cmd, probe, false);
    });
    // The expected planes come from the same camera on the CPU. They are compared exactly, since
    // the upload should pass the floats through unchanged.
    std::array<Vector4, 6> planes{};
    SrpEngine::CameraUtility::GetFrustumPlanes(*camera, planes);
    for (int plane = 0; plane < 6; ++plane) {
        EXPECT_EQ(seen[static_cast<size_t>(plane)], planes[static_cast<size_t>(plane)]) << plane;
    }
    Engine::Vector3 minPos;
    Engine::Vector3 maxPos;
    SrpEngine::CameraUtility::GetFrustumBounds(*camera, minPos, maxPos);
    EXPECT_EQ(seen[kMin], Vector4(minPos, 0));
    EXPECT_EQ(seen[kMax], Vector4(maxPos, 0));
    // Hi-Z stays off without a pyramid.
    EXPECT_EQ(seen[kFlags], Vector4(1, 0, 1, 1));
    // The setting lists 7 before 0.05, but the shader receives them the other way round.
    EXPECT_EQ(seen[kSize], Vector4(0.05f, 7.0f, 0, 0));
    // The first two components are the width and height of the camera's target.
    EXPECT_EQ(seen[kCameraParams], Vector4(64, 32, 0, 0));
    EXPECT_EQ(seen[kDir], Vector4(camera->GetTransform().Forward(), 0));
    EXPECT_EQ(seen[kPosition], Vector4(1, 2, 3, 0));

    // A pair of its own is uploaded as it stands; a pyramid turns Hi-Z on.
    setting->hiz.useHiz = true;
    auto pyramid = Engine::Create<Engine::RenderTexture>(
        Engine::RenderTextureDescriptor{.width = 256,
                                        .height = 128,
                                        .colorFormat = Engine::RenderTextureFormat::RFloat,
                                        .useMipMap = true,
                                        .mipCount = 3,
                                        .autoGenerateMips = false});
    // The pyramid is put into the context by hand, so no generator has to run. Its content doesn't
    // matter, as just its size and level count are read back.
    context.lastHizMipmap = pyramid;
    seen = Probe([&](Engine::CommandBuffer& cmd) {
        GPUCullingUtility::UseHizCulling(context, cmd, probe, kernel, false);
        GPUCullingUtility::UseSizeCulling(context, cmd, probe, false, 0.2f, 5.0f);
    });
    // Just this component is compared, because this probe records neither the frustum nor the
    // backface upload.
    EXPECT_EQ(seen[kFlags].y, 1.0f);
    EXPECT_EQ(seen[kSize], Vector4(0.2f, 5.0f, 0, 0));
    // Width, height and number of levels of the pyramid.
    EXPECT_EQ(seen[kHiz], Vector4(256, 128, 3, 0));
}

// Size culling, Hi-Z and a pyramid are all present here, so the zeros in the flags are due to the
// camera not being the main one.
TEST_F(GPUCullingUtilityTest, OtherCamerasGetOnlyTheFrustumTest) {
    setting->sizeCulling.useSize = true;
    setting->hiz.useHiz = true;
    context.lastHizMipmap = Engine::Create<Engine::RenderTexture>(32, 16, 0, Engine::RenderTextureFormat::RFloat);
    // The camera still carries the main camera's tag, so the flag is overridden after the context
    // has taken the camera.
    context.isMainCamera = false;
    std::vector<Vector4> seen = Probe([&](Engine::CommandBuffer& cmd) {
        GPUCullingUtility::UseFrustumCulling(context, cmd, probe, false);
        GPUCullingUtility::UseHizCulling(context, cmd, probe, kernel, false);
        // The return value tells the caller whether the size test is on, in step with the uploaded
        // flag.
        EXPECT_FALSE(GPUCullingUtility::UseSizeCulling(context, cmd, probe, false, -1.0f, 0.0f));
        GPUCullingUtility::UseBackfaceCulling(context, cmd, probe, false);
        GPUCullingUtility::UseLodCulling(context, cmd, probe, false);
    });
    EXPECT_EQ(seen[kFlags], Vector4(1, 0, 0, 0));
    // The direction is uploaded as zero when the backface test is off.
    EXPECT_EQ(seen[kDir], Vector4(0));

    // With the frustum test off, the bounds are expected as zeros along with the flag, not as the
    // values of the camera.
    setting->useFrustum = false;
    seen = Probe([&](Engine::CommandBuffer& cmd) { GPUCullingUtility::UseFrustumCulling(context, cmd, probe, false); });
    EXPECT_EQ(seen[kFlags].x, 0.0f);
    EXPECT_EQ(seen[kMin], Vector4(0));
    EXPECT_EQ(seen[kMax], Vector4(0));
}

}  // namespace
}  // namespace Testing
