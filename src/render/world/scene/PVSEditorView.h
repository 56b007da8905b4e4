#pragma once

#include <vector>

#include "engine/graphics/Material.h"
#include "render/core/pipeline/FeatureProfiles.h"
#include "render/core/pipeline/PipelineTypes.h"

namespace SrpEngine {

namespace Feature {

/// An editor aid: after the transparent queues, draws the camera's renderers that sit on the PVS-invisible layer
/// with an override material. Nothing draws until it is given one.
class PVSEditorViewFeature final : public IFeature {
public:
    PVSEditorViewFeature();

    void Execute(PassEvent passEvent, PipelineContext& context) override;
    void Execute(ProcessStep /*processStep*/, PipelineContext& /*context*/) override {}
    AttributeFlag GetAttributeFlag(PipelineContext& /*context*/) override {
        return AttributeFlag::Intermediate | AttributeFlag::SingleInPassEvent;
    }

    std::vector<int> tagIdList;
    Engine::Ref<Engine::Material> material;
};

}  // namespace Feature

namespace PVS {

/// The profile row that switches the PVS editor view.
class PVSEditorViewSetting final : public SrpFeaturesComponent {
public:
    static void Describe(Engine::TypeBuilder<PVSEditorViewSetting>& type);

    static constexpr const char* kMenu = "SrpFeatures/PVSEditorViewSetting";

    PVSEditorViewSetting() { typeFeatureFullName = "SrpEngine.Feature.PVSEditorViewFeature"; }
};

}  // namespace PVS

}  // namespace SrpEngine
