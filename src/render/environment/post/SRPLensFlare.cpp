/*
 * Draws a light's flare as textured quads strung along the screen line from the light through the
 * picture's centre. A component registers one feature while it is enabled and lends it pointers to
 * its own transform and settings, so edited settings show in the next frame. On each run the
 * feature projects the light to the screen, tests whether it shows, moves a fade value between 0
 * and 1, and then rebuilds and draws one mesh. The order matters, because drawing reads the screen
 * point, the centre and the fade that the earlier steps have just stored.
 */
#include "render/environment/post/SRPLensFlare.h"

#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/RenderContext.h"
#include "engine/object/TypeBuilder.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "render/core/pipeline/Features.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/PipelineResources.h"

namespace SrpEngine::SrpFeatures {
namespace {

namespace FadeStates {
// The header starts fadeState with this same number, so the two must stay equal.
constexpr int32_t kIn = 1;
constexpr int32_t kOut = 2;
// Entered only when the light does not show and the fade has come down to 0.
constexpr int32_t kHidden = 3;
}  // namespace FadeStates

/// The light's point for the screen: its position, or far along its light for a directional one.
Engine::Vector3 LightPoint(const Engine::Transform& light, bool directional) {
    // The source lies against the direction in which the light shines: at the origin with Forward
    // (0, -1, 0) the point is (0, 10000, 0).
    return directional ? light.Position() - light.Forward() * SRPLensFlare::kDirectionalDistance : light.Position();
}

}  // namespace

void SpriteData::Describe(Engine::TypeBuilder<SpriteData>& type) {
    type.Named("SrpEngine.SrpFeatures.SpriteData");
    type.Stored<&SpriteData::useLightColor>("useLightColor");
    type.Stored<&SpriteData::useRotation>("useRotation");
    type.Stored<&SpriteData::index>("index");
    type.Stored<&SpriteData::block>("block");
    type.Stored<&SpriteData::scale>("scale");
    type.Stored<&SpriteData::offset>("offset");
    type.Stored<&SpriteData::color>("color");
}

void LensFlareAsset::Describe(Engine::TypeBuilder<LensFlareAsset>& type) {
    type.Named("SrpEngine.SrpFeatures.LensFlareAsset").Base<Engine::SettingsAsset>();
    type.Stored<&LensFlareAsset::flareSprite>("flareSprite");
    type.Stored<&LensFlareAsset::fadeWithScale>("fadeWithScale");
    type.Stored<&LensFlareAsset::fadeWithAlpha>("fadeWithAlpha");
    type.Stored<&LensFlareAsset::spriteBlocks>("spriteBlocks");
    type.Stored<&LensFlareAsset::flareTexModel>("flareTexModel");
}

// Filters in place and keeps the order of the remaining blocks. An infinite offset, for one, would
// be multiplied by a zero distance when the light sits at the screen's centre, which gives NaN.
void LensFlareAsset::OnLoaded() {
    // A block that is not finite would put NaN into the mesh; such blocks are left out.
    std::erase_if(spriteBlocks, [](const SpriteData& sprite) {
        const bool finite = std::isfinite(sprite.scale) && std::isfinite(sprite.offset) &&
                            std::isfinite(sprite.block.x) && std::isfinite(sprite.block.y) &&
                            std::isfinite(sprite.block.width) && std::isfinite(sprite.block.height);
        if (!finite) {
            Engine::Log::Error("LensFlareAsset: a sprite block with a value that is not finite is left out");
        }
        return !finite;
    });
}

void FlareLightData::Describe(Engine::TypeBuilder<FlareLightData>& type) {
    type.Named("SrpEngine.SrpFeatures.FlareLightData");
    type.Stored<&FlareLightData::asset>("asset");
    type.Stored<&FlareLightData::color>("color");
    type.Stored<&FlareLightData::Brightness>("Brightness");
    type.Stored<&FlareLightData::directional>("directional");
    type.Stored<&FlareLightData::ignoreLayers>("ignoreLayers");
}

// The property id is looked up once here, and the mesh is marked dynamic because Draw refills it
// on each run that shows the flare.
SRPLensFlare::SRPLensFlare() : textureId(Engine::PropertyId("_BaseMap")), mesh(Engine::Create<Engine::Mesh>()) {
    mesh->SetName("LensFlare");
    mesh->MarkDynamic();
}

// Neither pointer is owned: both targets must outlive their use here, or be replaced by null, with
// which Execute does nothing. The fade restarts from 0, so a new light fades in instead of
// appearing at full size.
void SRPLensFlare::SetLightData(Engine::Transform* transform, const FlareLightData* data) {
    lightTransform = transform;
    lightData = data;
    sourceCoordinate = Engine::kZero;
    fadeoutScale = 0.0f;
    fadeState = FadeStates::kIn;
}

// Needs both light pointers set, which Execute checks before the call. The tests run from the
// cheapest to the ray cast, and a point exactly on the rectangle's edge counts as inside.
bool SRPLensFlare::IsVisible(const Engine::Camera& camera, const Engine::Vector3& screenPoint) const {
    const Engine::Rect rect = camera.PixelRect();
    if (screenPoint.x < rect.x || screenPoint.x > rect.x + rect.width || screenPoint.y < rect.y ||
        screenPoint.y > rect.y + rect.height) {
        return false;
    }
    const Engine::Transform& view = camera.GetTransform();
    const Engine::Vector3 eye = view.Position();
    // A point behind the eye can still project into the rectangle, so the depth of the light's
    // transform along the view direction is tested too, with 0.25 units as the least.
    if (glm::dot(lightTransform->Position() - eye, view.Forward()) < 0.25f) {
        return false;
    }
    const Engine::Vector3 target =
        lightData->directional ? -lightTransform->Forward() * kDirectionalDistance : lightTransform->Position();
    Engine::RaycastHit hit;
    // The layer value is the ray's mask, so geometry on other layers does not hide the light.
    if (!Engine::Physics::Raycast(eye, Engine::Normalized(target - eye), hit, Engine::kInfinity,
                                  lightData->ignoreLayers)) {
        return true;
    }
    if (hit.point == Engine::kZero) {
        return true;
    }
    // The ray has no end, so it may hit something beyond the light. With the light 10 units away,
    // a hit at 8 hides it and a hit at 12 does not.
    return !(glm::distance(hit.point, eye) < glm::distance(target, eye));
}

void SRPLensFlare::Execute(PassEvent /*passEvent*/, PipelineContext& context) {
    if (lightData == nullptr || !lightData->asset || lightTransform == nullptr || context.camera == nullptr) {
        return;
    }
    const Engine::Camera& camera = *context.camera;
    const Engine::Rect rect = camera.PixelRect();
    // Despite its name this is the centre of the camera's rectangle in screen pixels, with its
    // corner added. The division is between integers: a width of 1081 gives 540.
    screenHalfSize = {rect.x + static_cast<float>(camera.PixelWidth() / 2),
                      rect.y + static_cast<float>(camera.PixelHeight() / 2)};
    // The x and y are pixels and z is the depth, which Draw reuses to place the quads.
    sourceCoordinate = camera.WorldToScreenPoint(LightPoint(*lightTransform, lightData->directional));
    const bool visible = IsVisible(camera, sourceCoordinate);
    float scale = fadeoutScale;
    // Turns the direction round even in the middle of a fade, so a light hidden at 0.6 fades out
    // from 0.6.
    if (!visible && scale > 0.0f) {
        fadeState = FadeStates::kOut;
    } else if (visible && scale < 1.0f) {
        fadeState = FadeStates::kIn;
    }
    if (visible || scale > 0.0f) {
        // The share of a whole fade that this frame covers: 0.02 seconds over a fade time of 0.1
        // gives 0.2, so the fade takes five frames.
        const float step = Engine::Time::DeltaTime() / fadeoutTime;
        if (fadeState == FadeStates::kOut) {
            scale -= step;
        } else if (fadeState == FadeStates::kIn) {
            scale += step;
        }
        fadeoutScale = Engine::Clamp01(scale);
    }
    // Tested after the clamp, so the frame that ends the fade also changes the state and Draw then
    // returns early.
    if (!visible && fadeoutScale <= 0.0f) {
        fadeState = FadeStates::kHidden;
    }
    Draw(context, camera);
}

void SRPLensFlare::Draw(PipelineContext& context, const Engine::Camera& camera) {
    const LensFlareAsset& asset = *lightData->asset;
    const Engine::Ref<Engine::Material> material =
        context.resources ? context.resources->featureMaterials.lensFlare : Engine::Ref<Engine::Material>();
    // The fade has already advanced by now, so a flare whose texture or material is absent still
    // keeps its timing.
    if (fadeoutScale <= 0.0f || !asset.flareSprite || !material || !context.context) {
        return;
    }
    vertList.clear();
    uvList.clear();
    colorList.clear();
    triangleList.clear();
    const Engine::Transform& view = camera.GetTransform();
    // Vertices are stored relative to this point just in front of the eye, and the draw's matrix
    // adds it back.
    const Engine::Vector3 origin = view.Position() + view.Forward() * 0.1f;
    const Engine::Vector2 source(sourceCoordinate);
    const Engine::Vector2 toLight = source - screenHalfSize;
    // The angle is measured from straight up, counter-clockwise. The 45 degrees added next point
    // at a square's corner: with the light straight above the centre, corner 0 lands at the upper
    // left, as in the unrotated case.
    const float angle = std::atan2(-toLight.x, toLight.y) * 180.0f / std::numbers::pi_v<float>;
    const float theta = (angle + 45.0f) / 180.0f * std::numbers::pi_v<float>;
    const float sine = std::sin(theta);
    const float cosine = std::cos(theta);
    // Runs from 0.5 to 1, so a scaled fade starts at half size and not from a point.
    const float grow = asset.fadeWithScale ? fadeoutScale * 0.5f + 0.5f : 1.0f;
    const float textureWidth = static_cast<float>(asset.flareSprite->Width());
    const float textureHeight = static_cast<float>(asset.flareSprite->Height());
    const Engine::Color lightColor = lightData->color;
    int base = 0;
    for (const SpriteData& sprite : asset.spriteBlocks) {
        // A block 0.25 wide of a 512 pixel texture is 128 pixels wide, so half is 64; at scale 1
        // and a grow of 0.75 it becomes 48.
        const float halfWidth = sprite.block.width * textureWidth * 0.5f * sprite.scale * grow;
        const float halfHeight = sprite.block.height * textureHeight * 0.5f * sprite.scale * grow;
        // With the light at (1200, 700) and the centre at (960, 540), an offset of -0.5 gives
        // (1080, 620), halfway between them.
        const Engine::Vector2 centre = source + (source - screenHalfSize) * sprite.offset;
        Engine::Vector2 corners[4];
        if (sprite.useRotation) {
            // Half the diagonal is the distance from the middle to a corner: half sizes of 10 by
            // 10 give about 14.1, which at 45 degrees leads back to (-10, 10) for corner 0.
            const float r = std::sqrt(halfWidth * halfWidth + halfHeight * halfHeight);
            corners[0] = {centre.x - r * sine, centre.y + r * cosine};
            corners[1] = {centre.x - r * cosine, centre.y - r * sine};
            corners[2] = {centre.x + r * cosine, centre.y + r * sine};
            corners[3] = {centre.x + r * sine, centre.y - r * cosine};
        } else {
            corners[0] = {centre.x - halfWidth, centre.y + halfHeight};
            corners[1] = {centre.x - halfWidth, centre.y - halfHeight};
            corners[2] = {centre.x + halfWidth, centre.y + halfHeight};
            corners[3] = {centre.x + halfWidth, centre.y - halfHeight};
        }
        for (const Engine::Vector2& corner : corners) {
            vertList.push_back(camera.ScreenToWorldPoint({corner.x, corner.y, sourceCoordinate.z}) - origin);
        }
        const Engine::Rect& b = sprite.block;
        uvList.insert(uvList.end(),
                      {{b.x, b.y}, {b.x + b.width, b.y}, {b.x, b.y + b.height}, {b.x + b.width, b.y + b.height}});
        // Both triangles share the diagonal from corner 0 to corner 3 and wind the same way. The
        // second block has base 4 and gives 4, 7, 5 and 4, 6, 7.
        triangleList.insert(triangleList.end(), {base, base + 3, base + 1, base, base + 2, base + 3});
        // Only the red, green and blue of the tint are used below; the alpha comes from the
        // sprite, the fade and the offset. An offset of -1 leaves a third of it.
        const Engine::Color tint = (sprite.useLightColor ? lightColor : Engine::kWhite) * lightData->Brightness;
        // Beyond 1.5 either way the factor turns negative, as authored.
        const float alpha = (asset.fadeWithAlpha ? fadeoutScale : 1.0f) * (1.5f - std::fabs(sprite.offset)) / 1.5f;
        const Engine::Color color = Engine::Color(sprite.color.r * tint.r, sprite.color.g * tint.g,
                                                  sprite.color.b * tint.b, sprite.color.a * alpha)
                                        .Linear();
        colorList.insert(colorList.end(), {color, color, color, color});
        base += 4;
    }
    // Emptied first because the number of blocks may differ from the last draw; the triangles go
    // in last, as they index the vertices.
    mesh->Clear();
    mesh->SetVertices(vertList);
    mesh->SetUVs(0, uvList);
    mesh->SetColors(colorList);
    mesh->SetTriangles(triangleList, 0);
    propertyBlock.SetTexture(textureId, asset.flareSprite);
    const auto cmd = Engine::CommandBufferPool::Get("LansFlare");
    cmd->DrawMesh(mesh, glm::translate(Engine::Matrix4x4(1.0f), origin), material, 0, 0, &propertyBlock);
    context.context->ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);
}

