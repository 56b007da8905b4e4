#include "core/script/LuaBundleLoader.h"

#include <algorithm>

#include "core/content/EncryptMgr.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/content/TextAsset.h"
#include "engine/content/Zip.h"
#include "engine/device/Application.h"
#include "engine/object/ObjectStore.h"

namespace Corvane {

using namespace Engine;

namespace {

constexpr std::string_view kCacheFolder = "BundleCache";

/// The first Lua code of a game start. The manifest is data: it is read in an empty environment, and a bundle whose
/// name or hash would lead out of its folder is skipped.
constexpr std::string_view kBootstrap = R"lua(
local fileText, fileExists, readData, skip, isAndroid64 = LuaBundleLoader_FileText, LuaBundleLoader_FileExists,
    LuaBundleLoader_ReadData, LuaBundleLoader_Skip, LuaBundleLoader_IsAndroid64
LuaBundleLoader_FileText, LuaBundleLoader_FileExists, LuaBundleLoader_ReadData, LuaBundleLoader_Skip = nil, nil, nil, nil
LuaBundleLoader_IsAndroid64 = nil
local persistentFolder = Engine.Application.persistentDataPath
local streamingFolder = Engine.Application.streamingAssetsPath

local prefix
if PLATFORM_IOS or PLATFORM_STANDALONE then
    prefix = "lua/"
elseif isAndroid64 then
    prefix = "luajit64/"
else
    prefix = "luajit32/"
end

local cachePath = persistentFolder .. "/" .. EncryptMgr.GetEncryptPath('BundleCache')
local manifestFile = cachePath .. "/" .. EncryptMgr.GetEncryptPath('LuaAssetBundle/LuaAssetBundle.lua')
local manifestText = fileText(manifestFile)
local packaged = not manifestText
if packaged then
    local aliasPath = "AssetBundle/" .. "LuaAssetBundle/LuaAssetBundle.lua"
    manifestFile = streamingFolder .. "/" .. aliasPath
    if EncryptMgr.IsEncryptAsset() then
        manifestText = EncryptMgr.ReadEncryptFile(streamingFolder .. "/" .. aliasPath)
        print("SetupLuaLoader load1 " .. aliasPath)
    else
        manifestText = Corvane.StreamingAssets.ReadAllText(aliasPath)
    end
end

local manifest = readData(manifestText, manifestFile, packaged)
local bundleInfos = type(manifest) == "table" and manifest.bundleInfos
if type(bundleInfos) ~= "table" then
    error("LuaAssetBundle.lua holds no bundleInfos")
end

local function staysInside(part)
    return type(part) == "string" and not ("/" .. part .. "/"):find("/%.%./") and not part:find("\\", 1, true)
end

for name, info in pairs(bundleInfos) do
    if type(name) == "string" and name:find(prefix .. ".") and type(info) == "table" then
        if staysInside(name) and staysInside(info.hash) then
            local relative = "LuaAssetBundle/" .. name .. "-" .. info.hash
            local bundleFile = cachePath .. "/" .. EncryptMgr.GetEncryptPath(relative)
            if not fileExists(bundleFile) then
                bundleFile = streamingFolder .. "/" .. "AssetBundle/" .. relative
            end
            if type(info.deps) == "table" then
                for _, script in ipairs(info.deps) do
                    AddLuaBundle(script, bundleFile)
                end
            end
        else
            skip(name)
        end
    end
end

AddLuaBundle = nil
)lua";

/// Whether text holds bytes that no script source has: control characters or broken UTF-8, as text scrambled
/// with a key has almost at once.
bool LooksScrambled(std::string_view text) {
    const bool controls = std::ranges::any_of(text, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7f;
    });
    return controls || Text::ToValidUtf8(text) != text;
}

/// The scrambled form of "/BundleCache/", which only cached bundle paths contain.
std::string CacheMarker() {
    return "/" + Game::EncryptMgr::GetEncryptPath(std::string(kCacheFolder)) + "/";
}

