/*
 * Compares two ways of driving the same material effects on a crowd of figures. Effects starts
 * fades, blinks and dissolves through ActorRender and then steps the runtime, while FlatLoop
 * computes the values itself and writes them straight into the materials before its step. Both
 * build an identical Crowd, which offers its content twice: figures for the component path and
 * materials for the flat one. Both count frames from 0 and test the same intervals, so their
 * restarts fall on the same frames.
 */
#include <algorithm>
#include <vector>

#include "engine/base/Log.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture2D.h"
#include "engine/object/ObjectStore.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "game/presentation/PresentationModule.h"
#include "game/presentation/actor/ActorRender.h"
#include "game/presentation/materials/OptimizeShaderKeywordAsset.h"
#include "support/Goal.h"

namespace Game {
namespace {

constexpr int kActors = 100;
constexpr int kItems = 4;
constexpr float kFrame = 1.0f / 30.0f;
constexpr int kBlinkEvery = 10;      ///< Frames; a blink lasts 9.
constexpr int kDissolveEvery = 60;   ///< Frames; a dissolve over noise is done within 50.
constexpr float kFadeTime = 1.0e6f;  ///< A fade-out that runs for the whole benchmark.

/// 100 figures of four parts of role material, under the keyword asset that the game starts with.
struct Crowd {
    Crowd() : runtime({.frameStep = kFrame}) {
        Engine::Service<Engine::Console>().enabled = false;
        Engine::TypeRegistry& types = Engine::Service<Engine::TypeRegistry>();
        Engine::RegisterGraphicsTypes(types);
        RegisterPresentationTypes(types);
        auto& keywords = Engine::Service<Engine::ObjectStore>().Make<OptimizeShaderKeywordAsset>();
        keywords.keywords = {{1, "HDTexture"}, {8, "Dissolve"}, {64, "ClipRect"}};
        // The keyword asset is active before the first material or ActorRender is made.
        keywords.Activate();
        keywordAsset = keywords;
        noise = Engine::Create<Engine::Texture2D>(4, 4, Engine::TextureFormat::RGBA32, false);
        const auto shader = Engine::Shader::Find("QVSRP/Standard/QVRole_Pbr");
        for (int actor = 0; actor < kActors; ++actor) {
            const auto figure = Engine::GameObject::Create("figure");
            // Declared inside the loop because it is moved out below; the next figure starts with
            // an empty list.
            ActorRender::RenderList list;
            for (int item = 0; item < kItems; ++item) {
                const auto part = Engine::GameObject::Create("part", Engine::Ref(&figure->GetTransform()));
                const auto renderer = part->AddComponent<Engine::MeshRenderer>();
                // Parts share the shader but not the material, so 100 * 4 = 400 materials are
                // written independently.
                const auto material = Engine::Create<Engine::Material>(shader);
                renderer->SetSharedMaterial(material);
                list.push_back({renderer, material, nullptr, material, false});
                // These are the same materials that the render lists hold, in figure order, so a
                // write through this vector changes what the figures' renderers use.
                materials.push_back(material);
            }
            // The list goes in through the callback of AddComponent, so it is set as part of
            // adding the component and not in a later call.
            figures.push_back(
                figure->AddComponent<ActorRender>([&](ActorRender& added) { added.SetRenderList(std::move(list)); }));
        }
    }