template <bool kEngineSide>
void LensFareComOf<kEngineSide>::Describe(Engine::TypeBuilder<LensFareComOf>& type) {
    type.Named(kEngineSide ? "SrpEngine.SrpFeatures.LensFareCom" : "LensFareCom").template Base<Engine::Component>();
    type.template Stored<&LensFareComOf::lightData>("lightData");
}

template <bool kEngineSide>
void LensFareComOf<kEngineSide>::OnEnable() {
    // The flare is made and bound once. Enabling again keeps the object with its fade where it
    // stopped, and its pointers stay valid because they lead into this component and its object.
    if (!flare) {
        flare = std::make_shared<SRPLensFlare>();
        flare->SetLightData(&this->GetTransform(), &lightData);
    }
    Features& features = Features::Instance();
    if constexpr (kEngineSide) {
        features.AddFeature(flare, CameraTagFlag::MainCamera, PassEvent::BeforeRenderingTransparents, true, nullptr);
    } else {
        features.AddFeature(flare, CameraTagFlag::MainCamera, PassEvent::AfterRenderingOpaques, true, nullptr,
                            FeaturesName::LensFare);
    }
}

template <bool kEngineSide>
void LensFareComOf<kEngineSide>::OnDisable() {
    // The flare is only unregistered, not dropped, so that the next OnEnable can add the same one.
    if (flare) {
        Features::Instance().RemoveFeature(flare.get());
    }
}

// The template's members are defined here and not in the header, so both forms must be
// instantiated here for other sources to link.
template class LensFareComOf<false>;
template class LensFareComOf<true>;

void SRPLensFlareSetting::Describe(Engine::TypeBuilder<SRPLensFlareSetting>& type) {
    type.Named("SrpEngine.SrpFeatures.SRPLensFlareSetting").Base<SrpFeaturesComponent>();
}

}  // namespace SrpEngine::SrpFeatures
