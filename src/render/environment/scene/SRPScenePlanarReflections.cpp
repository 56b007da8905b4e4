/*
 * Draws mirrored views of the scene for flat surfaces and hands the results to their materials and
 * to shader globals. The CameraRenderBegin step rebuilds the per-surface list when something is
 * dirty and then runs the culling; later pass events read that outcome from hasPlanarVisible and
 * cullings. BeforeEarlyDrawPass renders the sky and then the chosen surfaces, while
 * AfterRenderingOpaques copies the colour target for refraction. Both mirrored passes change the
 * view, projection and winding, and put them back before they return. The surfaces' textures stay
 * borrowed between frames until Dispose or the PipelineDispose step gives them back.
 */
#include "render/environment/scene/SRPScenePlanarReflections.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/RenderContext.h"
#include "engine/graphics/Shader.h"
#include "engine/object/ObjectStore.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "render/core/pipeline/Features.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/PipelineSettings.h"
#include "render/core/targets/RenderBufferAction.h"
#include "render/core/targets/RenderPipelineUtil.h"
#include "render/core/targets/RenderTextures.h"
#include "render/environment/scene/ReflectionUtility.h"
#include "render/world/scene/SRPSceneData.h"
#include "render/world/scene/SRPSceneOcclusionCulling.h"

