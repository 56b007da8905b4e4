#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/PropertySheet.h"
#include "engine/graphics/Texture.h"
#include "engine/object/Asset.h"
#include "engine/scene/Component.h"
#include "render/core/pipeline/FeatureProfiles.h"
#include "render/core/pipeline/PipelineTypes.h"

namespace Engine {
class Camera;
class Transform;
}  // namespace Engine

namespace SrpEngine::SrpFeatures {

/// One quad of a flare: a rectangle of the flare texture, placed along the line from the light through the
/// screen's centre.
struct SpriteData {
    static void Describe(Engine::TypeBuilder<SpriteData>& type);

    bool useLightColor = false;
    bool useRotation = false;
    int32_t index = 0;
    Engine::Rect block{0.0f, 0.0f, 1.0f, 1.0f};  ///< In texture coordinates.
    float scale = 1.0f;
    float offset = 0.0f;  ///< 0 at the light, -1 at the screen's centre, -2 mirrored beyond it.
    Engine::Color color = Engine::kWhite;
};

/// The images and layout of a flare.
class LensFlareAsset final : public Engine::SettingsAsset {
public:
    static void Describe(Engine::TypeBuilder<LensFlareAsset>& type);

    Engine::Ref<Engine::Texture> flareSprite;
    bool fadeWithScale = false;
    bool fadeWithAlpha = false;
    std::vector<SpriteData> spriteBlocks;
    Engine::Ref<Engine::Object> flareTexModel;  ///< Authoring only.

private:
    void OnLoaded() override;
};

/// What a light's flare looks like and which layers hide the light.
struct FlareLightData {
    static void Describe(Engine::TypeBuilder<FlareLightData>& type);

    Engine::Ref<LensFlareAsset> asset;
    Engine::Color color = Engine::kWhite;
    float Brightness = 1.0f;
    bool directional = false;
    int32_t ignoreLayers = 0;  ///< The layers whose geometry hides the light.
};

/// A light's flare for the main camera: while the light is on screen, in front and not hidden by the listed
/// layers it fades in over a tenth of a second, else out, and its quads are drawn along the line from the light
/// through the screen's centre, in one mesh rebuilt in place each frame.
class SRPLensFlare final : public IFeature {
public:
    static constexpr float kDirectionalDistance = 10000.0f;

    SRPLensFlare();

    void SetLightData(Engine::Transform* lightTransform, const FlareLightData* lightData);
    void Execute(PassEvent passEvent, PipelineContext& context) override;
    AttributeFlag GetAttributeFlag(PipelineContext& /*context*/) override { return AttributeFlag::None; }
    void Execute(ProcessStep /*processStep*/, PipelineContext& /*context*/) override {}

    /// Whether the light shows on the camera's screen, in front of it and unhidden.
    bool IsVisible(const Engine::Camera& camera, const Engine::Vector3& screenPoint) const;

    float FadeoutScale() const { return fadeoutScale; }
    int32_t FadeState() const { return fadeState; }
    const Engine::Vector3& SourceCoordinate() const { return sourceCoordinate; }
    const Engine::Vector2& ScreenHalfSize() const { return screenHalfSize; }
    const Engine::Ref<Engine::Mesh>& FlareMesh() const { return mesh; }

private:
    void Draw(PipelineContext& context, const Engine::Camera& camera);

    int textureId;
    Engine::Transform* lightTransform = nullptr;
    const FlareLightData* lightData = nullptr;
    float fadeoutTime = 0.1f;
    Engine::Vector2 screenHalfSize{0.0f};
    Engine::Vector3 sourceCoordinate{0.0f};
    float fadeoutScale = 0.0f;
    int32_t fadeState = 1;
    Engine::PropertySheet propertyBlock;
    Engine::Ref<Engine::Mesh> mesh;
    std::vector<Engine::Vector3> vertList;
    std::vector<Engine::Vector2> uvList;
    std::vector<Engine::Color> colorList;
    std::vector<int> triangleList;
};

/// Puts a flare on the light of its object. The game's and the render engine's components differ only in how they
/// register the flare.
template <bool kEngineSide>
class LensFareComOf final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<LensFareComOf>& type);

    FlareLightData lightData;
    SRPLensFlare* Flare() const { return flare.get(); }

private:
    void OnEnable() override;
    void OnDisable() override;

    std::shared_ptr<SRPLensFlare> flare;
};

using LensFareCom = LensFareComOf<true>;

/// The features-profile row that switches the render engine's flares.
class SRPLensFlareSetting final : public SrpFeaturesComponent {
public:
    static void Describe(Engine::TypeBuilder<SRPLensFlareSetting>& type);
};

}  // namespace SrpEngine::SrpFeatures

namespace Game {
using LensFareCom = SrpEngine::SrpFeatures::LensFareComOf<false>;
}
