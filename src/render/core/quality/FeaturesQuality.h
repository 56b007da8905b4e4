#pragma once

#include <string>
#include <vector>

#include "engine/object/Asset.h"
#include "render/core/quality/PipelineQualitySetting.h"

namespace SrpEngine {

/// The lowest quality level at which each optional render feature is allowed, by the feature's name.
class FeaturesQuality final : public Engine::SettingsAsset {
public:
    struct FeaturesQualityItem {
        static void Describe(Engine::TypeBuilder<FeaturesQualityItem>& type);

        std::string name;
        SRPQualityLevel limitLevel = SRPQualityLevel::Low;
    };

    static void Describe(Engine::TypeBuilder<FeaturesQuality>& type);

    /// Becomes the current instance and rebuilds the look-up; of rows with one name the first wins.
    void Active();
    /// The named feature's limit; Low without a current instance or such a row.
    static SRPQualityLevel GetLevel(std::string_view name);

    std::vector<FeaturesQualityItem> list;

private:
    std::vector<size_t> lookup;  ///< Rows of `list`, the first of each name.
};

}  // namespace SrpEngine