namespace SrpEngine {
namespace {

// Handed to the culling with each surface. The mirrored passes below use 0 instead, which puts
// their near plane on the mirror plane itself.
constexpr float kClipPlaneOffset = 0.07f;
// Mirrors are treated as horizontal: a surface's height decides its plane and its tilt plays no
// part.
const Engine::Vector3 kWorldUp{0.0f, 1.0f, 0.0f};

// Accepts 10, 20 and so on up to 100: 50 passes, 55 fails on the remainder and 110 on the range.
bool IsKnownSize(RtDimensionSize size) {
    const auto percent = static_cast<int32_t>(size);
    return percent >= 10 && percent <= 100 && percent % 10 == 0;
}

}  // namespace

void SRPScenePlanarReflectionsSetting::Describe(Engine::TypeBuilder<SRPScenePlanarReflectionsSetting>& type) {
    type.Named("SrpEngine.SRPScenePlanarReflectionsSetting").Base<SrpFeaturesComponent>();
    type.Stored<&SRPScenePlanarReflectionsSetting::useReflectionTex>("useReflectionTex");
    type.Stored<&SRPScenePlanarReflectionsSetting::useRefractionTex>("useRefractionTex");
    type.Stored<&SRPScenePlanarReflectionsSetting::useDepthTex>("useDepthTex");
    type.Stored<&SRPScenePlanarReflectionsSetting::skyReflectionRtSize>("skyReflectionRtSize");
    type.Stored<&SRPScenePlanarReflectionsSetting::reflectionRtSize>("reflectionRtSize");
    type.Stored<&SRPScenePlanarReflectionsSetting::refractionRtSize>("refractionRtSize");
    type.Stored<&SRPScenePlanarReflectionsSetting::minShowCullScreenSize>("minShowCullScreenSize");
    type.Stored<&SRPScenePlanarReflectionsSetting::minUpdateSkyRTCullScreenSize>("minUpdateSkyRTCullScreenSize");
    type.Stored<&SRPScenePlanarReflectionsSetting::maxReflectNum>("maxReflectNum");
    type.Stored<&SRPScenePlanarReflectionsSetting::cullObjScale>("cullObjScale");
}

// A stored number can lie outside the enum's members, because the enum type itself does not reject
// it. Such a size becomes 50 percent, so the passes never ask for a texture of an undefined size.
void SRPScenePlanarReflectionsSetting::OnLoaded() {
    for (Engine::EnumParameter<RtDimensionSize>* size : {&skyReflectionRtSize, &reflectionRtSize, &refractionRtSize}) {
        if (!IsKnownSize(size->Value())) {
            Engine::Log::Error("SRPScenePlanarReflectionsSetting: a size of {} percent is refused",
                               static_cast<int32_t>(size->Value()));
            *size = Engine::EnumParameter<RtDimensionSize>{RtDimensionSize::Percent50};
        }
    }
}

void SRPScenePlanarReflections::Describe(Engine::TypeBuilder<SRPScenePlanarReflections>& type) {
    type.Named("SrpEngine.SRPScenePlanarReflections").Base<Engine::Component>();
    type.Stored<&SRPScenePlanarReflections::planars>("planars");
    type.Stored<&SRPScenePlanarReflections::planarKeys>("planarKeys");
    type.Stored<&SRPScenePlanarReflections::sceneData>("sceneData");
    type.Stored<&SRPScenePlanarReflections::dayNightOn>("dayNightOn").Scripted();
    type.Stored<&SRPScenePlanarReflections::cameraFlag>("cameraFlag").Scripted();
    type.Stored<&SRPScenePlanarReflections::maxReflectNum>("maxReflectNum").Scripted();
    // A script's new list is a change like an editor's: the surfaces are rebuilt.
    type.Property(
        "planars", [](const SRPScenePlanarReflections& self) { return self.planars; },
        [](SRPScenePlanarReflections& self, const std::vector<Engine::Ref<Engine::GameObject>>& value) {
            self.planars = value;
            self.isDirty = true;
        });
    type.Property(
        "planarKeys", [](const SRPScenePlanarReflections& self) { return self.planarKeys; },
        [](SRPScenePlanarReflections& self, const std::vector<int32_t>& value) {
            self.planarKeys = value;
            self.isDirty = true;
        });
    type.Property(
        "sceneData", [](const SRPScenePlanarReflections& self) { return self.sceneData; },
        [](SRPScenePlanarReflections& self, const Engine::Ref<Modules::SRPSceneData>& value) {
            self.sceneData = value;
            self.isDirty = true;
        });
    type.Property(
        "skyboxTexture", [](const SRPScenePlanarReflections& self) { return self.skyboxTexture; },
        [](SRPScenePlanarReflections& self, const Engine::Ref<Engine::RenderTexture>& value) {
            // The texture borrowed from the pool is handed back when another one replaces it. A
            // texture written by a script belongs to the script, so replacing that one releases
            // nothing.
            if (self.skyboxTexture && self.skyboxFromPool && self.skyboxTexture != value) {
                RenderTextures::ReleaseTemporary(self.skyboxTexture);
            }
            self.skyboxTexture = value;
            // From here on Dispose lets go of the reference without returning the texture to the
            // pool.
            self.skyboxFromPool = false;
        });
    type.Method<&SRPScenePlanarReflections::AddPlanar>("AddPlanar");
    type.Method<&SRPScenePlanarReflections::RemovePlanar>("RemovePlanar");
    type.Method<&SRPScenePlanarReflections::EnableRenderPass>("EnableRenderPass");
    type.Method<&SRPScenePlanarReflections::DisableRenderPass>("DisableRenderPass");
    // The cast picks the ProcessStep overload; the bare address would be ambiguous, since Execute
    // also has a PassEvent overload.
    type.Method<static_cast<void (SRPScenePlanarReflections::*)(ProcessStep, PipelineContext&)>(
        &SRPScenePlanarReflections::Execute)>("Execute");
    type.Method<&SRPScenePlanarReflections::GetAttributeFlag>("GetAttributeFlag");
}

// Replaces stored values outside the accepted ranges. Camera flags run from 0 to 63, the
// combinations of six bits, so 64 would need a seventh and falls back to the main camera. The
// count runs from 0 to 10.
void SRPScenePlanarReflections::OnLoaded() {
    const auto flags = static_cast<int32_t>(cameraFlag);
    if (flags < 0 || flags > 63) {
        Engine::Log::Error("SRPScenePlanarReflections on '{}': camera flags {} are refused", Name(), flags);
        cameraFlag = CameraTagFlag::MainCamera;
    }
    if (maxReflectNum < 0 || maxReflectNum > 10) {
        Engine::Log::Error("SRPScenePlanarReflections on '{}': a count of {} is refused", Name(), maxReflectNum);
        maxReflectNum = 0;
    }
}

// The surface joins the list of items only when the dirty flag triggers a rebuild at a camera's
// begin. With isCull false it also waits in notCullGo, where Initialize finds it and passes the
// exemption on to the culling.
void SRPScenePlanarReflections::AddPlanar(const Engine::Ref<Engine::GameObject>& planar, bool isCull) {
    planars.push_back(planar);
    if (!isCull) {
        notCullGo.push_back(planar);
    }
    isDirty = true;
}

// Erases all entries equal to the surface. Its texture and material copy are given back later, by
// the Dispose that opens the next rebuild.
void SRPScenePlanarReflections::RemovePlanar(const Engine::Ref<Engine::GameObject>& planar) {
    std::erase(planars, planar);
    isDirty = true;
}

void SRPScenePlanarReflections::OnEnable() {
    // Limits the surfaces' mirrored draws to shader passes tagged BaseOnly.
    shaderTagIdList = {Engine::PropertyId("BaseOnly")};
    skyReflectionRtHandle.Init("_SkyReflectionTexture");
    reflectionRtHandle.Init("_ReflectionTexture");
    refractionRtHandle.Init("_GrabTexture");
    Features& features = Features::Instance();
    features.AddFeature(this, cameraFlag, PassEvent::BeforeEarlyDrawPass, true);
    features.AddFeature(this, cameraFlag, PassEvent::AfterRenderingOpaques, true);
    // OnDisable gave back the items' materials and textures, so the list has to be built anew
    // before it is drawn from again.
    isDirty = true;
    isRenderPass = true;
    hasRenderSkybox = false;
}

void SRPScenePlanarReflections::OnDisable() {
    Features::Instance().RemoveFeature(this);
    Dispose();
}

// Null when the context carries no feature settings, so callers must test the result before use.
SRPScenePlanarReflectionsSetting* SRPScenePlanarReflections::Setting(const PipelineContext& context) {
    return context.srpFeaturesSettings ? context.srpFeaturesSettings->GetCom<SRPScenePlanarReflectionsSetting>()
                                       : nullptr;
}

// True only if scene planar occlusion culling is switched on and does not report high quality;
// without optimize data the answer is false. Low quality turns off depth and refraction, while the
// sky and surface reflections do not consult it.
bool SRPScenePlanarReflections::PlanarLowQuality(const PipelineContext& context) {
    return context.optimize != nullptr && context.optimize->openScenePlanarOcclusionCulling &&
           !PVS::SRPSceneOcclusionCulling::IsPlanarHighQuality();
}

// Builds one item per usable surface and registers the same surface with the culling, which is
// later asked about it by transform. Dispose must have run first: clearing the list here neither
// returns borrowed textures nor puts the renderers' shared materials back.
void SRPScenePlanarReflections::Initialize() {
    cullings.RemoveAllPlanars();
    renderList.clear();
    const bool playing = Engine::Runtime::IsPlaying();
    for (size_t i = 0; i < planars.size(); ++i) {
        const Engine::Ref<Engine::GameObject>& planar = planars[i];
        // An empty slot is passed over while the index still advances, so later surfaces keep
        // their own planarKeys entry.
        if (!planar) {
            continue;
        }
        const Engine::Ref<Engine::MeshRenderer> renderer = planar->GetComponent<Engine::MeshRenderer>();
        // Without a material there is nothing to bind the reflection to and nothing for Dispose to
        // restore.
        if (!renderer || !renderer->SharedMaterial()) {
            continue;
        }
        PlanarRenderItem item;
        item.transform = Engine::Ref<Engine::Transform>(&planar->GetTransform());
        item.renderer = renderer;
        item.orignalMaterial = renderer->SharedMaterial();
        // A copy during play keeps the keyword and texture changes away from other users of the
        // shared material. Outside play both references are equal, which is how Dispose knows that
        // there is no copy to destroy.
        item.material = playing ? renderer->GetMaterial() : item.orignalMaterial;
        // Dispose sets the counter back to 0, so three usable surfaces are named
        // _ReflectionTexture0, 1 and 2 after each rebuild.
        item.reflectionTextureName = fmt::format("_ReflectionTexture{}", reflectionTextureNameIncId++);
        // A surface at a scene root has no root of its own to look its key up under.
        const Engine::Transform* parent = planar->GetTransform().Parent();
        // A surface with no key at its index keeps sceneIndex -1: with three surfaces and two
        // keys, the third is not looked up.
        if (sceneData && i < planarKeys.size() && parent != nullptr) {
            Engine::Transform* found = nullptr;
            item.sceneIndex = sceneData->GetTransform(planarKeys[i], *parent, found);
        }
        const bool isCull = std::find(notCullGo.begin(), notCullGo.end(), planar) == notCullGo.end();
        cullings.AddPlanar(&planar->GetTransform(), kWorldUp, isCull, kClipPlaneOffset, item.sceneIndex);
        renderList.push_back(std::move(item));
    }
    notCullGo.clear();
}

// Emptying the reference makes a repeated call do nothing, and makes ReflectionPass borrow a new
// texture when it next needs one.
void SRPScenePlanarReflections::ReleaseRT(PlanarRenderItem& item) {
    if (item.reflectionTexture) {
        RenderTextures::ReleaseTemporary(item.reflectionTexture);
        item.reflectionTexture = {};
    }
}

// Runs on disable and before each rebuild, so it can meet the same list twice; copies and textures
// are emptied as they are given back, and the second run skips them. The items themselves stay in
// the list, possibly without a material, which is why the passes test for one.
void SRPScenePlanarReflections::Dispose() {
    cullings.RemoveAllPlanars();
    for (PlanarRenderItem& item : renderList) {
        if (item.material && item.material != item.orignalMaterial) {
            // The local reference keeps the copy reachable until the renderer is back on its
            // shared material. Destroying the copy first would leave the renderer holding a
            // destroyed material.
            const Engine::Ref<Engine::Material> copy = item.material;
            item.material = {};
            if (item.renderer) {
                item.renderer->SetSharedMaterial(item.orignalMaterial);
            }
            Engine::Destroy(copy);
        }
        ReleaseRT(item);
    }
    reflectionTextureNameIncId = 0;
    // Only a texture that came from the pool may go back to it.
    if (skyboxTexture && skyboxFromPool) {
        RenderTextures::ReleaseTemporary(skyboxTexture);
    }
    skyboxTexture = {};
    skyboxFromPool = false;
    // Unbinds the global, so shaders do not go on sampling a texture that the pool may lend to
    // someone else.
    Engine::Shader::SetGlobalTexture("_SkyReflectionTexture", {});
    hasRenderSkybox = false;
}

void SRPScenePlanarReflections::Execute(ProcessStep processStep, PipelineContext& context) {
    SRPScenePlanarReflectionsSetting* setting = Setting(context);
    if (setting == nullptr) {
        return;
    }
    // Only the surfaces' textures are returned here. The items remain, and a later ReflectionPass
    // borrows again for each one it draws.
    if (processStep == ProcessStep::PipelineDispose) {
        for (PlanarRenderItem& item : renderList) {
            ReleaseRT(item);
        }
        return;
    }
    // Other cameras leave the list and hasPlanarVisible as the last accepted camera set them.
    if (processStep != ProcessStep::CameraRenderBegin ||
        !(context.isMainCamera || context.isEditModeCamera || context.isUISceneCamera)) {
        return;
    }
    // Dispose has to come before Initialize, because it needs the old list to restore materials
    // and return textures.
    if (isDirty || setting->isDirty) {
        isDirty = false;
        setting->isDirty = false;
        Dispose();
        Initialize();
    }
    // The component's own count wins unless it is 0: 0 with a setting of 2 gives 2, while 5 gives
    // 5 whatever the setting says.
    const int32_t count = maxReflectNum != 0 ? maxReflectNum : setting->maxReflectNum.Value();
    hasPlanarVisible =
        cullings.TryCulling(context, setting->minShowCullScreenSize.Value(), setting->cullObjScale.Value(), count);
}

// Refraction is tested first because it needs more: an intermediate colour target to copy from as
// well as the depth map. With refraction and depth both on, its answer already includes DepthMap.
// When no surface is visible nothing is requested.
AttributeFlag SRPScenePlanarReflections::GetAttributeFlag(PipelineContext& context) {
    const SRPScenePlanarReflectionsSetting* setting = Setting(context);
    if (!hasPlanarVisible || PlanarLowQuality(context) || setting == nullptr) {
        return AttributeFlag::None;
    }
    if (setting->useRefractionTex.Value()) {
        return AttributeFlag::Intermediate | AttributeFlag::DepthMap;
    }
    return setting->useDepthTex.Value() ? AttributeFlag::DepthMap : AttributeFlag::None;
}

void SRPScenePlanarReflections::Execute(PassEvent passEvent, PipelineContext& context) {
    const SRPScenePlanarReflectionsSetting* setting = Setting(context);
    // DisableRenderPass takes effect here, so it stops the drawing while the culling at camera
    // begin goes on.
    if (!isRenderPass || setting == nullptr || renderList.empty() || context.camera == nullptr || !context.context) {
        return;
    }
    if (passEvent == PassEvent::BeforeEarlyDrawPass) {
        // Refraction switches the depth keyword on too, in line with the DepthMap that
        // GetAttributeFlag requests for it. At low quality that request is dropped, so the keyword
        // must be off as well.
        const bool depth =
            (setting->useDepthTex.Value() || setting->useRefractionTex.Value()) && !PlanarLowQuality(context);
        // Repeated at each event, because the quality level can change without marking the list
        // dirty.
        for (PlanarRenderItem& item : renderList) {
            if (item.material) {
                if (depth) {
                    item.material->EnableKeyword(ENABLE_DEPTH_KEYWORD);
                } else {
                    item.material->DisableKeyword(ENABLE_DEPTH_KEYWORD);
                }
            }
        }
        // One sky image serves all surfaces, so it is mirrored at the world origin and not at the
        // height of any one of them. It runs even if no surface is visible.
        SkyReflectionPass(context, *setting, Engine::Vector3(0.0f), setting->minUpdateSkyRTCullScreenSize.Value());
        if (hasPlanarVisible) {
            for (PlanarRenderItem& item : renderList) {
                if (setting->useReflectionTex.Value() && item.transform &&
                    cullings.IsEnableReflection(item.transform.Get())) {
                    ReflectionPass(context, *setting, item);
                }
            }
        }
    } else if (passEvent == PassEvent::AfterRenderingOpaques) {
        if (hasPlanarVisible && setting->useRefractionTex.Value()) {
            RefractionPass(context, *setting);
        }
    }
}

// Draws the sky, mirrored in the horizontal plane through the point, into the shared texture. The
// first draw after OnEnable or Dispose happens whatever the threshold; later ones need
// HasBigReflect to agree, and otherwise the last image stays in use.
void SRPScenePlanarReflections::SkyReflectionPass(PipelineContext& context,
                                                  const SRPScenePlanarReflectionsSetting& setting,
                                                  const Engine::Vector3& point, float threshold) {
    RenderTarget* targets = RenderTarget::Instance();
    if (targets == nullptr || (hasRenderSkybox && !cullings.HasBigReflect(threshold))) {
        return;
    }
    // A texture is borrowed only while the slot is empty, and then kept across frames. One written
    // by a script is drawn into as it is.
    if (!skyboxTexture) {
        skyboxTexture =
            RenderTextures::GetTemporary(setting.skyReflectionRtSize.Value(), 0,
                                         RenderTextures::GetRenderTextureFormat(ColorRtForamt::RGB565, false));
        skyboxFromPool = true;
        Engine::Shader::SetGlobalTexture("_SkyReflectionTexture", skyboxTexture);
    }
    Engine::Camera& camera = *context.camera;
    const auto [view, projection] = ReflectionUtility::GetMatrixs(camera, kWorldUp, point, 0.0f);
    camera.SetCullingMatrix(projection * view);
    const auto cmd = Engine::CommandBufferPool::Get("SkyReflection");
    cmd->SetViewProjectionMatrices(view, projection);
    // Mirroring reverses the winding of triangles, so without this the front faces would be culled
    // and the back faces shown.
    cmd->SetInvertCulling(true);
    // Submitted before the sky is drawn, since the context runs its work in order and the draw has
    // to find the mirrored matrices in place.
    context.context->ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);