    Engine::Runtime runtime;
    Engine::Ref<OptimizeShaderKeywordAsset> keywordAsset;
    Engine::Ref<Engine::Texture2D> noise;
    std::vector<Engine::Ref<ActorRender>> figures;
    std::vector<Engine::Ref<Engine::Material>> materials;
};

void Effects(benchmark::State& state) {
    Crowd crowd;
    for (const auto& figure : crowd.figures) {
        // Started once, outside the timed loop. At 1/30 s a frame, this fade would need about 30
        // million frames to end.
        figure->PlayFadeEffect(false, kFadeTime, [] {});
    }
    int frame = 0;
    for (auto _ : state) {
        // Frame 0 passes both tests, so blink and dissolve start together there and at multiples
        // of 60. At 10, 20, 30, 40 and 50 a blink starts alone.
        if (frame % kBlinkEvery == 0) {
            for (const auto& figure : crowd.figures) {
                figure->PlayBlinkEffect();
            }
        }
        if (frame % kDissolveEvery == 0) {
            for (const auto& figure : crowd.figures) {
                figure->PlayDissolveEffect(crowd.noise);
            }
        }
        crowd.runtime.StepFrame();
        ++frame;
    }
}

/// The same values written by property id into 400 materials in one flat loop each frame: the blink's rim, the
/// fade's blend state, keywords and alpha, and the dissolve's progress, with the same restarts.
void FlatLoop(benchmark::State& state) {
    // The ActorRender components exist here too, but no effect is started on them, so what they
    // cost when idle falls on this loop as well.
    Crowd crowd;
    // Ids are resolved once, ahead of the loop, so the timed part pays for the writes and not for
    // looking up names.
    const int rim = Engine::PropertyId("ENABLE_RIM");
    const int rimIntensity = Engine::PropertyId("_RimIntensity");
    const int rimFresnel = Engine::PropertyId("_RimFresnel");
    const int srcBlend = Engine::PropertyId("_SrcBlend");
    const int dstBlend = Engine::PropertyId("_DstBlend");
    const int zWrite = Engine::PropertyId("_ZWrite");
    const int cullMode = Engine::PropertyId("_CullMode");
    const int mainColor = Engine::PropertyId("_MainColor");
    const int channelRgb = Engine::PropertyId("ENABLE_MAIN_TEX_USE_CHANNEL_RGB");
    const int alphaBlend = Engine::PropertyId("ENABLE_ALPHA_BLEND");
    const int postEffect = Engine::PropertyId("ENABLE_POST_EFFECT");
    const int postType = Engine::PropertyId("_PostEffectType");
    const int param = Engine::PropertyId("_PostEffectParam");
    const int tex = Engine::PropertyId("_PostEffectTex");
    const int texScale = Engine::PropertyId("_PostEffectTex_ST");
    const std::vector<std::string> noKeywords;
    float blink = 0.0f;
    float fade = kFadeTime;
    int frame = 0;
    for (auto _ : state) {
        const bool blinkStarts = frame % kBlinkEvery == 0;
        const bool dissolveStarts = frame % kDissolveEvery == 0;
        if (blinkStarts) {
            blink = 0.0f;
        }
        // Advanced before it is used, so the first frame of a blink sees 1/30 s and not 0.
        blink += kFrame;
        // Rises until 0.02 s, holds 1 until 0.05 s, then falls by 1 a second. The first frame of a
        // blink, at 0.033 s, gives 1; the second, at 0.067 s, about 0.933; the tenth, at 0.333 s,
        // about 0.667, after which the blink restarts.
        const float level = blink < 0.02f ? blink / 0.02f : blink < 0.05f ? 1.0f : std::max(0.0f, 1.0f - blink);
        // Starts at 1 and hardly moves: after a thousand frames it is still above 0.999.
        const float alpha = fade / kFadeTime;
        fade -= kFrame;
        for (const auto& material : crowd.materials) {
            Engine::Material& m = *material;
            if (blinkStarts) {
                m.SetKeyword(rim, true);
                m.SetFloat(rimFresnel, 4.0f);
            }
            // Progress goes back to 0 before it is read further down, so a restarted dissolve
            // already reaches 0.02 in the same frame.
            if (dissolveStarts) {
                m.SetKeyword(postEffect, true);
                m.SetFloat(postType, 8.0f);
                m.SetVector(param, Engine::Vector4(0.0f));
                m.SetTexture(tex, crowd.noise);
                m.SetVector(texScale, {1, 1, 0, 0});
            }
            m.SetFloat(rimIntensity, level * 10.0f);
            m.SetFloat(srcBlend, 5.0f);
            m.SetFloat(dstBlend, 10.0f);
            m.SetFloat(zWrite, 1.0f);
            m.SetFloat(cullMode, 2.0f);
            // The empty list is set before the two keywords below, so those two are turned on
            // after it in each frame.
            m.SetShaderKeywords(noKeywords);
            m.SetKeyword(channelRgb, true);
            m.SetKeyword(alphaBlend, true);
            // White is the fallback for a material that holds no colour yet. Only w is replaced,
            // so the rgb part carries over from frame to frame.
            Engine::Vector4 color = m.Values().GetVector(mainColor, {1, 1, 1, 1});
            color.w = alpha;
            m.SetVector(mainColor, color);
            const float progress = m.Values().GetVector(param).x;
            // The step is capped at 1, and from then on the write is skipped; until the next
            // restart, a finished dissolve costs only the read.
            if (progress < 1.0f) {
                m.SetVector(param, {std::min(progress + 0.02f, 1.0f), 0, 0, 0});
            }
        }
        crowd.runtime.StepFrame();
        ++frame;
    }
}

const Bench::Goal kEffects("100 figures of 4 parts in blink, fade and dissolve, against a flat loop over 400 materials",
                           Effects, FlatLoop, 1.5);

}  // namespace
}  // namespace Game
