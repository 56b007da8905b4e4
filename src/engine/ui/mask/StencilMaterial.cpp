/*
 * Hands out stencil copies of materials from a counted list. Add finds or makes the copy for a
 * base and setting, and Remove finds the entry again by the copy itself, so callers must give back
 * what Add returned, not the base.
 */
#include "engine/ui/mask/StencilMaterial.h"

#include <algorithm>

namespace Engine {

Ref<Material> StencilMaterial::Add(const Ref<Material>& base, const StencilSetting& setting) {
    if (!base) {
        return nullptr;
    }
    // Dead entries go before the search, so that a copy whose material is gone is not handed out
    // again.
    std::erase_if(entries, [](const Entry& entry) { return !entry.base || !entry.material; });
    for (Entry& entry : entries) {
        if (entry.base == base && entry.setting == setting) {
            ++entry.count;
            return entry.material;
        }
    }
    Ref<Material> copy = Create<Material>(base);
    copy->SetName(fmt::format("Stencil {} {} {} {} {} ({})", setting.reference, setting.operation, setting.compare,
                              setting.readMask, setting.writeMask, base->Name()));
    copy->SetFloat("_Stencil", static_cast<float>(setting.reference));
    copy->SetFloat("_StencilOp", static_cast<float>(setting.operation));
    copy->SetFloat("_StencilComp", static_cast<float>(setting.compare));
    copy->SetFloat("_StencilReadMask", static_cast<float>(setting.readMask));
    copy->SetFloat("_StencilWriteMask", static_cast<float>(setting.writeMask));
    copy->SetFloat("_ColorMask", static_cast<float>(setting.colorMask));
    entries.push_back({base, setting, copy, 1});
    return copy;
}

void StencilMaterial::Remove(const Ref<Material>& material) {
    if (!material) {
        return;
    }
    const auto found =
        std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) { return entry.material == material; });
    if (found == entries.end()) {
        return;
    }
    if (--found->count <= 0) {
        // Holds the copy past the erase, which destroys the entry that `found` points to.
        const Ref<Material> gone = found->material;
        entries.erase(found);
        DestroyImmediate(gone);
    }
}

}  // namespace Engine
