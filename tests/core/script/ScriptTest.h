#pragma once

#include "core/content/ContentModule.h"
#include "engine/content/BundleWriter.h"
#include "support/EngineTest.h"

namespace Corvane {

/// Writes script bundles and manifests into the package and cache folders the way the packer lays them out.
class ScriptTest : public Testing::EngineTest {
protected:
    ScriptTest() { Corvane::RegisterCoreContentTypes(types); }

    using Scripts = std::vector<std::pair<std::string, std::string>>;

    static Engine::Path PackageScripts() { return "package/AssetBundle/LuaAssetBundle"; }
    static Engine::Path CacheScripts() { return "data/BundleCache/LuaAssetBundle"; }

    /// Writes the bundle `name`-`hash` under `where`, holding the scripts {"lib/a.lua", source}.
    void WriteBundle(const Engine::Path& where, const std::string& name, const std::string& hash,
                     const Scripts& scripts, const std::string& prefix = "assets/game/luabundlejit64/") {
        Engine::BundleWriter writer(name);
        for (const auto& [file, source] : scripts) {
            writer.AddTextAsset(prefix + file + ".bytes", Engine::ToBytes(source));
        }
        std::move(writer).Write(folder / where / (name + "-" + hash));
    }

    /// The manifest entry of a bundle that lists its scripts.
    static std::string Entry(const std::string& name, const std::string& hash, const Scripts& scripts,
                             const std::string& prefix = "assets/game/luabundlejit64/") {
        std::string deps;
        for (const auto& [file, source] : scripts) {
            deps += "'" + prefix + file + ".bytes', ";
        }
        return "['" + name + "'] = { hash = '" + hash + "', deps = { " + deps + "} },";
    }

    void WriteManifest(const Engine::Path& where, const std::string& entries) {
        folder.Write(where / "LuaAssetBundle.lua", "return { bundleInfos = { " + entries + " } }");
    }
};

}  // namespace Corvane