/// The bundle, or nothing when the file is missing or damaged; the damage is logged. The file is not looked at
/// beforehand: a game start opens a hundred of them.
Ref<AssetBundle> OpenPublished(const Path& path) {
    try {
        const Ref<AssetBundle> bundle = AssetBundle::Open(std::make_unique<ZipReader>(path));
        bundle->Publish();
        return bundle;
    } catch (const std::exception& error) {
        if (Files::IsFile(path)) {
            Log::Error("Cannot open the bundle \"{}\": {}", path.string(), error.what());
        }
        return nullptr;
    }
}

}  // namespace

LuaBundleLoader::LuaBundleLoader(bool isAndroid64)
    : AssetPrefxi(isAndroid64 ? "Assets/Game/LuaBundleJit64/" : "Assets/Game/LuaBundleJit32/"),
      isAndroid64(isAndroid64) {}

void LuaBundleLoader::AddLuaBundle(std::string_view luaFile, std::string_view luaBundle) {
    lowered.assign(luaFile);
    Text::LowerInPlace(lowered);
    if (lookup.contains(lowered)) {
        return;
    }
    if (bundleFiles.empty() || bundleFiles.back() != luaBundle) {
        bundleFiles.emplace_back(luaBundle);
    }
    lookup.emplace(Keep(lowered), static_cast<uint32_t>(bundleFiles.size() - 1));
}

std::string_view LuaBundleLoader::Keep(std::string_view text) {
    constexpr size_t kBlockSize = 64 << 10;
    if (text.size() > blockRoom) {
        blockRoom = std::max(kBlockSize, text.size());
        pathBlocks.push_back(std::make_unique_for_overwrite<char[]>(blockRoom));
        blockEnd = pathBlocks.back().get() + blockRoom;
    }
    char* at = blockEnd - blockRoom;
    std::copy(text.begin(), text.end(), at);
    blockRoom -= text.size();
    return {at, text.size()};
}

void LuaBundleLoader::SetupLuaLoader(LuaState& state) {
    Log::Info("Start setup lua lookup");
    state.SetGlobalFunction("AddLuaBundle", [this](CallFrame& frame) {
        const std::string_view luaFile = frame.ToText(1);
        AddLuaBundle(luaFile, frame.ToText(2));
    });
    state.SetGlobalFunction("LuaBundleLoader_FileText", [](CallFrame& frame) {
        const Path path(frame.ToText(1));
        if (Files::IsFile(path)) {
            frame.PushText(Files::ReadText(path));
        } else {
            frame.PushNil();
        }
    });
    state.SetGlobalFunction("LuaBundleLoader_FileExists",
                            [](CallFrame& frame) { frame.PushBool(Files::IsFile(Path(frame.ToText(1)))); });
    unreadable.reset();
    state.SetGlobalFunction("LuaBundleLoader_ReadData", [this, &state](CallFrame& frame) {
        const std::string_view text = frame.ToText(1);
        try {
            frame.PushValue(state.DoDataString(text, "LuaAssetBundle.lua"));
        } catch (const std::exception& error) {
            // The packer wrote the package's manifest, so text of it that does not read was scrambled with another
            // key than this start's, or with none. A cached one is kept plain: scrambled bytes in it, which no
            // script text has, tell the same, while plain text that does not read is a damaged copy.
            const std::string_view manifest = frame.ToText(2);
            const bool packaged = frame.ToBool(3);
            if (!text.empty() && (packaged || LooksScrambled(text))) {
                const std::string_view made = packaged ? "packed" : "scrambled";
                unreadable = Game::EncryptMgr::IsEncryptAsset()
                                 ? fmt::format(
                                       "The scripts cannot be read with the key given ({}): {} was {} with "
                                       "another key, or with none",
                                       Game::EncryptMgr::kKeySetting, manifest, made)
                                 : fmt::format(
                                       "The scripts cannot be read without a key: {} was {} with one, which {} "
                                       "must give",
                                       manifest, made, Game::EncryptMgr::kKeySetting);
            } else if (!packaged) {
                unreadable = fmt::format("The scripts cannot be set up: the cached manifest {} is damaged: {}",
                                         manifest, error.what());
            }
            throw;
        }
    });
    state.SetGlobalFunction("LuaBundleLoader_Skip", [](CallFrame& frame) {
        Log::Error("[LuaBundleLoader] skips the bundle {}: its name or hash leaves the bundle folder", frame.ToText(1));
    });
    state.SetGlobal("LuaBundleLoader_IsAndroid64", isAndroid64);
    try {
        state.DoString(kBootstrap, kBootstrapChunk);
    } catch (const std::exception&) {
        if (unreadable) {
            throw UnreadableScripts(*unreadable);
        }
        throw;
    }
    Log::Info("setup lua lookup complete, lua count:{}", lookup.size());
}

