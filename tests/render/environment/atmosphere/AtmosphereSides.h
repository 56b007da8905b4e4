#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "render/core/pipeline/QVFeaturesSettings.h"
#include "render/core/targets/RenderTextures.h"
#include "render/environment/atmosphere/AtmosphereModule.h"
#include "render/environment/atmosphere/FogProfile.h"
#include "render/environment/atmosphere/LightManager.h"
#include "render/environment/atmosphere/ShaderIDs.h"
#include "render/environment/atmosphere/VolumLight.h"
#include "render/environment/atmosphere/VolumLightSys.h"
#include "render/environment/post/PostSceneTest.h"

namespace SrpEngine::SrpFeatures::Testing {

/// The classes of one side of the volumetric light, for tests that run over both.
template <SkySide kSide>
struct Side {
    static constexpr SkySide value = kSide;
    static constexpr bool kGame = kSide == SkySide::Game;
    using SunObject = SunObjectOf<kSide>;
    using Celestial = CelestialObjectOf<kSide>;
    using Profile = FogProfileOf<kSide>;
    using FullScreenProfile = FullScreenFogProfileOf<kSide>;
    using Manager = LightManagerOf<kSide>;
    using Settings = VolumLightObjectOf<kSide>;
    using Startup = VolumeLightStartupOf<kSide>;
    using Registry = VolumLightSysOf<kSide>;
    using IDs = ShaderIDsOf<kSide>;
};

using BothSides = ::testing::Types<Side<SkySide::Game>, Side<SkySide::Engine>>;

/// The post scene looking level from eye height over the ground, the roof gone, with the switches of both sides
/// on: the game's features settings with every row enabled, and profile rows for the engine side's classes.
class AtmosphereSceneTest : public SrpEngine::Testing::PostSceneTest {
protected:
    AtmosphereSceneTest() {
        RegisterAtmosphereTypes(types);
        camera->GetTransform().SetPosition({0, 1, -8});
        camera->GetTransform().SetEulerAngles({0, 0, 0});
        camera->farClipPlane = 500.0f;
        roof->SetEnabled(false);
        switches = Engine::Create<QVFeaturesSettings>();
        switches->volumeLight.enable = true;
        switches->hightFog.enable = true;
        asset->featuresSetting = switches;
        for (const char* name : {"SrpEngine.SrpFeatures.Sun", "SrpEngine.SrpFeatures.VolumLight",
                                 "SrpEngine.SrpFeatures.SrpHightFog", "SrpEngine.SrpMatHeightFog"}) {
            AllowFeature(name);
        }
        volumeLightRow = Engine::Create<VolumeLightSetting>();
        volumeLightRow->typeFeatureFullName = "SrpEngine.SrpFeatures.VolumeLightSetting";
        PassSceneTest::profile->components.push_back(volumeLightRow);
        Engine::Service<Engine::RenderPipelines>().SetAsset(nullptr);
        Engine::Service<Engine::RenderPipelines>().SetAsset(asset);
    }

    /// A point at `distance` in the direction, from the camera.
    Engine::Vector3 Ahead(const Engine::Vector3& direction, float distance) const {
        return camera->GetTransform().Position() + Engine::Normalized(direction) * distance;
    }

    /// The pixel where a world point shows, in a picture of the target.
    Engine::Color At(const Engine::Texture2D& picture, const Engine::Vector3& world) const {
        const Engine::Vector3 screen = camera->WorldToScreenPoint(world);
        return picture.GetPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    /// Writes a picture where CORVANE_TEST_PICTURES names a folder, for a person to look at.
    static void Keep(const Engine::Texture2D& picture, const std::string& name) {
        if (const char* folder = std::getenv("CORVANE_TEST_PICTURES")) {
            const Engine::Bytes png = picture.EncodeToPNG();
            std::ofstream(std::string(folder) + "/" + name + ".png", std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
    }

    Engine::Ref<QVFeaturesSettings> switches;
    Engine::Ref<VolumeLightSetting> volumeLightRow;
};

}  // namespace SrpEngine::SrpFeatures::Testing
