#pragma once

#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Renderer.h"
#include "engine/scene/Component.h"
#include "game/presentation/scene/ShaderKeywords.h"

namespace Corvane {

class CorvaneRenderer;
class RenderEffectManager;

/// An effect that a manager applies to the wrappers it takes effect on.
class RenderEffect : public Engine::Component {
public:
    virtual bool IsStatic() const = 0;
    virtual RenderEffectManager* EffectManager() const = 0;
    virtual bool IsTakeEffect(const CorvaneRenderer& renderer) const = 0;

protected:
    void OnCreate() override { Register(); }
    void OnEnable() override { Register(); }
    void OnDisable() override { Unregister(); }
    void OnDestroy() override { Unregister(); }

private:
    friend class RenderEffectManager;

    void Register();
    void Unregister();

    bool registered = false;
    bool inStaticList = false;
};

/// Adds keywords and property values to the wrappers that its effects take effect on, each time a camera is about
/// to draw them. It joins the wrappers' list of managers when made and leaves it when destroyed.
class RenderEffectManager {
public:
    using EffectList = std::list<RenderEffect*>;

    RenderEffectManager();
    virtual ~RenderEffectManager();
    RenderEffectManager(const RenderEffectManager&) = delete;
    RenderEffectManager& operator=(const RenderEffectManager&) = delete;

    EffectList::iterator AddStaticEffect(RenderEffect& effect);
    EffectList::iterator AddDynamicEffect(RenderEffect& effect);
    void RemoveStaticEffect(EffectList::iterator entry) { staticEffects.erase(entry); }
    void RemoveDynamicEffect(EffectList::iterator entry) { dynamicEffects.erase(entry); }
    void SetupRenderer(CorvaneRenderer& renderer, ShaderKeywords& keywords,
                       std::shared_ptr<Engine::MaterialPropertyBlock>& block);

protected:
    virtual void SetupRendererStart(CorvaneRenderer& renderer, ShaderKeywords& keywords,
                                    std::shared_ptr<Engine::MaterialPropertyBlock>& block) = 0;
    virtual void SetupRendererEffect(CorvaneRenderer& renderer, RenderEffect& effect, ShaderKeywords& keywords,
                                     std::shared_ptr<Engine::MaterialPropertyBlock>& block) = 0;
    virtual void SetupRendererEnd(CorvaneRenderer& renderer, ShaderKeywords& keywords,
                                  std::shared_ptr<Engine::MaterialPropertyBlock>& block) = 0;

private:
    friend class RenderEffect;

    EffectList staticEffects;
    EffectList dynamicEffects;
    std::unordered_map<int32_t, std::vector<RenderEffect*>> staticCache;  ///< By the renderer's instance id.
    std::vector<RenderEffect*> cacheList;
    std::list<RenderEffectManager*>::iterator registerNode;
    std::unordered_map<RenderEffect*, EffectList::iterator> nodes;
};

/// The framework's wrapper around the engine renderer on its object. Code gives it a material list, a render queue,
/// up to 32 keywords and a property block; each time a camera is about to draw the renderer, the registered managers
/// add theirs, and the renderer gets either the wrapper's own materials or shared variants of them made for the
/// queue and keywords. Custom bounds let the culling cameras leave it out where none of its boxes is in view.
class CorvaneRenderer final : public Engine::Component, public Engine::WillRenderListener {
public:
    static void Describe(Engine::TypeBuilder<CorvaneRenderer>& type);

    static std::list<RenderEffectManager*>::iterator RegisterEffectManager(RenderEffectManager& manager);
    static void UnregisterEffectManager(std::list<RenderEffectManager*>::iterator entry);
    static std::list<RenderEffectManager*>& EffectManagers();

    const std::vector<Engine::Ref<Engine::Material>>& Materials() const { return materials; }
    void SetMaterials(std::vector<Engine::Ref<Engine::Material>> values);
    int RenderQueue() const { return renderQueue; }
    void SetRenderQueue(int value) { renderQueue = value; }
    bool IsStatic() const { return isStatic; }
    void SetIsStatic(bool value) { isStatic = value; }
    const std::vector<Engine::Bounds>& CustomBounds() const { return customBounds; }
    Engine::Ref<Engine::Renderer> EngineRenderer();
    /// Made when missing.
    std::shared_ptr<Engine::MaterialPropertyBlock> PropertyBlock();
    void ClearPropertyBlock() { propertyBlock.reset(); }
    const ShaderKeywords& Keywords() const { return keywords; }

    std::vector<Engine::Ref<Engine::Component>> FindAllEffect() const { return {}; }
    void SetDefaultMaterial() {}
    void AddDefaultMaterial() {}
    /// Throw for an index outside 0..31, changing nothing.
    void SetKeyword(int index) { keywords.SetKeyword(index); }
    void UnsetKeyword(int index) { keywords.UnsetKeyword(index); }
    void SetCustomBounds(std::vector<Engine::Bounds> bounds);
    void ClearCustomBounds();

    /// Hands the engine renderer the materials and values for the next draws.
    void Apply();
    bool IsCullingRegistered() const { return cullingRegistered; }

private:
    friend class CullingManager;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnWillRenderObject(Engine::Camera& camera) override;

    bool VariantsHold(const ShaderKeywords& applied) const;
    void RegisterCulling();
    void UnregisterCulling();
    void Listen(bool on);

    std::vector<Engine::Ref<Engine::Material>> materials;
    int renderQueue = -1;
    ShaderKeywords keywords;
    std::vector<Engine::Bounds> customBounds;
    std::list<Engine::Ref<CorvaneRenderer>>::iterator customCullNode;
    bool cullingRegistered = false;
    std::shared_ptr<Engine::MaterialPropertyBlock> propertyBlock;
    std::vector<Engine::Ref<Engine::Material>> appliedMaterials;
    /// What the variants in appliedMaterials were made for, so that a draw that asks for the same takes them as they
    /// are while they live.
    ShaderKeywords appliedKeywords;
    int appliedQueue = -1;
    bool variantsMade = false;
    bool isStatic = false;
    Engine::Ref<Engine::Renderer> engineRenderer;
    bool engineRendererFound = false;
    Engine::Ref<Engine::Renderer> listenedRenderer;
};

/// The variants of materials for a render queue and a keyword set, shared by every wrapper that asks for the same
/// and held weakly, so that one nobody draws with any more goes and is made again on the next request.
class RendererMaterialCache {
public:
    struct CacheKey {
        int32_t MaterialID = 0;
        int32_t RenderQueue = -1;
        ShaderKeywords Keywords;
        bool operator==(const CacheKey& other) const = default;
    };
    struct KeyHash {
        size_t operator()(const CacheKey& key) const {
            const auto id = static_cast<uint32_t>(key.MaterialID);
            const auto queue = static_cast<uint32_t>(key.RenderQueue);
            return ((id * 397u) ^ queue) * 397u ^ key.Keywords.keywords;
        }
    };

    static RendererMaterialCache& Instance();

    Engine::Ref<Engine::Material> GetMaterial(const Engine::Ref<Engine::Material>& origin, int renderQueue,
                                              const ShaderKeywords& keywords);
    static Engine::Ref<Engine::Material> CreateMaterial(const Engine::Ref<Engine::Material>& origin, int renderQueue,
                                                        const ShaderKeywords& keywords);
    size_t Count() const { return cache.size(); }

private:
    std::unordered_map<CacheKey, Engine::WeakRef<Engine::Material>, KeyHash> cache;
};

}  // namespace Corvane
