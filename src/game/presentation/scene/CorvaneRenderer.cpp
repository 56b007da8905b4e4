/*
 * Works out which materials and property values an engine renderer draws with, and shares the
 * material variants this needs. Effects enter their manager's static or dynamic list, and managers
 * enter a service-held list that Apply walks on creation and before draws. Each manager may add to
 * a copy of the wrapper's keywords and to its property block; the result selects either the plain
 * materials or variants from RendererMaterialCache. The cache holds variants weakly, so a
 * wrapper's appliedMaterials helps keep them alive between draws.
 */
#include "game/presentation/scene/CorvaneRenderer.h"

#include "engine/base/Service.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "game/presentation/scene/CullingManager.h"

namespace Corvane {
namespace {

// The pointers are not owned: a manager adds itself in its constructor and takes itself out in its
// destructor.
struct EffectManagerList {
    std::list<RenderEffectManager*> managers;
};

}  // namespace

// Runs from both OnCreate and OnEnable, so the flag turns the second call into a no-op. With no
// manager yet the flag stays false, and a later OnEnable tries again.
void RenderEffect::Register() {
    RenderEffectManager* manager = EffectManager();
    if (registered || !manager) {
        return;
    }
    // The answer is kept because Unregister must erase the entry from the list it went into, even
    // if IsStatic() answers differently by then.
    inStaticList = IsStatic();
    const auto entry = inStaticList ? manager->AddStaticEffect(*this) : manager->AddDynamicEffect(*this);
    manager->nodes[this] = entry;
    registered = true;
}

void RenderEffect::Unregister() {
    RenderEffectManager* manager = EffectManager();
    if (!registered || !manager) {
        return;
    }
    registered = false;
    // Looks the effect up in the manager it names now; if that one holds no entry for it, there is
    // nothing to erase.
    const auto found = manager->nodes.find(this);
    if (found == manager->nodes.end()) {
        return;
    }
    if (inStaticList) {
        manager->RemoveStaticEffect(found->second);
    } else {
        manager->RemoveDynamicEffect(found->second);
    }
    // The node goes after the list entry, since found supplies the iterator that the removal above
    // needs.
    manager->nodes.erase(found);
}

RenderEffectManager::RenderEffectManager() {
    registerNode = CorvaneRenderer::RegisterEffectManager(*this);
}

RenderEffectManager::~RenderEffectManager() {
    // The list may already be gone when a manager is destroyed late, and registerNode would then
    // point into a dead list, so this asks without using Service.
    if (Engine::ExistingService<EffectManagerList>()) {
        CorvaneRenderer::UnregisterEffectManager(registerNode);
    }
}

// Returns the new entry's iterator. A std::list keeps it valid while other entries come and go, so
// nodes can hold it until the effect leaves.
RenderEffectManager::EffectList::iterator RenderEffectManager::AddStaticEffect(RenderEffect& effect) {
    staticEffects.push_back(&effect);
    return std::prev(staticEffects.end());
}

RenderEffectManager::EffectList::iterator RenderEffectManager::AddDynamicEffect(RenderEffect& effect) {
    dynamicEffects.push_back(&effect);
    return std::prev(dynamicEffects.end());
}

// Runs in a fixed order: start hook, static effects, dynamic effects, end hook. Dynamic effects
// therefore see what the static ones put into keywords and block. For a static renderer the first
// pass records which static effects took effect, and later passes walk just that record.
void RenderEffectManager::SetupRenderer(CorvaneRenderer& renderer, ShaderKeywords& keywords,
                                        std::shared_ptr<Engine::MaterialPropertyBlock>& block) {
    SetupRendererStart(renderer, keywords, block);
    if (renderer.IsStatic()) {
        const auto cached = staticCache.find(renderer.InstanceId());
        if (cached != staticCache.end()) {
            for (RenderEffect* effect : cached->second) {
                // Recorded effects are asked again, so one that no longer takes effect on this
                // renderer is passed over.
                if (effect->IsTakeEffect(renderer)) {
                    SetupRendererEffect(renderer, *effect, keywords, block);
                }
            }
        } else {
            // A scratch list kept as a member so that its capacity is reused; the emplace below
            // stores a copy of it.
            cacheList.clear();
            for (RenderEffect* effect : staticEffects) {
                if (effect->IsTakeEffect(renderer)) {
                    SetupRendererEffect(renderer, *effect, keywords, block);
                    cacheList.push_back(effect);
                }
            }
            staticCache.emplace(renderer.InstanceId(), cacheList);
        }
    } else {
        for (RenderEffect* effect : staticEffects) {
            if (effect->IsTakeEffect(renderer)) {
                SetupRendererEffect(renderer, *effect, keywords, block);
            }
        }
    }
    for (RenderEffect* effect : dynamicEffects) {
        if (effect->IsTakeEffect(renderer)) {
            SetupRendererEffect(renderer, *effect, keywords, block);
        }
    }
    SetupRendererEnd(renderer, keywords, block);
}

void CorvaneRenderer::Describe(Engine::TypeBuilder<CorvaneRenderer>& type) {
    type.Named("Corvane.CorvaneRenderer").Base<Engine::Component>();
    type.Stored<&CorvaneRenderer::materials>("materials");
    type.Stored<&CorvaneRenderer::renderQueue>("renderQueue");
    type.Stored<&CorvaneRenderer::keywords>("keywords");
    type.Stored<&CorvaneRenderer::customBounds>("customBounds");
    type.Stored<&CorvaneRenderer::isStatic>("isStatic");
    type.Property<&CorvaneRenderer::Materials, &CorvaneRenderer::SetMaterials>("Materials");
    type.Property<&CorvaneRenderer::RenderQueue, &CorvaneRenderer::SetRenderQueue>("RenderQueue");
    type.Property<&CorvaneRenderer::IsStatic, &CorvaneRenderer::SetIsStatic>("IsStatic");
    type.Property<&CorvaneRenderer::CustomBounds>("CustomBounds");
    type.Property<&CorvaneRenderer::EngineRenderer>("EngineRenderer");
    type.Property<&CorvaneRenderer::PropertyBlock>("PropertyBlock");
    type.Method<&CorvaneRenderer::FindAllEffect>("FindAllEffect");
    type.Method<&CorvaneRenderer::SetDefaultMaterial>("SetDefaultMaterial");
    type.Method<&CorvaneRenderer::AddDefaultMaterial>("AddDefaultMaterial");
    type.Method<&CorvaneRenderer::ClearPropertyBlock>("ClearPropertyBlock");
    type.Method<&CorvaneRenderer::SetKeyword>("SetKeyword");
    type.Method<&CorvaneRenderer::UnsetKeyword>("UnsetKeyword");
    type.Method<&CorvaneRenderer::SetCustomBounds>("SetCustomBounds");
    type.Method<&CorvaneRenderer::ClearCustomBounds>("ClearCustomBounds");
}

std::list<RenderEffectManager*>& CorvaneRenderer::EffectManagers() {
    return Engine::Service<EffectManagerList>().managers;
}

std::list<RenderEffectManager*>::iterator CorvaneRenderer::RegisterEffectManager(RenderEffectManager& manager) {
    auto& managers = EffectManagers();
    managers.push_back(&manager);
    return std::prev(managers.end());
}

void CorvaneRenderer::UnregisterEffectManager(std::list<RenderEffectManager*>::iterator entry) {
    EffectManagers().erase(entry);
}

void CorvaneRenderer::SetMaterials(std::vector<Engine::Ref<Engine::Material>> values) {
    materials = std::move(values);
    // VariantsHold compares slots just for being filled or empty, not for which material they
    // hold. Without this reset, a new list of the same length would go on drawing with variants of
    // the old one.
    variantsMade = false;
}

Engine::Ref<Engine::Renderer> CorvaneRenderer::EngineRenderer() {
    if (!engineRendererFound) {
        // Set before the lookup so that a missing renderer is remembered too and the search runs
        // once. A renderer added to the object after that is not picked up.
        engineRendererFound = true;
        engineRenderer = GetGameObject().GetComponent<Engine::Renderer>();
    }
    return engineRenderer;
}

std::shared_ptr<Engine::MaterialPropertyBlock> CorvaneRenderer::PropertyBlock() {
    // Made on first request; until someone asks or a manager makes one, Apply leaves the
    // renderer's block alone.
    if (!propertyBlock) {
        propertyBlock = std::make_shared<Engine::MaterialPropertyBlock>();
    }
    return propertyBlock;
}

void CorvaneRenderer::SetCustomBounds(std::vector<Engine::Bounds> bounds) {
    customBounds = std::move(bounds);
    // Does nothing when already registered. The culling pass reads the boxes from the wrapper
    // itself, so new bounds need no new entry, and an empty list is skipped there.
    RegisterCulling();
}

void CorvaneRenderer::ClearCustomBounds() {
    customBounds.clear();
    UnregisterCulling();
}

void CorvaneRenderer::RegisterCulling() {
    if (!cullingRegistered) {
        customCullNode = CullingManager::Instance().RegisterRenderer(*this);
        cullingRegistered = true;
    }
}

void CorvaneRenderer::UnregisterCulling() {
    if (cullingRegistered) {
        // customCullNode is dead once erased; clearing the flag keeps OnDestroy from erasing it
        // again after OnDisable.
        cullingRegistered = false;
        CullingManager::Instance().UnregisterRenderer(customCullNode);
    }
}

void CorvaneRenderer::Listen(bool on) {
    // The old listener always goes first, so calling this twice with true leaves one listener and
    // not two.
    if (listenedRenderer) {
        listenedRenderer->RemoveWillRenderListener();
        listenedRenderer = nullptr;
    }
    if (on) {
        listenedRenderer = EngineRenderer();
        if (listenedRenderer) {
            listenedRenderer->AddWillRenderListener();
        }
    }
}

void CorvaneRenderer::OnCreate() {
    Apply();
}

void CorvaneRenderer::OnEnable() {
    Listen(true);
    if (!customBounds.empty()) {
        RegisterCulling();
    }
}

void CorvaneRenderer::OnDisable() {
    Listen(false);
    UnregisterCulling();
}

void CorvaneRenderer::OnDestroy() {
    Listen(false);
    UnregisterCulling();
}

void CorvaneRenderer::OnWillRenderObject(Engine::Camera& /*camera*/) {
    Apply();
}

// Does nothing without materials or an engine renderer. Otherwise it gathers the managers'
// keywords, picks plain materials or variants, and hands over the property block last, when the
// managers have filled it.
void CorvaneRenderer::Apply() {
    if (materials.empty()) {
        return;
    }
    if (!engineRendererFound) {
        EngineRenderer();
    }
    Engine::Renderer* renderer = engineRenderer.Get();
    if (!renderer) {
        return;
    }
    // A copy, so that keywords added by managers last for this call and do not pile up in the
    // wrapper's own set.
    ShaderKeywords applied = keywords;
    for (RenderEffectManager* manager : EffectManagers()) {
        manager->SetupRenderer(*this, applied, propertyBlock);
    }
    // A queue of -1 means no override. With queue -1 and no keywords the plain materials serve; if
    // a manager adds keyword 5, applied is no longer empty and variants are made for (-1, {5}).
    // The next draw with the same pair reuses them through VariantsHold.
    if (renderQueue == -1 && applied.IsEmpty()) {
        // Compared first so that an unchanged list is not handed to the renderer again on each
        // draw.
        if (renderer->SharedMaterials() != materials) {
            renderer->SetSharedMaterials(materials);
        }
    } else {
        if (!VariantsHold(applied)) {
            appliedMaterials.resize(materials.size());
            RendererMaterialCache& cache = RendererMaterialCache::Instance();
            for (size_t slot = 0; slot < materials.size(); ++slot) {
                // An empty slot stays empty in the variants, which keeps slot numbers aligned and
                // keeps GetMaterial from reading the id of a null origin.
                appliedMaterials[slot] = materials[slot] ? cache.GetMaterial(materials[slot], renderQueue, applied)
                                                         : Engine::Ref<Engine::Material>();
            }
            appliedKeywords = applied;
            appliedQueue = renderQueue;
            variantsMade = true;
        }
        if (renderer->SharedMaterials() != appliedMaterials) {
            renderer->SetSharedMaterials(appliedMaterials);
        }
    }
    if (propertyBlock) {
        renderer->SetPropertyBlock(*propertyBlock);
    }
}

// True when appliedMaterials can be used again: same keywords, queue and slot count, and every
// slot filled or empty in both lists alike.
bool CorvaneRenderer::VariantsHold(const ShaderKeywords& applied) const {
    if (!variantsMade || !(applied == appliedKeywords) || renderQueue != appliedQueue ||
        appliedMaterials.size() != materials.size()) {
        return false;
    }
    for (size_t slot = 0; slot < materials.size(); ++slot) {
        // A variant gone, or an origin destroyed since, asks the cache again.
        if (static_cast<bool>(materials[slot]) != static_cast<bool>(appliedMaterials[slot])) {
            return false;
        }
    }
    return true;
}

RendererMaterialCache& RendererMaterialCache::Instance() {
    return Engine::Service<RendererMaterialCache>();
}

// Returns the shared variant for this origin, queue and keyword set, making it when there is none
// or the old one has died. The origin must not be null, as its instance id is part of the key.
Engine::Ref<Engine::Material> RendererMaterialCache::GetMaterial(const Engine::Ref<Engine::Material>& origin,
                                                                 int renderQueue, const ShaderKeywords& keywords) {
    const CacheKey key{origin->InstanceId(), renderQueue, keywords};
    const auto found = cache.find(key);
    if (found != cache.end()) {
        if (const Engine::Ref<Engine::Material>& alive = found->second.Lock()) {
            return alive;
        }
        // The dead entry has to go first, because emplace leaves an existing key as it is and the
        // new variant would not be recorded.
        cache.erase(found);
    }
    Engine::Ref<Engine::Material> made = CreateMaterial(origin, renderQueue, keywords);
    // Stored weakly: the caller's reference keeps the variant alive, not the cache.
    cache.emplace(key, Engine::WeakRef<Engine::Material>(made));
    return made;
}

Engine::Ref<Engine::Material> RendererMaterialCache::CreateMaterial(const Engine::Ref<Engine::Material>& origin,
                                                                    int renderQueue, const ShaderKeywords& keywords) {
    Engine::Ref<Engine::Material> made = Engine::Create<Engine::Material>(origin);
    made->SetName(origin->Name());
    // With -1 the copy keeps the queue it took over from its origin.
    if (renderQueue != -1) {
        made->SetRenderQueue(renderQueue);
    }
    keywords.ForEach([&](int index) {
        const std::string& name = ShaderKeywords::GetKeywordName(index);
        // An index without a name has no shader keyword to enable, so it is skipped.
        if (!name.empty()) {
            made->EnableKeyword(name);
        }
    });
    return made;
}

}  // namespace Corvane
