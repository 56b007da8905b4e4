#pragma once

#include <string>
#include <vector>

#include "core/singletons/Singleton.h"
#include "engine/base/OrderedMap.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Renderer.h"

namespace Game {

/// The one place that gives a renderer its own copy of a material and later takes it back. Before handing out a
/// copy it records the renderer's shared material(s), so that `ResumeSharedMaterials` can put them back and destroy
/// the copies; quality switches go through it too, so that stale copies are destroyed. It also keeps a table that
/// holds copies in step with their shared material, and tells the shader families apart. Main thread only.
class MaterialMgr final : public Corvane::Singleton<MaterialMgr> {
public:
    /// A copy that follows a shared material, but for the keywords and properties it keeps.
    struct SyncMaterialItem {
        Engine::Ref<Engine::Material> material;
        std::vector<std::string> excludeKeywords;    ///< Keywords whose state the copy keeps.
        std::vector<std::string> excludeProperties;  ///< Properties whose values the copy keeps.
    };

    MaterialMgr() = default;

    Engine::Ref<Engine::Material> GetClonedMaterial(Engine::Renderer* renderer);
    std::vector<Engine::Ref<Engine::Material>> GetClonedMaterials(Engine::Renderer* renderer);
    Engine::Ref<Engine::Material> GetSharedMaterial(Engine::Renderer* renderer) const;
    std::vector<Engine::Ref<Engine::Material>> GetSharedMaterials(Engine::Renderer* renderer) const;

    /// Puts the materials in and destroys the copies the renderer made, dropping its records.
    void InternalSetSharedMaterials(Engine::Renderer* renderer,
                                    const std::vector<Engine::Ref<Engine::Material>>& values);
    void InternalSetSharedMaterial(Engine::Renderer* renderer, const Engine::Ref<Engine::Material>& value);
    void SetSharedMaterial(Engine::Renderer* renderer, const Engine::Ref<Engine::Material>& value);
    void SetSharedMaterials(Engine::Renderer* renderer, const std::vector<Engine::Ref<Engine::Material>>& values);
    /// The renderer draws with its recorded shared materials again; its copies are destroyed.
    void ResumeSharedMaterials(Engine::Renderer* renderer);
    /// The copies take back the recorded materials' render queues and keywords, keeping their other values.
    void ResumeMaterialsKeywordsAndRenderQueue(Engine::Renderer* renderer);

    void RegisterSyncMaterials(Engine::Renderer* renderer, const std::vector<std::string>& excludeKeywords,
                               const std::vector<std::string>& excludeProperties);
    void UnRegisterSyncMaterials(Engine::Renderer* renderer);
    void UpdateSyncMaterials();
    static void SyncMaterialProperties(const Engine::Ref<Engine::Material>& oldMat,
                                       const Engine::Ref<Engine::Material>& newMat,
                                       const std::vector<std::string>& excludeProperties,
                                       const std::vector<std::string>& excludeKeywords);

    bool IsNeedSyncMaterial() const { return isNeedSyncMaterial; }
    bool IsArtEdit() const { return isArtEdit; }

    static bool IsRoleMaterial(const Engine::Material* material);
    static bool IsEffectMaterial(const Engine::Material* material);
    static bool IsMapMaterial(const Engine::Material* material);

    static void OnGameStartup() {}
    /// Drops at most one record of a destroyed renderer from each table.
    static void Update();
    static void OnGameStop();

    bool HasSingleRecord(const Engine::Renderer& renderer) const {
        return sharedMaterialDic.Contains(Key(const_cast<Engine::Renderer*>(&renderer)));
    }
    bool HasArrayRecord(const Engine::Renderer& renderer) const {
        return sharedMaterialsDic.Contains(Key(const_cast<Engine::Renderer*>(&renderer)));
    }
    size_t RecordCount() const { return sharedMaterialDic.size() + sharedMaterialsDic.size(); }
    size_t SyncCount() const { return syncMaterialsDic.size(); }

    // Switches of an editing tool; the client never turns them on.
    bool isNeedSyncMaterial = false;
    bool isLimitMaterialClone = false;
    bool isArtEdit = false;

private:
    using Key = Engine::Ref<Engine::Renderer>;
    using Materials = std::vector<Engine::Ref<Engine::Material>>;

    void UpdateDelInvalidRender();
    /// Destroys the copies that the renderer made itself, never a shared material put in a slot since.
    static void DestroyCopies(Engine::Renderer& renderer, size_t slots);

    Engine::OrderedMap<Key, Engine::Ref<Engine::Material>> sharedMaterialDic;
    Engine::OrderedMap<Key, Materials> sharedMaterialsDic;
    Engine::OrderedMap<Engine::Ref<Engine::Material>, std::vector<SyncMaterialItem>> syncMaterialsDic;
    Materials tempMaterials = Materials(1);
};

}  // namespace Game
