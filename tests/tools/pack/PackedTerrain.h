#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/base/Files.h"
#include "engine/content/AssetBundle.h"
#include "engine/graphics/ImageCodec.h"
#include "render/world/terrain/SRPTerrainData.h"
#include "support/Process.h"

namespace Testing {

/// The terrain "assets/land/hills.terrain.asset" from the bundle "land" of a packed package, which `bundle` keeps open;
/// none when the package has no such bundle.
inline Engine::Ref<SrpEngine::Terrain::SRPTerrainData> LoadPackedHills(const Engine::Path& package,
                                                                       Engine::Ref<Engine::AssetBundle>& bundle) {
    for (const auto& entry : std::filesystem::directory_iterator(package / "AssetBundle")) {
        if (entry.path().filename().string().starts_with("land-")) {
            bundle = Engine::AssetBundle::LoadFromFile(entry.path());
            return bundle->LoadAsset<SrpEngine::Terrain::SRPTerrainData>("assets/land/hills.terrain.asset");
        }
    }
    return nullptr;
}

/// A start-up script that places "assets/land/ground.prefab" of the bundle "land" as the object "Ground", with a main
/// camera at `eye` looking at `target` and a sun.
inline std::string HillsViewScript(const Engine::Vector3& eye, const Engine::Vector3& target) {
    return fmt::format(R"(
        local root = Engine.Application.streamingAssetsPath .. "/AssetBundle/"
        local manifest = Engine.AssetBundle.LoadFromFile(root .. "AssetBundle"):LoadAsset("AssetBundleManifest")
        local bundle = Engine.AssetBundle.LoadFromFile(root .. "land-" .. manifest:GetAssetBundleHash("land"):ToString())
        local ground = Engine.Object.Instantiate(bundle:LoadAsset("assets/land/ground.prefab", Engine.GameObject), nil)
        ground.name = "Ground"
        local camera = Engine.GameObject("Camera"):AddComponent(Engine.Camera)
        camera.gameObject.tag = "MainCamera"
        camera.fieldOfView = 50
        camera.transform.position = Engine.Vector3({}, {}, {})
        camera.transform:LookAt(Engine.Vector3({}, {}, {}))
        local sun = Engine.GameObject("Sun"):AddComponent(Engine.Light)
        sun.type = 1
        sun.transform.rotation = Engine.Quaternion.Euler(50, 30, 0)
    )",
                       eye.x, eye.y, eye.z, target.x, target.y, target.z);
}

/// Runs the real client on the package in `folder` for `frames` headless frames and gives its last frame in RGBA;
/// none, with the failure reported, when the client fails. With the variable `shotsVariable` naming a folder, the
/// picture is also kept there as `shotName`, to be looked at.
inline std::optional<Engine::PixelImage> ShootPackedClient(const Engine::Path& folder, int frames,
                                                           const char* shotsVariable, std::string_view shotName) {
    const Engine::Path shot = folder / "shot.png";
    const Process::Result run =
        Process::Run({ProgramPath("corvane"), "--package", folder / "package", "--data", folder / "data", "--headless",
                      "--frames", std::to_string(frames), "--screenshot", shot.string()});
    if (run.exitCode != 0) {
        ADD_FAILURE() << "the client ended with " << run.exitCode << ":\n" << run.output;
        return std::nullopt;
    }
    if (const char* shots = std::getenv(shotsVariable)) {
        std::filesystem::copy_file(shot, Engine::Path(shots) / shotName,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    return Engine::ImageCodec::Decode(Engine::Files::ReadBytes(shot)).ToChannels(4);
}

}  // namespace Testing
