#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Bytes.h"
#include "engine/base/Error.h"
#include "engine/content/AssetBundle.h"
#include "engine/script/LuaState.h"

namespace Corvane {

/// The script manifest does not read, with the scrambling key of this start or at all: no script can be had. The
/// text names the manifest and says why.
class UnreadableScripts : public Engine::Error {
public:
    using Engine::Error::Error;
};

/// Finds scripts in script bundles. A bootstrap chunk reads the script manifest and registers, for every script, the
/// bundle file that holds it; reading a script then opens that bundle once and takes the script's text asset.
class LuaBundleLoader {
public:
    static constexpr std::string_view kBootstrapChunk = "LuaState";

    /// The prefix of script asset paths follows the width of machine pointers.
    explicit LuaBundleLoader(bool isAndroid64 = sizeof(void*) == 8);
    LuaBundleLoader(const LuaBundleLoader&) = delete;
    LuaBundleLoader& operator=(const LuaBundleLoader&) = delete;

    /// Registers the script's bundle file; the first registration of a script wins.
    void AddLuaBundle(std::string_view luaFile, std::string_view luaBundle);

    /// Runs the bootstrap in the state, with a global `AddLuaBundle` that it removes again. Its errors throw; a
    /// manifest that does not read throws UnreadableScripts.
    void SetupLuaLoader(Engine::LuaState& state);

    /// "lib/startup" and "lib/startup.lua" both give the prefix and lib/startup.lua.bytes, all in lower case.
    std::string GetLuaFileFullPath(std::string_view fileName) const;
    bool IsLuaFileExist(std::string_view fileName) const;

    /// The script's source, or nothing when it cannot be had; the reason is logged.
    std::optional<Engine::Bytes> ReadFile(std::string_view fileName);
    std::optional<Engine::Bytes> ReadAssetBundleFile(std::string_view fileName);

    /// Unloads the open script bundles; later reads open them again.
    void PruneLuaBundles();

    /// Alias look-up of packaged paths is off: these leave paths as they are.
    void LoadAliasResPathMap() {}
    static std::string GetAliasResPath(std::string path) { return path; }

    size_t ScriptCount() const { return lookup.size(); }

    const std::string AssetPrefxi;

private:
    Engine::Ref<Engine::AssetBundle> OpenBundle(const std::string& bundleFile);

    const bool isAndroid64;
    /// A copy of the text that stays where it is for the loader's life.
    std::string_view Keep(std::string_view text);

    /// Lower-case script path to its bundle file in `bundleFiles`: the manifest names each file for many scripts in
    /// a row. The paths live in `pathBlocks`, so that thousands of them cost a few allocations.
    std::unordered_map<std::string_view, uint32_t> lookup;
    std::vector<std::string> bundleFiles;
    std::vector<std::unique_ptr<char[]>> pathBlocks;
    size_t blockRoom = 0;
    char* blockEnd = nullptr;
    std::string lowered;
    std::unordered_map<std::string, Engine::Ref<Engine::AssetBundle>> assetBundleDict;
    std::optional<std::string> unreadable;  ///< Why the manifest did not read, while the bootstrap runs.
};

}  // namespace Corvane
