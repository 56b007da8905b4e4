/*
 * Freezes the main camera's picture on a UI image. SnapShot hands the render pipeline a blur or a
 * plain grab that writes into a pooled texture, shows that texture on the background object and
 * lets the camera run on for a number of updates; OnUpdate then switches the camera off.
 * DelSnapShotImg turns it on again and keeps the image and the texture for the next snapshot,
 * until OnDestroy gives the texture back. `isSnapShoting` ties them together: it blocks a second
 * snapshot and lets OnUpdate and DelSnapShotImg act.
 */
#include "game/actors/CameraSnapshot.h"

#include <cmath>

#include "core/layers/GameLayers.h"
#include "engine/base/Error.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/graphic/RawImage.h"
#include "game/presentation/actor/ActorRender.h"
#include "render/core/modules/Effects.h"
#include "render/core/modules/SRPEffect.h"
#include "render/core/passes/Grab.h"
#include "render/core/pipeline/Features.h"
#include "render/core/targets/RenderTextures.h"
#include "render/environment/atmosphere/QVBlur.h"

namespace Game {

using SrpEngine::CameraTagFlag;
using SrpEngine::Features;
using SrpEngine::PassEvent;

void CameraSnapshot::Describe(Engine::TypeBuilder<CameraSnapshot>& type) {
    type.Named("CameraSnapshot").Base<Engine::Component>();
    type.Stored<&CameraSnapshot::stopRenderTime>("stopRenderTime").Scripted();
    type.Stored<&CameraSnapshot::needBlur>("needBlur").Scripted();
    type.Stored<&CameraSnapshot::screenScale>("screenScale");
    type.Property(
        "screenScale", [](const CameraSnapshot& self) { return self.screenScale; },
        [](CameraSnapshot& self, float value) {
            // A NaN or infinite value throws and leaves the field as it was.
            if (!std::isfinite(value)) {
                Engine::Throw("screenScale must be finite, not {}", value);
            }
            self.screenScale = value;
        });
    type.Method<&CameraSnapshot::SnapShot>("SnapShot");
    type.Method<&CameraSnapshot::DelSnapShotImg>("DelSnapShotImg");
    type.Method<&CameraSnapshot::SetForceRendererOff>("SetForceRendererOff");
}

CameraSnapshot::CameraSnapshot() = default;

CameraSnapshot::~CameraSnapshot() = default;

void CameraSnapshot::OnCreate() {
    // Replaces whatever was stored. Unless scripts set another number, the first snapshot stops
    // the camera at the 100th update and later ones at the 10th, since OnUpdate lowers the limit.
    stopRenderTime = 100;
    camera = GetGameObject().GetComponent<Engine::Camera>();
    blur = std::make_unique<SrpEngine::QVBlur>(GetGameObject().Tag());
    blur->SetValueAll(gaussianMaxRadius, iteration);
    grab = std::make_unique<SrpEngine::Grab>();
}

void CameraSnapshot::SnapShot() {
    if (isSnapShoting) {
        return;
    }
    if (camera) {
        camera->SetEnabled(true);
    }
    if (const Engine::Ref<Engine::GameObject> background = Engine::GameObject::Find(kBackgroundPath);
        background && !snapshotImg) {
        snapshotImg = background->AddComponent<Engine::RawImage>();
    }
    if (!renderTexture) {
        int width = 0;
        int height = 0;
        SrpEngine::RenderTextures::GetRenderTextureSize(rtSise, width, height);
        if (width > 0 && height > 0) {
            renderTexture = SrpEngine::RenderTextures::GetTemporary(
                rtSise, 0, SrpEngine::RenderTextures::GetRenderTextureFormat(SrpEngine::ColorRtForamt::RGB565, false));
        }
    }
    // Only a snapshot that can be shown stops the camera later.
    if (!camera || !renderTexture || !snapshotImg) {
        // `isSnapShoting` is still false here, so the camera stays on and a later call tries again
        // with what it already has.
        return;
    }
    isSnapShoting = true;
    nextStopRender = 0;
    snapshotImg->SetTexture(Engine::Ref<Engine::Texture>(renderTexture.Get()));
    snapshotImg->SetEnabled(true);
    const Engine::RenderTargetIdentifier target{renderTexture};
    if (needBlur) {
        blur->SetOverrideDestRt(target);
        Features::Instance().AddFeature(blur.get(), CameraTagFlag::MainCamera, PassEvent::AfterRenderingTransparents,
                                        false, nullptr, SrpEngine::SrpFeatures::FeaturesName::UIBlur);
    } else {
        grab->SetOverrideDestRt(target);
        Features::Instance().AddFeature(grab.get(), CameraTagFlag::MainCamera, PassEvent::AfterRenderingTransparents,
                                        false, nullptr, SrpEngine::SrpFeatures::FeaturesName::UIGrab);
        // A plain grab holds for one snapshot; the next one blurs again unless `needBlur` is
        // cleared anew.
        needBlur = true;
    }
}

void CameraSnapshot::OnUpdate() {
    if (!isSnapShoting || !camera) {
        return;
    }
    // Once the count has reached the limit, each later update switches the camera off again, even
    // if something else turned it on, until DelSnapShotImg is called.
    if (++nextStopRender < stopRenderTime) {
        camera->SetEnabled(true);
        return;
    }
    stopRenderTime = 10;
    camera->SetEnabled(false);
}

void CameraSnapshot::DelSnapShotImg() {
    if (!isSnapShoting) {
        return;
    }
    isSnapShoting = false;
    nextStopRender = 0;
    if (camera) {
        camera->SetEnabled(true);
    }
    RemoveFeatures();
    if (snapshotImg) {
        snapshotImg->SetTexture(nullptr);
        snapshotImg->SetEnabled(false);
    }
}

// Switches the actors and those effects that share the default asset mask, leaving out the ones on
// the UI3DEffect layer.
void CameraSnapshot::SetForceRendererOff(bool off) {
    ActorRenders::Instance().SetForceRendererOff(off);
    const int32_t effectLayer = GameLayers::UI3DEffect();
    // Copied: switching an effect may change the registry.
    for (const Engine::Ref<SrpEngine::Modules::SRPEffect>& effect :
         std::vector(SrpEngine::Modules::Effects::Instance().EffectList())) {
        if (effect && SrpEngine::Modules::Shares(effect->assetMask, SrpEngine::Modules::AssetMaskFlag::Default) &&
            effect->GetGameObject().Layer() != effectLayer) {
            effect->SetForceRendereringOff(off);
        }
    }
}

// Takes out both, since `needBlur` is back to true after a grab and no longer tells which one was
// added.
void CameraSnapshot::RemoveFeatures() {
    if (blur) {
        Features::Instance().RemoveFeature(blur.get());
    }
    if (grab) {
        Features::Instance().RemoveFeature(grab.get());
    }
}

void CameraSnapshot::OnDestroy() {
    // The image lets go of the texture before it goes back to the pool.
    if (snapshotImg) {
        snapshotImg->SetTexture(nullptr);
        snapshotImg->SetEnabled(false);
    }
    if (renderTexture) {
        SrpEngine::RenderTextures::ReleaseTemporary(renderTexture);
        renderTexture = nullptr;
    }
    // The pipeline was given plain pointers to `blur` and `grab`, so they must be taken out before
    // the members are destroyed.
    RemoveFeatures();
}

}  // namespace Game
