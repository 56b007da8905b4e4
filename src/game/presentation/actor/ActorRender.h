#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/OrderedMap.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"
#include "engine/scene/Component.h"

namespace Engine {
class Animator;
class MeshRenderer;
class SkinnedMeshRenderer;
}  // namespace Engine

namespace SrpEngine::Terrain {
class TerrainDetailTouchEffect;
}

namespace SrpEngine::Modules {
class SRPActor;
}

namespace Game {

class AnimatorCull;
class GameObjectAttach;
class IActorRenderEffect;
class QVPostEffectHelper;

enum class ActoRenderEffectType { DissolveEffect = 0, FadeEffect = 1, BlinkEffect = 2 };

/// The rendering face of an actor, on the root of every actor and of actor models shown in the UI. It owns the list
/// of the actor's drawn parts, switches them between three material sets by quality, moves them between layers for
/// culling and shadows, forces them off on request, swaps main textures, passes shader post effects to the actor and
/// its attached effects, and plays the blink, fade and dissolve.
class ActorRender final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ActorRender>& type);

    enum MaterialQuality : int { Default = -1, Pbr = 0, Ui = 1, Hd = 2 };

    /// One drawn part of the actor; items without a renderer are skipped by everything.
    struct RenderItem {
        static void Describe(Engine::TypeBuilder<RenderItem>& type);
        Engine::Ref<Engine::Renderer> renderer;
        Engine::Ref<Engine::Material> pbrMaterial;
        Engine::Ref<Engine::Material> uiMaterial;
        Engine::Ref<Engine::Material> hdMaterial;
        bool notCastShadow = false;
    };
    using RenderList = std::vector<RenderItem>;

    ActorRender();
    ~ActorRender() override;

    void SetRenderList(RenderList list);
    const RenderList& GetRenderList() const { return renderList; }
    std::vector<Engine::Ref<Engine::Renderer>> GetRenderers() const;
    const std::vector<Engine::Ref<Engine::MeshRenderer>>& GetMeshRenderers() const { return meshRenderers; }
    std::vector<Engine::Ref<Engine::SkinnedMeshRenderer>> GetSkinnedMeshRenderers() const;
    Engine::Ref<AnimatorCull> GetAnimatorCull();
    Engine::Ref<Engine::Animator> GetAnimator();
    Engine::GameObject& GetGameObject() const { return Component::GetGameObject(); }

    /// A value outside -1..2 acts as Default.
    void SetMaterialQuality(int quality);
    int GetMaterialQuality() const { return materialQuality; }
    void SetRenderOverrideMaterial(const Engine::Ref<Engine::Material>& material);
    void SetMaterialKeyword(std::string_view keyword, bool enable);
    void SetIsLerpProbe(bool on, bool force);
    void SetMainTexture(const Engine::Ref<Engine::Texture>& texture);
    void ResetMainTexture();
    void SetDyeingColor(bool isDyeing, float r, float g, float b, float a, std::string_view json);

    /// The actor's helper, made on first read, working on exactly the items' renderers.
    Engine::Ref<QVPostEffectHelper> PostEffectHelper();
    void RefreshPostEffect();
    void SetIsHdTexture(bool on);
    void SetIsGray(bool on);
    void SetIsBingDong(bool on, float r, float g, float b, float a, float rimIntensity, float rimFresnel);
    void SetIsMultiColor(bool on, float r, float g, float b, float a);
    void SetIsSpecialGray(bool on, float x, float y, float z, float w);
    void SetIsRuntimeAdditionalLights(bool on);
    void ClearAllPostEffect();

    void SetIsCastShadow(bool cast);
    void SetIsCulled(bool culled);
    bool IsCulled() const { return isCulled; }
    /// Ignored while culled; items on the UI layers always draw.
    void SetForceRendererOff(bool off);
    void SetIsShowWaterReflection(bool show);
    void SetIsDisableAllAttachEffects(bool disable, int bias);
    void ForceSetLodMode(bool high, bool low);
    void SetTerrainDetailTouchEffect(bool on);
    bool HasTerrainDetailTouchEffect() const { return static_cast<bool>(terrainDetailTouchEffect); }

    /// The actor's effect of the type, made on the current item list when missing; null for another value.
    IActorRenderEffect* GetRenderEffect(int type);
    void PlayDissolveEffect(const Engine::Ref<Engine::Texture>& texture);
    void PlayFadeEffect(bool isFadeIn, float time, std::function<void()> callback);
    void PlayBlinkEffect();
    void StopAllRenderEffects();

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void UpdateSharedMaterial();
    /// The actor's record in the render engine, looked up once.
    SrpEngine::Modules::SRPActor* SrpActor();
    /// Runs `call` on every attach point below the actor, inactive ones too.
    void ForEachAttach(const std::function<void(GameObjectAttach&)>& call) const;

    RenderList renderList;
    int materialQuality = Default;
    bool isCastShadow = false;
    bool isCulled = false;
    bool isLerpProbe = false;
    bool isDisableAllAttachEffect = false;
    int effectQualityBias = -1;
    Engine::Ref<Engine::Material> overrideMaterial;
    bool isChangeMainTex = false;
    Engine::OrderedMap<Engine::Ref<Engine::Renderer>, Engine::Ref<Engine::Texture>> mainDir;
    std::vector<Engine::Ref<GameObjectAttach>> allAttachEffects;
    std::vector<std::unique_ptr<IActorRenderEffect>> rendEffects;
    std::vector<Engine::Ref<Engine::MeshRenderer>> meshRenderers;
    Engine::Ref<AnimatorCull> animatorCull;
    std::unique_ptr<SrpEngine::Terrain::TerrainDetailTouchEffect> terrainDetailTouchEffect;
    Engine::Ref<QVPostEffectHelper> postEffectHelper;
    Engine::Ref<SrpEngine::Modules::SRPActor> srpActor;
    bool srpActorFound = false;
};

/// Every live actor renderer, for hiding or showing all actors at once. Profiling hears of actors through its
/// events.
class ActorRenders {
public:
    static ActorRenders& Instance();

    void AddActorRender(ActorRender& actor);
    void RemoveActorRender(ActorRender& actor);
    void SetForceRendererOff(bool off);
    size_t Count() const { return actorRenderDic.size(); }

    Engine::Event<ActorRender&> ActorEnabled;
    Engine::Event<ActorRender&> ActorDisabled;
    Engine::Event<ActorRender&> ActorDestroyed;

private:
    Engine::OrderedMap<Engine::Ref<ActorRender>, bool> actorRenderDic;
};

}  // namespace Game
