/*
 * Plays three short animations on an actor's drawn parts: a rim-light blink, an alpha fade and a
 * dissolve. A play call sets up the state, UpdateEffect moves it on once a frame while the effect
 * is playing, and StopEffect ends it. Material writes go through ForEachClone and PartClones to a
 * cloned material per part. Blink and dissolve end by switching their keyword off and leave the
 * clones in place, while the fade hands the shared materials back.
 */
#include "game/presentation/actor/ActorRenderEffects.h"

#include <algorithm>

#include "engine/base/Service.h"
#include "engine/base/Time.h"
#include "game/presentation/materials/MaterialMgr.h"
#include "game/presentation/materials/OptimizeShaderKeywordAsset.h"

namespace Game {
namespace {

constexpr float kBlinkIn = 0.02f;
constexpr float kBlinkHold = 0.03f;
constexpr float kBlinkOut = 0.25f;
constexpr float kBlinkStartIntensity = 0.4f;
constexpr float kBlinkFresnel = 4.0f;
constexpr float kBlinkPeak = 10.0f;

// The engine's blend-factor, switch and cull-mode numbers.
constexpr float kBlendSrcAlpha = 5.0f;
constexpr float kBlendOneMinusSrcAlpha = 10.0f;
constexpr float kOn = 1.0f;
constexpr float kCullBack = 2.0f;

struct EffectIds {
    int rim = Engine::PropertyId("ENABLE_RIM");
    int rimIntensity = Engine::PropertyId("_RimIntensity");
    int rimFresnel = Engine::PropertyId("_RimFresnel");
    int srcBlend = Engine::PropertyId("_SrcBlend");
    int dstBlend = Engine::PropertyId("_DstBlend");
    int zWrite = Engine::PropertyId("_ZWrite");
    int cullMode = Engine::PropertyId("_CullMode");
    int mainColor = Engine::PropertyId("_MainColor");
    int channelRgb = Engine::PropertyId("ENABLE_MAIN_TEX_USE_CHANNEL_RGB");
    int alphaBlend = Engine::PropertyId("ENABLE_ALPHA_BLEND");
    int param = Engine::PropertyId("_PostEffectParam");
    int tex = Engine::PropertyId("_PostEffectTex");
};

const EffectIds& Ids() {
    return Engine::Service<EffectIds>();
}

/// Runs `write` on the cloned material of every item that has a renderer and a material.
template <class Write>
void ForEachClone(const SharedRenderList& list, PartClones& clones, Write&& write) {
    if (!list) {
        return;
    }
    for (size_t index = 0; index < list->size(); ++index) {
        if (Engine::Material* material = clones.Get(index, (*list)[index])) {
            write(*material);
        }
    }
}

/// The dissolve's step per frame, by the band that the progress is in.
float DissolveStep(float progress) {
    // The limits are inclusive and the step ignores frame time. Going from 0 to 1 takes about 59
    // frames, close to one second at 60 frames per second and two at 30.
    if (progress <= 0.2f) {
        return 0.01f;
    }
    if (progress <= 0.4f) {
        return 0.015f;
    }
    if (progress <= 0.6f) {
        return 0.02f;
    }
    if (progress <= 0.8f) {
        return 0.04f;
    }
    return 0.02f;
}

}  // namespace

Engine::Material* PartClones::Get(size_t index, const ActorRender::RenderItem& item) {
    if (!item.renderer) {
        return nullptr;
    }
    if (index >= clones.size()) {
        clones.resize(index + 1);
    }
    Engine::Ref<Engine::Material>& clone = clones[index];
    const std::vector<Engine::Ref<Engine::Material>>& slots = item.renderer->SharedMaterials();
    // A clone is reused only while it sits in the renderer's first slot. Once another material is
    // there, for example after a fade returned the shared ones, the manager is asked again, since
    // the part would no longer show writes to the old clone.
    if (!clone || slots.empty() || slots.front() != clone) {
        clone = MaterialMgr::Instance().GetClonedMaterial(item.renderer.Get());
    }
    return clone.Get();
}

void ActorRenderBlinkEffect::PlayEffect() {
    if (isPlaying || !renderList) {
        return;
    }
    isPlaying = true;
    blinkTime = blinkFadeInTotalTime = kBlinkIn;
    blinkHoldTime = kBlinkHold;
    blinkOutTime = blinkFadeOutTotalTime = kBlinkOut;
    const EffectIds& ids = Ids();
    ForEachClone(renderList, clones, [&](Engine::Material& material) {
        material.SetKeyword(ids.rim, true);
        material.SetFloat(ids.rimIntensity, kBlinkStartIntensity);
        material.SetFloat(ids.rimFresnel, kBlinkFresnel);
    });
}

void ActorRenderBlinkEffect::StopEffect() {
    if (!isPlaying) {
        return;
    }
    isPlaying = false;
    const int rim = Ids().rim;
    ForEachClone(renderList, clones, [&](Engine::Material& material) { material.SetKeyword(rim, false); });
}

void ActorRenderBlinkEffect::UpdateEffect() {
    if (!isPlaying) {
        return;
    }
    const float delta = Engine::Time::DeltaTime();
    float level = 0.0f;
    // The level is read before the timer moves, so the first frame writes 0 and, with 0.01 s
    // frames, the second writes half the peak. Time left over from a phase is not carried on, so
    // even after a long frame the hold gets at least one frame at full level.
    if (blinkTime > 0.0f) {
        level = 1.0f - blinkTime / blinkFadeInTotalTime;
        blinkTime -= delta;
    } else if (blinkHoldTime > 0.0f) {
        blinkHoldTime -= delta;
        level = 1.0f;
    } else if (blinkOutTime > 0.0f) {
        const float before = blinkOutTime;
        blinkOutTime -= delta;
        if (blinkOutTime <= 0.0f) {
            StopEffect();
            return;
        }
        // With 0.125 s of the 0.25 s left the level is 0.5, so the rim is written at 5.
        level = before / blinkFadeOutTotalTime;
    }
    WriteRim(level * kBlinkPeak);
}

void ActorRenderBlinkEffect::WriteRim(float intensity) const {
    const int id = Ids().rimIntensity;
    ForEachClone(renderList, clones, [&](Engine::Material& material) { material.SetFloat(id, intensity); });
}

void ActorRenderFadeEffect::CallOnce(std::function<void()>& slot) {
    if (std::function<void()> callback = std::exchange(slot, nullptr)) {
        callback();
    }
}

// Starts go through here because UpdateEffect needs isPlaying and the two methods below do not set
// it. It is set first since a cancelled fade's callback may call StopEffect, which returns at once
// while the flag is false.
void ActorRenderFadeEffect::PlayEffect(bool isFadeIn, float fadeTime, std::function<void()> callback) {
    isPlaying = true;
    if (isFadeIn) {
        PlayFadeIn(fadeTime, std::move(callback));
    } else {
        PlayFadeout(fadeTime, std::move(callback));
    }
}

// The new fade is stored before the cancelled one's callback runs, so that callback may itself
// start another fade. A fade-in that was already running is replaced and its callback dropped
// uncalled.
void ActorRenderFadeEffect::PlayFadeIn(float time, std::function<void()> callback) {
    fadein = fadeinTotal = time;
    fadeinCallback = std::move(callback);
    if (fadeout > 0.0f) {
        fadeout = fadeoutTotal = -1.0f;
        // An interrupted fade-out is cut to fully transparent, matching the 0 that the fade-in
        // starts from.
        SetAlpha(0.0f);
        CallOnce(fadeoutCallback);
    }
}

void ActorRenderFadeEffect::PlayFadeout(float time, std::function<void()> callback) {
    fadeout = fadeoutTotal = time;
    fadeoutCallback = std::move(callback);
    if (fadein > 0.0f) {
        fadein = fadeinTotal = -1.0f;
        CallOnce(fadeinCallback);
    }
}

void ActorRenderFadeEffect::UpdateEffect() {
    if (!isPlaying) {
        return;
    }
    if (fadeout > 0.0f) {
        UpdateFadeOutEffect();
    } else if (fadein > 0.0f) {
        UpdateFadeInEffect();
    }
}

void ActorRenderFadeEffect::UpdateFadeOutEffect() {
    // Alpha is written before the time is taken off: a 0.5 s fade in 0.125 s frames writes 1,
    // 0.75, 0.5 and 0.25, then ends without writing 0.
    SetAlpha(fadeout / fadeoutTotal);
    fadeout -= Engine::Time::DeltaTime();
    // A fixed step lands exactly on 0, which ends the fade as well.
    if (fadeout <= 0.0f) {
        // Reset before the callback, so that Finish can tell a fade started by it from the one
        // that ended.
        fadeout = fadeoutTotal = -1.0f;
        Finish(fadeoutCallback);
    }
}

void ActorRenderFadeEffect::UpdateFadeInEffect() {
    SetAlpha(1.0f - fadein / fadeinTotal);
    fadein -= Engine::Time::DeltaTime();
    if (fadein <= 0.0f) {
        fadein = fadeinTotal = -1.0f;
        Finish(fadeinCallback);
    }
}

void ActorRenderFadeEffect::Finish(std::function<void()>& callback) {
    // The callback runs while the parts still draw with their faded clones, so a caller can hide
    // the actor before StopEffect brings the shared materials back.
    CallOnce(callback);
    // A fade that the callback started runs on; only the one that ended stops here.
    if (fadein > 0.0f || fadeout > 0.0f) {
        return;
    }
    StopEffect();
}

void ActorRenderFadeEffect::SetAlpha(float alpha) const {
    const EffectIds& ids = Ids();
    ForEachClone(renderList, clones, [&](Engine::Material& material) {
        material.SetFloat(ids.srcBlend, kBlendSrcAlpha);
        material.SetFloat(ids.dstBlend, kBlendOneMinusSrcAlpha);
        material.SetFloat(ids.zWrite, kOn);
        material.SetFloat(ids.cullMode, kCullBack);
        // This clears the whole keyword set, so it has to come before the two keywords that the
        // fade switches on.
        material.SetShaderKeywords({});
        material.SetKeyword(ids.channelRgb, true);
        material.SetKeyword(ids.alphaBlend, true);
        const Engine::PropertySheet& values = material.Values();
        // Only alpha changes; the colour comes from the value stored on the clone, or from the
        // lookup by name when none is stored.
        const Engine::PropertySheet::Value* stored = values.Find(ids.mainColor);
        Engine::Vector4 color = stored ? Engine::Vector4(values.Floats(*stored)[0], values.Floats(*stored)[1],
                                                         values.Floats(*stored)[2], values.Floats(*stored)[3])
                                       : material.GetVector("_MainColor");
        color.w = alpha;
        material.SetVector(ids.mainColor, color);
    });
}

void ActorRenderFadeEffect::StopEffect() {
    if (!isPlaying) {
        return;
    }
    isPlaying = false;
    fadeout = fadeoutTotal = fadein = fadeinTotal = -1.0f;
    // Stopping early drops pending callbacks without calling them; a normal end has already taken
    // its own out in CallOnce.
    fadeoutCallback = nullptr;
    fadeinCallback = nullptr;
    if (!renderList) {
        return;
    }
    MaterialMgr& materials = MaterialMgr::Instance();
    for (const ActorRender::RenderItem& item : *renderList) {
        if (item.renderer) {
            materials.ResumeSharedMaterials(item.renderer.Get());
        }
    }
}

void ActorRenderDissolveEffect::SetTexture(const Engine::Ref<Engine::Texture>& texture) {
    // PlayEffect does nothing while playing, and it is what hands the texture to the clones, so
    // the old run has to end before a new texture can show.
    StopEffect();
    dissolveTexture = texture;
}

void ActorRenderDissolveEffect::PlayEffect() {
    if (isPlaying || !renderList || !dissolveTexture) {
        return;
    }
    isPlaying = true;
    const EffectIds& ids = Ids();
    ForEachClone(renderList, clones, [&](Engine::Material& material) {
        OptimizeShaderKeywordAsset::EnableKeyword(&material, "Dissolve", true);
        // Progress lives in x of this vector on each clone, not in the effect, so writing 0 here
        // restarts the dissolve.
        material.SetVector(ids.param, Engine::Vector4(0.0f));
        material.SetTexture(ids.tex, dissolveTexture);
        material.SetTextureScale("_PostEffectTex", {1.0f, 1.0f});
    });
}

void ActorRenderDissolveEffect::UpdateEffect() {
    if (!isPlaying) {
        return;
    }
    const int param = Ids().param;
    ForEachClone(renderList, clones, [&](Engine::Material& material) {
        const float progress = material.Values().GetVector(param).x;
        // At 1 the writes stop but isPlaying stays true, which holds the parts dissolved until
        // StopEffect. The min keeps a last step such as 0.99 + 0.02 from passing 1.
        if (progress < 1.0f) {
            material.SetVector(param, {std::min(progress + DissolveStep(progress), 1.0f), 0.0f, 0.0f, 0.0f});
        }
    });
}

void ActorRenderDissolveEffect::StopEffect() {
    if (!isPlaying) {
        return;
    }
    isPlaying = false;
    ForEachClone(renderList, clones,
                 [](Engine::Material& material) { OptimizeShaderKeywordAsset::DisableKeyword(&material, "Dissolve"); });
}

}  // namespace Game
