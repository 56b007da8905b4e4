/*
 * Keeps an ordered list of post effects for an object and writes it into copies of its renderers'
 * materials. The setters add or remove one entry by type, and each change leads to
 * UpdatePostEffectParams, which applies the whole list again. Copies come from MaterialMgr and are
 * given back to it when the list becomes empty, so there is no per-effect undo. The renderer list
 * is built at first use and then kept.
 */
#include "game/presentation/materials/QVPostEffectHelper.h"

#include <algorithm>

#include "engine/base/Service.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "game/presentation/materials/MaterialMgr.h"
#include "game/presentation/materials/OptimizeShaderKeywordAsset.h"

namespace Game {
namespace {

struct PostEffectIds {
    int keyword = Engine::PropertyId(OptimizeShaderKeywordAsset::kPostEffectKeyword);
    int type = Engine::PropertyId("_PostEffectType");
    int param = Engine::PropertyId("_PostEffectParam");
    int rimColor = Engine::PropertyId("_RimBingDongColor");
    int rimIntensity = Engine::PropertyId("_RimBingDongIntensity");
    int rimFresnel = Engine::PropertyId("_RimBingDongFresnel");
};

const PostEffectIds& Ids() {
    return Engine::Service<PostEffectIds>();
}

}  // namespace

void QVPostEffectHelper::Describe(Engine::TypeBuilder<QVPostEffectHelper>& type) {
    type.Named("QVPostEffectHelper").Base<Engine::Component>();
    type.Stored<&QVPostEffectHelper::isApplyChildren>("isApplyChildren");
}

// Calling this again for the same object reuses its helper, but the flag passed last takes effect
// for everyone who shares it.
Engine::Ref<QVPostEffectHelper> QVPostEffectHelper::Get(Engine::GameObject& target, bool isApplyChildren) {
    const Engine::Ref<QVPostEffectHelper> helper = target.GetOrAddComponent<QVPostEffectHelper>();
    helper->SetApplyChildren(isApplyChildren);
    return helper;
}

void QVPostEffectHelper::SetApplyChildren(bool value) {
    // A real change discards the built list, including one given through SetRenderList; setting
    // the same value keeps it.
    if (isApplyChildren != value) {
        renderListBuilt = false;
        isApplyChildren = value;
    }
}

const std::vector<Engine::Ref<Engine::Renderer>>& QVPostEffectHelper::RenderList() {
    if (!renderListBuilt) {
        // Marked as built even when no renderer is found, so the search is not repeated. Renderers
        // added to the object later are missed until the list is set or the flag changes.
        renderListBuilt = true;
        renderList.clear();
        if (isApplyChildren) {
            // Inactive children are included, so they already carry the effect when they are
            // shown.
            renderList = GetGameObject().GetComponentsInChildren<Engine::Renderer>(Engine::Inactive::Include);
        } else if (const Engine::Ref<Engine::Renderer> own = GetGameObject().GetComponent<Engine::Renderer>()) {
            renderList.push_back(own);
        }
    }
    return renderList;
}

void QVPostEffectHelper::SetRenderList(std::vector<Engine::Ref<Engine::Renderer>> renderers) {
    renderList = std::move(renderers);
    renderListBuilt = true;
}

void QVPostEffectHelper::AddPostEffect(PostEffectInfo info) {
    // One entry per type: an older one is removed and the new one goes to the end, which also
    // decides the final type. Adding HDTexture, NormalGray and HDTexture again leaves [NormalGray,
    // HDTexture], so the type ends as HDTexture.
    std::erase_if(postEffectInfos,
                  [&](const PostEffectInfo& present) { return present.postEffectType == info.postEffectType; });
    postEffectInfos.push_back(std::move(info));
    UpdatePostEffectParams();
}

void QVPostEffectHelper::DelPostEffect(PostEffectType type) {
    // The materials are written again only if an entry was really removed, so switching off an
    // absent effect costs no update.
    if (std::erase_if(postEffectInfos, [&](const PostEffectInfo& present) { return present.postEffectType == type; })) {
        UpdatePostEffectParams();
    }
}

void QVPostEffectHelper::ClearAllPostEffect() {
    if (!postEffectInfos.empty()) {
        postEffectInfos.clear();
        UpdatePostEffectParams();
    }
}

// Writes the present entries again, for instance after SetRenderList, which does not apply them
// itself.
void QVPostEffectHelper::RefreshPostEffect() {
    if (!postEffectInfos.empty()) {
        UpdatePostEffectParams();
    }
}

void QVPostEffectHelper::SetIsHdTexture(bool on) {
    on ? AddPostEffect({.postEffectType = HDTexture}) : DelPostEffect(HDTexture);
}

void QVPostEffectHelper::SetIsGray(bool on) {
    on ? AddPostEffect({.postEffectType = NormalGray}) : DelPostEffect(NormalGray);
}

void QVPostEffectHelper::SetIsMultiColor(bool on, float r, float g, float b, float a) {
    if (!on) {
        DelPostEffect(MultiColor);
        return;
    }
    AddPostEffect({.postEffectType = MultiColor, .vectors = {{Ids().param, {r, g, b, a}}}});
}

void QVPostEffectHelper::SetIsSpecialGray(bool on, float x, float y, float z, float w) {
    if (!on) {
        DelPostEffect(SpecialGray);
        return;
    }
    // Uses the same parameter as MultiColor, so when both are present the later entry's vector is
    // the one that remains.
    AddPostEffect({.postEffectType = SpecialGray, .vectors = {{Ids().param, {x, y, z, w}}}});
}

void QVPostEffectHelper::SetIsBingDong(bool on, float r, float g, float b, float a, float rimIntensity,
                                       float rimFresnel) {
    if (!on) {
        DelPostEffect(Rim);
        return;
    }
    const PostEffectIds& ids = Ids();
    // The rim values have properties of their own and do not overwrite the shared parameter
    // vector.
    AddPostEffect({.postEffectType = Rim,
                   .vectors = {{ids.rimColor, {r, g, b, a}}},
                   .floats = {{ids.rimIntensity, rimIntensity}, {ids.rimFresnel, rimFresnel}}});
}

void QVPostEffectHelper::SetIsRuntimeAdditionalLights(bool on) {
    on ? AddPostEffect({.postEffectType = RuntimeAdditionalLights}) : DelPostEffect(RuntimeAdditionalLights);
}

void QVPostEffectHelper::UpdatePostEffectParams() {
    const PostEffectIds& ids = Ids();
    const bool active = !postEffectInfos.empty();
    MaterialMgr& materials = MaterialMgr::Instance();
    for (const Engine::Ref<Engine::Renderer>& renderer : RenderList()) {
        if (!renderer) {
            continue;
        }
        if (!active) {
            // Still holds the state of the previous run here: materials are given back only if
            // effects were active before. The keyword and parameters vanish with the copies, along
            // with anything else written to them.
            if (keywordEnable) {
                materials.ResumeSharedMaterials(renderer.Get());
            }
            continue;
        }
        // Asked for on every run; the manager keeps its first record, so repeated updates do not
        // lose the original material.
        const Engine::Ref<Engine::Material> material = materials.GetClonedMaterial(renderer.Get());
        if (!material) {
            continue;
        }
        material->SetKeyword(ids.keyword, true);
        // Without the type property the keyword is still switched on, but no parameters are
        // written.
        if (!material->HasProperty(ids.type)) {
            continue;
        }
        // The type ends as the last entry's, while every entry's parameters are written.
        for (const PostEffectInfo& info : postEffectInfos) {
            material->SetFloat(ids.type, static_cast<float>(info.postEffectType));
            for (const auto& param : info.vectors) {
                material->SetVector(param.key, param.value);
            }
            for (const auto& param : info.floats) {
                material->SetFloat(param.key, param.value);
            }
            for (const auto& param : info.colors) {
                material->SetVector(param.key, param.value.ToVector());
            }
        }
    }
    // Updated after the loop, because every renderer in it has to see the previous state.
    keywordEnable = active;
}

}  // namespace Game
