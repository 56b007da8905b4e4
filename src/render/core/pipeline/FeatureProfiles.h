#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Asset.h"
#include "render/core/quality/PipelineQualitySetting.h"

namespace SrpEngine {

/// One row of a features profile, and the base of every feature's own settings row: switches the feature class
/// that `typeFeatureFullName` names.
class SrpFeaturesComponent : public Engine::SettingsAsset {
public:
    static void Describe(Engine::TypeBuilder<SrpFeaturesComponent>& type);

    bool active = true;
    std::string typeFeatureFullName;  ///< With namespace, dotted: "SrpEngine.ScriptableRenderFeature".
    std::string displayName;
    bool isDirty = true;
};

/// The quality switch by class: one row per feature class. A feature switched by class with no row never runs.
class SrpFeaturesProfile final : public Engine::SettingsAsset {
public:
    static void Describe(Engine::TypeBuilder<SrpFeaturesProfile>& type);

    /// The first row that names the class decides; false without one.
    bool IsQualityEnable(std::string_view typeFeatureFullName) const;
    /// A row of exactly that class.
    template <class T>
    bool Has() const {
        return GetCom<T>() != nullptr;
    }
    template <class T>
    T* GetCom() const {
        for (const auto& row : components) {
            const SrpFeaturesComponent* component = row.Get();
            if (component && typeid(*component) == typeid(T)) {
                return static_cast<T*>(row.Get());
            }
        }
        return nullptr;
    }

    SRPQualityLevel qualityLevel = SRPQualityLevel::Perfect;  ///< Informative only.
    std::vector<Engine::Ref<SrpFeaturesComponent>> components;
    bool isDirty = true;

private:
    /// Drops deleted rows.
    void OnEnable() override;
};

}  // namespace SrpEngine
