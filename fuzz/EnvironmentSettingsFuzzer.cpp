// Reads the input as a weather configuration, a lens flare and a day-night profile, and runs what loads for 60
// frames: the weather with two special areas around a moving camera, the flare's layout and the profile turning a sun.
#include <unistd.h>

#include "FuzzRuntime.h"
#include "engine/base/Error.h"
#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/content/AssetBundle.h"
#include "engine/content/BundleWriter.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "render/environment/atmosphere/CelestialObject.h"
#include "render/environment/atmosphere/DayNightCycleProfile.h"
#include "render/environment/atmosphere/VolumLightSys.h"
#include "render/environment/atmosphere/WeatherSystem.h"
#include "render/environment/post/SRPLensFlare.h"

namespace {

// The position in this list becomes the asset's file name, so the order must match the loads
// below: entry 1, the lens flare, is written and loaded as assets/fuzz/1.asset.
constexpr std::array kTypes{"SRPWeatherSystem.WeatherConfig", "SrpEngine.SrpFeatures.LensFlareAsset",
                            "QVDayNightCycleProfile"};

void RunWeather(const Engine::Ref<SRPWeatherSystem::WeatherConfig>& config, Engine::Camera& camera) {
    SRPWeatherSystem::WeatherSystem system;
    // A configuration that the system refuses ends here, before any area is added.
    if (!system.InitWeatherCycle(config, {}, 0.0f)) {
        return;
    }
    for (int id = 0; id < 2; ++id) {
        auto area = std::make_shared<SRPWeatherSystem::WeatherSpecialArea>();
        area->weatherSpecialAreaID = id;
        // front() and back() need at least one entry in weatherInfos; with exactly one, both ids
        // are the same.
        area->gradientWeatherID = config->weatherInfos.front().WeatherID;
        area->loopWeatherID = config->weatherInfos.back().WeatherID;
        // The areas sit at x = 0 and x = 60. The camera moves 3 units a frame from 0 to 177, so it
        // starts at the first, reaches the second at frame 20 and then leaves both behind.
        area->worldPos = {static_cast<float>(id) * 60.0f, 0.0f, 0.0f};
        system.AddWeatherSpecialArea(area);
    }
    for (int frame = 0; frame < 60; ++frame) {
        camera.GetTransform().SetPosition({static_cast<float>(frame) * 3.0f, 0.0f, 0.0f});
        system.Update(&camera, 1.0f / 30.0f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FuzzRuntime runtime;
    const Engine::Path file =
        std::filesystem::temp_directory_path() / fmt::format("corvane-fuzz-environment-{}", getpid());
    try {
        const Engine::Json input = Engine::Json::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
        // Only a JSON object can take the "type" key that is set below.
        if (!input.Get<Engine::Json::Members>()) {
            return 0;
        }
        Engine::BundleWriter writer("fuzz");
        for (size_t i = 0; i < kTypes.size(); ++i) {
            // Each round copies the input, so the three documents differ only in their type, and
            // one input can hold fields for all of them.
            Engine::Json document = input;
            document["type"] = kTypes[i];
            writer.AddDocument(fmt::format("assets/fuzz/{}.asset", i), document);
        }
        std::move(writer).Write(file);
    } catch (const Engine::Error&) {
        return 0;
    }
    const Engine::Ref<Engine::AssetBundle> bundle = Engine::AssetBundle::LoadFromFile(file);
    std::filesystem::remove(file);
    if (!bundle) {
        return 0;
    }
    // The camera lives until the function returns, so the frames stepped for the flare and the sun
    // have it in the scene too.
    const auto cameraObject = Engine::GameObject::Create("Camera");
    cameraObject->SetTag("MainCamera");
    const auto camera = cameraObject->AddComponent<Engine::Camera>();

    // The three assets are tried independently: one that fails to load does not keep the others
    // from running.
    if (const auto config = bundle->LoadAsset<SRPWeatherSystem::WeatherConfig>("assets/fuzz/0.asset")) {
        RunWeather(config, *camera);
    }
    if (const auto flare = bundle->LoadAsset<SrpEngine::SrpFeatures::LensFlareAsset>("assets/fuzz/1.asset")) {
        const auto lamp = Engine::GameObject::Create("Lamp");
        const Engine::Ref<SrpEngine::SrpFeatures::LensFareCom> com =
            lamp->AddComponent<SrpEngine::SrpFeatures::LensFareCom>();
        com->lightData.asset = flare;
        runtime.StepFrames(2);
    }
    if (const auto profile = bundle->LoadAsset<Game::QVDayNightCycleProfile>("assets/fuzz/2.asset")) {
        const auto sunObject = Engine::GameObject::Create("Sun");
        const auto sun = sunObject->AddComponent<Game::QVSunObject>();
        // The instance is shared, so it is given this input's sun before the first frame is
        // stepped.
        SrpEngine::VolumLightSys::Instance().Init(sun);
        sun->dayNightProfile = profile;
        for (int frame = 0; frame < 60; ++frame) {
            // The try stands inside the loop, so a frame that throws an engine error is passed
            // over and the remaining ones still run.
            try {
                runtime.StepFrame();
            } catch (const Engine::Error&) {
            }
        }
    }
    return 0;
}