    targets->PushColorRt(context, {skyboxTexture, -1, false}, RenderBufferAction::ColorOnlyStore());
    // An override is drawn whatever the camera's clear flags are; the camera's own sky is drawn
    // only if the camera clears to it.
    if (ISkybox* skybox = Features::Instance().GetOVerrideSkybox()) {
        skybox->Draw(context);
    } else if (camera.clearFlags == Engine::CameraClearFlags::Skybox) {
        context.context->DrawSkybox(camera);
    }
    targets->Pop(context, false);
    // Left in place, the mirrored matrix would shape the camera's next culling.
    camera.ResetCullingMatrix();

    // Later draws of this camera rely on its own matrices and normal winding.
    const auto restore = Engine::CommandBufferPool::Get("SkyReflection");
    restore->SetViewProjectionMatrices(camera.WorldToCameraMatrix(), camera.ProjectionMatrix());
    restore->SetInvertCulling(false);
    context.context->ExecuteCommandBuffer(*restore);
    Engine::CommandBufferPool::Release(restore);
    hasRenderSkybox = true;
}

// Draws the objects of the Reflection rendering layer into the surface's own texture and binds
// that to its material. Without culling results in the context it returns early, and the material
// keeps the texture it had.
void SRPScenePlanarReflections::ReflectionPass(PipelineContext& context,
                                               const SRPScenePlanarReflectionsSetting& setting,
                                               PlanarRenderItem& item) {
    RenderTarget* targets = RenderTarget::Instance();
    if (targets == nullptr || context.cullingResults == nullptr) {
        return;
    }
    Engine::Camera& camera = *context.camera;
    // A surface at height 3 mirrors in the plane y = 3, so a point at height 5 shows up at 2 * 3 -
    // 5 = 1.
    const auto [view, projection] = ReflectionUtility::GetMatrixs(camera, kWorldUp, item.transform->Position(), 0.0f);
    camera.SetCullingMatrix(projection * view);
    const auto cmd = Engine::CommandBufferPool::Get("Reflection");
    cmd->SetViewProjectionMatrices(view, projection);
    cmd->SetInvertCulling(true);
    context.context->ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);

    // Borrowed on first use, so a surface that the culling never chooses costs no texture. A held
    // texture keeps its size until ReleaseRT.
    if (!item.reflectionTexture) {
        item.reflectionTexture = RenderTextures::GetTemporary(
            setting.reflectionRtSize.Value(), 16, RenderTextures::GetRenderTextureFormat(ColorRtForamt::RGB565, false));
        item.reflectionTexture->SetName(item.reflectionTextureName);
    }
    // Cleared to white at each draw, so texels that no object covers read as white and not as an
    // earlier frame. Depth serves only the draws in between and is not kept.
    RenderBufferAction colorAction = RenderBufferAction::ColorOnlyStoreClearAll();
    colorAction.AddClear(RenderBufferClear::Color, Engine::kWhite);
    targets->PushColorRt(context, {item.reflectionTexture, -1, false}, colorAction,
                         RenderBufferAction::DepthMemoryless());
    const uint32_t reflected = static_cast<uint32_t>(RenderingLayerMask::Reflection);
    // Opaque objects go first so that transparent ones blend over them.
    for (const bool opaque : {true, false}) {
        const Engine::DrawingSettings drawing = RenderPipelineUtil::CreateDrawingSettings(
            context, shaderTagIdList,
            opaque ? Engine::SortingCriteria::CommonOpaque : Engine::SortingCriteria::CommonTransparent);
        Engine::DrawingSettings plain = drawing;
        // Opaque objects are drawn without per-object data; transparent ones keep what
        // CreateDrawingSettings chose.
        if (opaque) {
            plain.perObjectData = 0;
        }
        // A layer mask of -1 has all bits set, so object layers exclude nothing; the queue and the
        // Reflection rendering layer make the selection.
        Engine::FilteringSettings filtering = RenderPipelineUtil::CreateFilteringSettings(
            context, opaque ? RenderQueues::kOpaque : RenderQueues::kTransparent, -1, reflected);
        filtering.renderingLayerMask = reflected;
        RenderPipelineUtil::DrawRenderers(context, plain, filtering);
    }
    camera.ResetCullingMatrix();
    targets->Pop(context, false);

    const auto restore = Engine::CommandBufferPool::Get();
    restore->SetViewProjectionMatrices(camera.WorldToCameraMatrix(), camera.ProjectionMatrix());
    restore->SetInvertCulling(false);
    context.context->ExecuteCommandBuffer(*restore);
    Engine::CommandBufferPool::Release(restore);
    // Bound after each draw, because the texture may have been released and borrowed anew since
    // the last one.
    if (item.material) {
        item.material->SetTexture("_WaterRefelctionTexture", item.reflectionTexture);
    }
}

