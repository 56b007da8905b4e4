#pragma once

#include "render/environment/post/PostProcessing.h"

namespace SrpEngine {

/// The wave distortion of the whole picture: hands its parameters to the uber composite, which sways the picture
/// sideways. It opens on every camera kind that has post-processing, whatever the kind's mask says.
class DistortionPost final : public IPost, public IExecute {
public:
    explicit DistortionPost(UberData& data) : uberData(data) {}

    bool IsOpening(PipelineContext& context) override;
    AttributeFlag GetAttributeFlag(PipelineContext& /*context*/) override { return AttributeFlag::Intermediate; }
    void Execute(ProcessStep processStep, PipelineContext& context) override;

private:
    UberData& uberData;
    Engine::Ref<Distortion> distortion;
};

}  // namespace SrpEngine