std::string LuaBundleLoader::GetLuaFileFullPath(std::string_view fileName) const {
    // The prefix ends with a slash, so the suffixes of the joined path are those of the file name.
    std::string path;
    path.reserve(AssetPrefxi.size() + fileName.size() + 10);
    path.append(AssetPrefxi).append(fileName);
    if (!path.ends_with(".lua")) {
        path += ".lua";
    }
    if (!path.ends_with(".bytes")) {
        path += ".bytes";
    }
    Text::LowerInPlace(path);
    return path;
}

bool LuaBundleLoader::IsLuaFileExist(std::string_view fileName) const {
    return lookup.contains(GetLuaFileFullPath(fileName));
}

std::optional<Bytes> LuaBundleLoader::ReadFile(std::string_view fileName) {
    return ReadAssetBundleFile(fileName);
}

std::optional<Bytes> LuaBundleLoader::ReadAssetBundleFile(std::string_view fileName) {
    const std::string key = GetLuaFileFullPath(fileName);
    const auto found = lookup.find(key);
    if (found == lookup.end()) {
        Log::Error("Load lua file failed: {}, bundle is not existed.", key);
        return std::nullopt;
    }
    const Ref<AssetBundle> bundle = OpenBundle(bundleFiles[found->second]);
    if (!bundle) {
        return std::nullopt;
    }
    const Ref<TextAsset> script = bundle->LoadAsset<TextAsset>(key);
    if (!script) {
        Log::Error("Load lua file failed: {}, can not load asset fomr bundle.", fileName);
        return std::nullopt;
    }
    Bytes bytes = std::move(script->bytes);
    // The source is compiled once; keeping its asset would only hold the memory.
    DestroyImmediate(Ref<Object>(script));
    return bytes;
}

Ref<AssetBundle> LuaBundleLoader::OpenBundle(const std::string& bundleFile) {
    if (const auto open = assetBundleDict.find(bundleFile); open != assetBundleDict.end() && open->second) {
        return open->second;
    }
    const std::string marker = CacheMarker();
    Path path(bundleFile);
    if (Game::EncryptMgr::IsEncryptAsset() && bundleFile.find(marker) == std::string::npos) {
        // A packaged bundle is scrambled as a whole: it is opened from a plain copy in the persistent folder.
        std::string relative = bundleFile;
        if (const std::string streaming = Application::PackageFolder().string(); relative.starts_with(streaming)) {
            relative.erase(0, streaming.size());
        }
        if (relative.starts_with('/')) {
            relative.erase(0, 1);
        }
        const Path target =
            Application::PersistentFolder() / Game::EncryptMgr::GetEncryptPath("DecryptLuaCache/" + relative);
        if (Game::EncryptMgr::DecryptAssetBundle(bundleFile, target.string())) {
            path = target;
        }
    }
    const Ref<AssetBundle> bundle = OpenPublished(path);
    if (!bundle) {
        Log::Error("[LuaBundleLoader] ReadAssetBundleFile, not exists assetbundle, {}", bundleFile);
        const size_t at = bundleFile.find(marker);
        if (at != std::string::npos && at > 0 && Files::IsFile(path)) {
            // A damaged download: deleting it lets the scripts' update fetch it again.
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
        return nullptr;
    }
    assetBundleDict[bundleFile] = bundle;
    return bundle;
}

void LuaBundleLoader::PruneLuaBundles() {
    for (auto& [file, bundle] : assetBundleDict) {
        if (bundle) {
            bundle->Unload(true);
        }
    }
    assetBundleDict.clear();
}

}  // namespace Corvane