// Copies the active colour target, as it stands at this event, into _GrabTexture. Quality is
// tested here because the caller checks only visibility and the setting.
void SRPScenePlanarReflections::RefractionPass(PipelineContext& context,
                                               const SRPScenePlanarReflectionsSetting& setting) {
    RenderTarget* targets = RenderTarget::Instance();
    if (targets == nullptr || PlanarLowQuality(context)) {
        return;
    }
    const auto cmd = Engine::CommandBufferPool::Get("RefractionPass");
    Engine::RenderTextureDescriptor descriptor =
        RenderTextures::GetColorRtDescriptor(context, setting.refractionRtSize.Value(), false);
    // Replaces only the format and keeps the rest of the descriptor. RGB565 spends 5 + 6 + 5 = 16
    // bits on colour and has none for alpha.
    descriptor.colorFormat =
        static_cast<Engine::RenderTextureFormat>(RenderTextures::GetRenderTextureFormat(ColorRtForamt::RGB565, false));
    cmd->GetTemporaryRT(refractionRtHandle.id, descriptor);
    cmd->Blit(targets->GetActiveColorRT(), refractionRtHandle.Identifier());
    context.context->ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);
    // Blit leaves the copy bound as the render target, so the pipeline's own target must be bound
    // again for the draws that follow.
    targets->RevertRenderTarget(context);
}

}  // namespace SrpEngine
