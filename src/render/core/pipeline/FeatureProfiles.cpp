/*
 * Ties feature rows and their profile to stored names and answers whether a feature class is
 * switched on. The lookup compares dotted full class names, so a row's text must match the output
 * of FullClassName exactly.
 */
#include "render/core/pipeline/FeatureProfiles.h"

#include <algorithm>

namespace SrpEngine {

void SrpFeaturesComponent::Describe(Engine::TypeBuilder<SrpFeaturesComponent>& type) {
    type.Named("SrpEngine.SrpFeaturesComponent").Base<Engine::SettingsAsset>();
    type.Stored<&SrpFeaturesComponent::active>("active");
    type.Stored<&SrpFeaturesComponent::typeFeatureFullName>("typeFeatureFullName");
    type.Stored<&SrpFeaturesComponent::displayName>("displayName");
    type.Stored<&SrpFeaturesComponent::isDirty>("isDirty");
}

void SrpFeaturesProfile::Describe(Engine::TypeBuilder<SrpFeaturesProfile>& type) {
    type.Named("SrpEngine.SrpFeaturesProfile").Base<Engine::SettingsAsset>();
    type.Stored<&SrpFeaturesProfile::qualityLevel>("qualityLevel");
    type.Stored<&SrpFeaturesProfile::components>("components");
    type.Stored<&SrpFeaturesProfile::isDirty>("isDirty");
}

bool SrpFeaturesProfile::IsQualityEnable(std::string_view typeFeatureFullName) const {
    for (const auto& row : components) {
        // A row deleted since the profile was enabled is skipped rather than followed.
        if (row && row->typeFeatureFullName == typeFeatureFullName) {
            // Returns even when the row is inactive, so a later active row for the same class has
            // no say.
            return row->active;
        }
    }
    return false;
}

// Removing empty rows keeps the order of the others, which matters because the first matching row
// decides.
void SrpFeaturesProfile::OnEnable() {
    components.erase(std::remove_if(components.begin(), components.end(), [](const auto& row) { return !row; }),
                     components.end());
}

}  // namespace SrpEngine
