#pragma once

#include "engine/object/Ref.h"
#include "render/core/pipeline/FeatureProfiles.h"
#include "render/core/pipeline/PipelineTypes.h"
#include "render/environment/atmosphere/CelestialObject.h"

namespace SrpEngine::SrpFeatures {

/// Draws the sun object's mesh with its material, where the sun object stands, into the camera's picture; the
/// material learns the sun's direction, light colour and tint first. Without a sun object, mesh, material or light
/// it draws nothing.
template <SkySide kSide>
class SunDiscOf : public IFeature {
public:
    explicit SunDiscOf(Engine::Ref<SunObjectOf<kSide>> sunObject);

    void Execute(PassEvent passEvent, PipelineContext& pipelineContext) override;
    void Execute(ProcessStep /*processStep*/, PipelineContext& /*pipelineContext*/) override {}
    AttributeFlag GetAttributeFlag(PipelineContext& /*pipelineContext*/) override { return AttributeFlag::DepthMap; }

    const Engine::Ref<SunObjectOf<kSide>>& SunObject() const { return sunObject; }

private:
    Engine::Ref<SunObjectOf<kSide>> sunObject;
    int sunDirectionDownId;
    int sunColorId;
    int sunTintColorId;
};

/// The render engine's sun disc.
class Sun final : public SunDiscOf<SkySide::Engine> {
public:
    using SunDiscOf::SunDiscOf;
};

}  // namespace SrpEngine::SrpFeatures

namespace SrpEngine {

/// The game's sun disc.
class Sun final : public SrpFeatures::SunDiscOf<SrpFeatures::SkySide::Game> {
public:
    using SunDiscOf::SunDiscOf;
};

}  // namespace SrpEngine
