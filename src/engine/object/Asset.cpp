/*
 * Copies assets through their stored fields, and pairs a settings asset's single OnEnable with an
 * OnDisable at teardown.
 */
#include "engine/object/Asset.h"

#include "engine/base/Log.h"
#include "engine/base/ScopeGuard.h"
#include "engine/object/TypeBuilder.h"

namespace Engine {

void Asset::Describe(TypeBuilder<Asset>& type) {
    type.Named("Engine.Asset").Base<Object>();
    type.Stored<&Asset::name>("name");
}

Ref<Asset> Asset::Clone() const {
    auto& clone = static_cast<Asset&>(Service<ObjectStore>().Make(Type()));
    // If the copy or OnCloned throws, the half-made clone is destroyed; Activate runs after
    // Dismiss, on a whole clone.
    ScopeGuard discard([&] { DestroyImmediate(clone); });
    CopyStoredFields(clone, *this);
    clone.name += "(Clone)";
    clone.OnCloned(*this);
    discard.Dismiss();
    clone.Activate();
    return clone;
}

void SettingsAsset::Describe(TypeBuilder<SettingsAsset>& type) {
    type.Named("Engine.SettingsAsset").Base<Asset>();
}

void SettingsAsset::Activate() {
    // The flag is set before OnEnable runs, so a repeated or nested Activate does nothing.
    if (!std::exchange(active, true)) {
        Guarded([this] { OnEnable(); });
    }
}

void SettingsAsset::TearDown() {
    if (active) {
        Guarded([this] { OnDisable(); });
    }
}

}  // namespace Engine
