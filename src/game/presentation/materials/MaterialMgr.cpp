/*
 * Hands out per-renderer material copies after noting what the renderer held before, in two tables
 * keyed by renderer: one for slot 0 and one for the whole list. A record's presence is what lets
 * the internal setters destroy copies, so a copy has to be requested here for a later resume to
 * undo it. A third table pairs shared materials with the copies that follow them. Registration and
 * unregistration both read the whole-list record, so they belong after GetClonedMaterials and
 * before the record is dropped.
 */
#include "game/presentation/materials/MaterialMgr.h"

#include <algorithm>
#include <optional>
#include <set>

#include "core/logging/LogSystem.h"
#include "render/core/modules/ObjectNames.h"

namespace Game {
namespace {

const Corvane::Logger& TheLogger() {
    return Corvane::LogSystem::GetLogger("MaterialMgr");
}

// Null means there is no material or it has no shader; otherwise the pointer refers to a name
// owned by the name manager, so no string is copied here.
const std::string* ShaderNameOf(const Engine::Material* material) {
    if (!material || !material->GetShader()) {
        return nullptr;
    }
    return &ObjectNameMgr::Instance().GetObjectName(*material->GetShader());
}

// The match is on the exact full name, and a material without a shader belongs to no family.
bool ShaderIsOneOf(const Engine::Material* material, std::initializer_list<std::string_view> names) {
    const std::string* name = ShaderNameOf(material);
    return name && std::find(names.begin(), names.end(), *name) != names.end();
}

}  // namespace

Engine::Ref<Engine::Material> MaterialMgr::GetClonedMaterial(Engine::Renderer* renderer) {
    if (!renderer) {
        return nullptr;
    }
    // With cloning limited, the caller gets the shared material itself and no record is made, so
    // whatever it writes reaches every user of that material.
    if (isLimitMaterialClone) {
        return renderer->SharedMaterial();
    }
    const Key key(renderer);
    // The first record stands: on a second call slot 0 already holds the copy, and recording it
    // again would lose the shared material.
    if (!sharedMaterialDic.Contains(key)) {
        const Materials* array = sharedMaterialsDic.Find(key);
        // If the whole list was cloned earlier, slot 0 is already a copy, so the original comes
        // from that record. With [A, B] recorded and [A', B'] in the slots, this notes A, not A'.
        sharedMaterialDic.TryAdd(key, array && !array->empty() ? array->front() : renderer->SharedMaterial());
    }
    // The record has to be written before this call, because afterwards the renderer's slot gives
    // the copy.
    return renderer->GetMaterial();
}

std::vector<Engine::Ref<Engine::Material>> MaterialMgr::GetClonedMaterials(Engine::Renderer* renderer) {
    if (!renderer) {
        return {};
    }
    if (isLimitMaterialClone) {
        return renderer->SharedMaterials();
    }
    const Key key(renderer);
    if (!sharedMaterialsDic.Contains(key)) {
        Materials recorded = renderer->SharedMaterials();
        // The mirror of the case in GetClonedMaterial: slot 0 may have been cloned alone. With A
        // recorded and [A', B] in the slots, the list is corrected to [A, B] before it is stored.
        // An empty list has no front to correct.
        if (const Engine::Ref<Engine::Material>* single = sharedMaterialDic.Find(key); single && !recorded.empty()) {
            recorded.front() = *single;
        }
        sharedMaterialsDic.TryAdd(key, std::move(recorded));
    }
    return renderer->GetMaterials();
}

Engine::Ref<Engine::Material> MaterialMgr::GetSharedMaterial(Engine::Renderer* renderer) const {
    if (!renderer) {
        return nullptr;
    }
    // After GetClonedMaterial the slot holds the copy, so the recorded material is preferred;
    // without a record the renderer's current one is returned.
    const Engine::Ref<Engine::Material>* recorded = sharedMaterialDic.Find(Key(renderer));
    return recorded ? *recorded : renderer->SharedMaterial();
}

std::vector<Engine::Ref<Engine::Material>> MaterialMgr::GetSharedMaterials(Engine::Renderer* renderer) const {
    if (!renderer) {
        return {};
    }
    const Materials* recorded = sharedMaterialsDic.Find(Key(renderer));
    return recorded ? *recorded : renderer->SharedMaterials();
}

// Works through the renderer's current slots, so it has to run while the copies are still in them.
// The bound is the smaller of the two counts: with slots = 1 on a three-slot renderer it looks at
// slot 0 alone, and on a renderer without materials it does nothing.
void MaterialMgr::DestroyCopies(Engine::Renderer& renderer, size_t slots) {
    const Materials& current = renderer.SharedMaterials();
    for (size_t slot = 0; slot < std::min(slots, current.size()); ++slot) {
        if (renderer.OwnsMaterial(slot) && current[slot]) {
            Engine::Destroy(current[slot]);
        }
    }
}

void MaterialMgr::InternalSetSharedMaterials(Engine::Renderer* renderer, const Materials& values) {
    if (!renderer) {
        return;
    }
    // Remove doubles as the test for a record: without one, nothing is destroyed and the new
    // materials are simply put in. Destruction comes before SetSharedMaterials, which replaces the
    // slots that lead to the copies.
    if (sharedMaterialsDic.Remove(Key(renderer))) {
        DestroyCopies(*renderer, renderer->SharedMaterials().size());
    }
    renderer->SetSharedMaterials(values);
}

void MaterialMgr::InternalSetSharedMaterial(Engine::Renderer* renderer, const Engine::Ref<Engine::Material>& value) {
    if (!renderer) {
        return;
    }
    // Same order as for the whole list, but limited to slot 0, since this table records that slot
    // alone.
    if (sharedMaterialDic.Remove(Key(renderer))) {
        DestroyCopies(*renderer, 1);
    }
    renderer->SetSharedMaterial(value);
}

// Replaces the whole list with one material and then sets slot 0, so that the records in both
// tables are dropped. A null value is ignored and leaves the renderer and its records as they
// were.
void MaterialMgr::SetSharedMaterial(Engine::Renderer* renderer, const Engine::Ref<Engine::Material>& value) {
    if (!value) {
        return;
    }
    // The scratch list has one element from construction on, so front() is valid; it is reset
    // after the call so that the manager does not go on referring to the value.
    tempMaterials.front() = value;
    InternalSetSharedMaterials(renderer, tempMaterials);
    tempMaterials.front() = nullptr;
    InternalSetSharedMaterial(renderer, value);
}

void MaterialMgr::SetSharedMaterials(Engine::Renderer* renderer, const Materials& values) {
    if (values.empty()) {
        return;
    }
    InternalSetSharedMaterials(renderer, values);
    // Slot 0 already holds this material; the second call is needed to drop the single record,
    // which would otherwise be taken for the original by a later resume.
    InternalSetSharedMaterial(renderer, values.front());
}

// Does nothing for a renderer without records. When both exist, the list goes back first and then
// slot 0; GetClonedMaterial and GetClonedMaterials make the two agree on slot 0.
void MaterialMgr::ResumeSharedMaterials(Engine::Renderer* renderer) {
    if (!renderer) {
        return;
    }
    const Key key(renderer);
    if (const Materials* array = sharedMaterialsDic.Find(key)) {
        // Copied out because the call below removes the record that the pointer leads into.
        const Materials recorded = *array;
        InternalSetSharedMaterials(renderer, recorded);
    }
    if (const Engine::Ref<Engine::Material>* single = sharedMaterialDic.Find(key)) {
        const Engine::Ref<Engine::Material> recorded = *single;
        InternalSetSharedMaterial(renderer, recorded);
    }
}

void MaterialMgr::ResumeMaterialsKeywordsAndRenderQueue(Engine::Renderer* renderer) {
    if (!renderer) {
        return;
    }
    // Reads the whole-list record alone, which GetClonedMaterials creates. Neither the record nor
    // the copies are removed, so a later resume still works.
    const Materials* recorded = sharedMaterialsDic.Find(Key(renderer));
    if (!recorded) {
        return;
    }
    const Materials& current = renderer->SharedMaterials();
    for (size_t slot = 0; slot < std::min(current.size(), recorded->size()); ++slot) {
        const Engine::Ref<Engine::Material>& now = current[slot];
        const Engine::Ref<Engine::Material>& before = (*recorded)[slot];
        if (now && before) {
            now->SetRenderQueue(before->RenderQueue());
            now->CopyKeywordsFrom(*before);
        }
    }
}

// Pairs each recorded material with the copy now in the same slot, so that UpdateSyncMaterials can
// carry changes over. Needs a whole-list record and does nothing while syncing is switched off.
void MaterialMgr::RegisterSyncMaterials(Engine::Renderer* renderer, const std::vector<std::string>& excludeKeywords,
                                        const std::vector<std::string>& excludeProperties) {
    if (!isNeedSyncMaterial || !renderer) {
        return;
    }
    const Materials* recorded = sharedMaterialsDic.Find(Key(renderer));
    if (!recorded) {
        return;
    }
    const Materials& current = renderer->SharedMaterials();
    // Slots are paired by index, so lists of different lengths cannot be matched and nothing is
    // registered.
    if (current.size() != recorded->size()) {
        TheLogger().LogError("[MaterialMgr] RegisterSyncMaterials error");
        return;
    }
    for (size_t slot = 0; slot < current.size(); ++slot) {
        const Engine::Ref<Engine::Material>& shared = (*recorded)[slot];
        const Engine::Ref<Engine::Material>& copy = current[slot];
        // An equal pair means that the slot holds no copy, and syncing a material with itself
        // would be pointless.
        if (!shared || !copy || shared == copy) {
            continue;
        }
        std::vector<SyncMaterialItem>& items = syncMaterialsDic[shared];
        // A copy is listed once per shared material; registering it again keeps the exclusions
        // given the first time.
        const bool present = std::any_of(items.begin(), items.end(),
                                         [&](const SyncMaterialItem& item) { return item.material == copy; });
        if (!present) {
            items.push_back({copy, excludeKeywords, excludeProperties});
        }
    }
}

// Finds the copies through the record and the current slots, so it has to run before
// ResumeSharedMaterials, which removes the record and destroys them.
void MaterialMgr::UnRegisterSyncMaterials(Engine::Renderer* renderer) {
    if (!isNeedSyncMaterial || !renderer) {
        return;
    }
    const Materials* recorded = sharedMaterialsDic.Find(Key(renderer));
    if (!recorded) {
        return;
    }
    const Materials& current = renderer->SharedMaterials();
    if (current.size() != recorded->size()) {
        TheLogger().LogError("[MaterialMgr] UnRegisterSyncMaterials error");
        return;
    }
    for (size_t slot = 0; slot < current.size(); ++slot) {
        const Engine::Ref<Engine::Material>& shared = (*recorded)[slot];
        std::vector<SyncMaterialItem>* items = shared ? syncMaterialsDic.Find(shared) : nullptr;
        if (!items) {
            continue;
        }
        const auto found = std::find_if(items->begin(), items->end(),
                                        [&](const SyncMaterialItem& item) { return item.material == current[slot]; });
        if (found != items->end()) {
            items->erase(found);
        }
    }
}

void MaterialMgr::UpdateSyncMaterials() {
    if (!isNeedSyncMaterial) {
        return;
    }
    for (auto& [shared, items] : syncMaterialsDic) {
        if (!shared) {
            continue;
        }
        for (const SyncMaterialItem& item : items) {
            // Properties go before keywords here, the reverse of RegisterSyncMaterials. Both lists
            // have the same type, so swapping them would still compile.
            SyncMaterialProperties(shared, item.material, item.excludeProperties, item.excludeKeywords);
        }
    }
}

// Makes newMat match oldMat, apart from newMat's render queue and the excluded properties and
// keywords. What has to survive is read before the copy and written back after it.
void MaterialMgr::SyncMaterialProperties(const Engine::Ref<Engine::Material>& oldMat,
                                         const Engine::Ref<Engine::Material>& newMat,
                                         const std::vector<std::string>& excludeProperties,
                                         const std::vector<std::string>& excludeKeywords) {
    if (!oldMat || !newMat) {
        return;
    }
    const int queue = newMat->RenderQueue();
    // Holds pointers to the caller's strings, which stay valid as the list outlives this call.
    std::vector<std::pair<const std::string*, Engine::Vector4>> kept;
    for (const std::string& property : excludeProperties) {
        if (newMat->HasProperty(property)) {
            kept.emplace_back(&property, newMat->GetVector(property));
        }
    }
    std::vector<std::string> keywords = oldMat->ShaderKeywords();
    std::set<std::string> wanted(keywords.begin(), keywords.end());
    // An excluded keyword follows newMat's state whatever oldMat says. If oldMat has {A, B}, the
    // exclusions are {B, C} and newMat has C alone, then B is erased and C inserted, which leaves
    // {A, C}.
    for (const std::string& keyword : excludeKeywords) {
        if (newMat->IsKeywordEnabled(keyword)) {
            wanted.insert(keyword);
        } else {
            wanted.erase(keyword);
        }
    }
    newMat->CopyPropertiesFromMaterial(oldMat);
    for (const auto& [property, value] : kept) {
        newMat->SetVector(*property, value);
    }
    newMat->SetRenderQueue(queue);
    // Cleared first so that a keyword outside the wanted set does not stay on.
    newMat->SetShaderKeywords({});
    for (const std::string& keyword : wanted) {
        newMat->EnableKeyword(keyword);
    }
}

bool MaterialMgr::IsRoleMaterial(const Engine::Material* material) {
    return ShaderIsOneOf(material, {"QVSRP/Standard/QVRole_Phong", "QVSRP/Standard/QVRole_Pbr"});
}

bool MaterialMgr::IsEffectMaterial(const Engine::Material* material) {
    return ShaderIsOneOf(material, {"QVSRP/Standard/QVEffect"});
}

bool MaterialMgr::IsMapMaterial(const Engine::Material* material) {
    return ShaderIsOneOf(
        material, {"QVSRP/Standard/QVMap_Pbr", "QVSRP/Standard/QVMap_Phong", "QVSRP/Standard/QVMeshTerrain_Pbr"});
}

void MaterialMgr::Update() {
    if (MaterialMgr* manager = Engine::ExistingService<MaterialMgr>()) {
        manager->UpdateDelInvalidRender();
    }
}

// Removes the first stale record in each table and stops, which also avoids using an iterator
// after an erase. Three destroyed renderers in one table therefore take three updates to clear.
void MaterialMgr::UpdateDelInvalidRender() {
    const auto stale = [](const auto& entry) { return !entry.first; };
    if (const auto found = std::find_if(sharedMaterialsDic.begin(), sharedMaterialsDic.end(), stale);
        found != sharedMaterialsDic.end()) {
        sharedMaterialsDic.Erase(found);
    }
    if (const auto found = std::find_if(sharedMaterialDic.begin(), sharedMaterialDic.end(), stale);
        found != sharedMaterialDic.end()) {
        sharedMaterialDic.Erase(found);
    }
}

// Drops the records without putting materials back on the renderers, and does nothing when no
// manager exists.
void MaterialMgr::OnGameStop() {
    if (MaterialMgr* manager = Engine::ExistingService<MaterialMgr>()) {
        manager->syncMaterialsDic.clear();
        manager->sharedMaterialsDic.clear();
        manager->sharedMaterialDic.clear();
    }
}

}  // namespace Game
