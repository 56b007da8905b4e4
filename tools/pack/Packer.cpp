/*
 * Builds a package in a staging folder beside the output and moves it into place once everything
 * has succeeded. Run sets the order, and later steps lean on earlier ones: the settings are merged
 * before the scripts ask for their key, the resources are mounted before the assets are loaded,
 * and the file list is written when the staging folder is otherwise complete. Asset folders become
 * bundles through a plain import or, for scenes that ask for it, through a bake from a temporary
 * bundle. Finished bundles carry their hash in their name, and WriteManifest loads them together
 * to learn how they depend on one another.
 */
#include "pack/Packer.h"

#include <unistd.h>

#include "core/content/EncryptMgr.h"
#include "core/content/EncryptStream.h"
#include "engine/base/ScopeGuard.h"
#include "engine/base/Text.h"
#include "engine/content/AssetBundleManifest.h"
#include "engine/content/Resources.h"
#include "engine/device/Settings.h"
#include "pack/Importers.h"
#include "pack/SceneBake.h"

namespace Pack {

using namespace Engine;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFileList = "file_list.txt";
constexpr std::string_view kBundleFolder = "AssetBundle";
constexpr std::string_view kScriptFolder = "AssetBundle/LuaAssetBundle";
constexpr std::string_view kScriptManifest = "LuaAssetBundle.lua";
constexpr std::string_view kScriptBundlePrefix = "luajit64/";
constexpr std::string_view kScriptAssetPrefix = "assets/game/luabundlejit64/";

/// Leaves out hidden files, such as an editor's.
std::vector<std::string> ListSources(const Path& folder) {
    std::vector<std::string> paths = Files::ListRecursively(folder);
    // A leading dot is a hidden name at the top, and "/." finds one at any depth, folders as well
    // as files.
    std::erase_if(paths, [](const std::string& path) { return path.starts_with('.') || path.find("/.") != path.npos; });
    return paths;
}

// Control characters, quotes and backslashes become three-digit decimal escapes, so a quote turns
// into \034. Lua reads up to three digits, so with fewer a digit that follows in the text would be
// taken into the escape.
std::string LuaQuoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        quoted += byte < ' ' || c == '"' || c == '\\' ? fmt::format("\\{:03}", byte) : std::string(1, c);
    }
    return quoted + '"';
}

/// Runs `step`, putting the source file's name in front of any failure.
template <class Step>
void InFile(std::string_view path, Step&& step) {
    try {
        step();
    } catch (const std::exception& error) {
        Throw("{}: {}", path, error.what());
    }
}

// Compares the paths as text, so both must be absolute and normalized. "/a/b" seen from "/a" is
// "b" and counts as inside, "/c" is "../c" and does not. A folder is inside itself, since its
// relative path is ".".
bool IsInside(const Path& inner, const Path& outer) {
    return *inner.lexically_relative(outer).begin() != "..";
}

}  // namespace

// The name "file" is added and cut off again to lose a trailing slash: "/x/out/" becomes "/x/out".
// With the slash left on, the staging name would land inside the output rather than beside it. The
// staging name is built from the finished output member, so the output must stay declared before
// it.
Packer::Packer(Path source, const Path& output)
    : source(std::move(source)),
      output(fs::weakly_canonical(fs::absolute(output) / "file").parent_path()),
      staging(fmt::format("{}.{}.tmp", this->output.string(), getpid())) {}

void Packer::Run() {
    CheckFolders();
    // Set up after the folder checks, so a refused run removes nothing. After a successful run the
    // staging folder has been renamed away and there is nothing left to remove.
    const ScopeGuard cleanUp([this] {
        std::error_code ignored;
        fs::remove_all(staging, ignored);
    });
    PackSettings();
    PackScripts();
    PackResources();
    PackAssets();
    CopyFiles();
    WriteFileList();
    PutInPlace();
}

void Packer::CheckFolders() const {
    if (!Files::IsFolder(source)) {
        Throw("There is no source folder \"{}\"", source.string());
    }
    const Path canonicalSource = fs::canonical(source);
    // Holds when the output is the source itself or a folder above it. Replacing such a folder
    // would take the source away with it.
    if (IsInside(canonicalSource, output)) {
        Throw("The package cannot take the place of its source");
    }
    // A package written where the packer reads would be packed into itself, half written.
    for (const std::string_view read : {"lua", "assets", "resources", "files"}) {
        if (IsInside(output, canonicalSource / read)) {
            Throw("The package cannot lie inside the source's folder \"{}\", which is packed", read);
        }
    }
    // An existing output is replaced if it is an empty folder or has the file list that
    // WriteFileList leaves in a package. This keeps a mistyped path from wiping some other folder.
    if (fs::exists(output) &&
        !(Files::IsFolder(output) && (fs::is_empty(output) || Files::IsFile(output / kFileList)))) {
        Throw("\"{}\" exists and is no package, so it is not replaced", output.string());
    }
}

// Merges the settings into this process too, which is how PackScripts gets the scrambling key.
// Without a settings file an empty object is packed.
void Packer::PackSettings() const {
    const Path file = source / Settings::kFileName;
    const std::string text = Files::IsFile(file) ? Files::ReadText(file) : "{}\n";
    InFile(Settings::kFileName, [&] { Settings::Merge(text); });
    Files::Write(staging / Settings::kFileName, text);
}

namespace {

/// XORs the file's bytes with the key in place, as the client's scrambled reads expect.
void Scramble(const Path& file, std::span<const uint8_t> key) {
    // The whole file is in memory before the stream opens the same path for writing.
    Bytes bytes = Files::ReadBytes(file);
    Game::EncryptStream stream(file, Game::EncryptStream::Mode::Create);
    stream.SetEncryptKey(key);
    stream.Write(bytes, 0, static_cast<int>(bytes.size()));
    stream.Close();
}

}  // namespace

void Packer::PackScripts() const {
    // With a scrambling key, the client reads the script manifest and bundles of the package only through it.
    const std::string keyText = Settings::GetText(Game::EncryptMgr::kKeySetting);
    const std::vector<uint8_t> key =
        keyText.empty() ? std::vector<uint8_t>() : Game::EncryptMgr::CalcEncryptKey(keyText);

    // One bundle for each top folder, so that an update downloads only the parts that changed.
    std::map<std::string, std::vector<std::string>> scriptsByBundle;
    for (std::string& path : ListSources(source / "lua")) {
        if (path.ends_with(".lua")) {
            const size_t slash = path.find('/');
            // "Battle/ui/a.lua" goes to the bundle "luajit64/battle", and a script outside any
            // folder to "luajit64/main". Lowering the case puts folders that differ only in case
            // into one bundle.
            const std::string folder = slash == path.npos ? "main" : Text::ToLower(path.substr(0, slash));
            scriptsByBundle[std::string(kScriptBundlePrefix) + folder].push_back(std::move(path));
        }
    }

    std::string manifest = "return {\n    bundleInfos = {\n";
    for (const auto& [name, scripts] : scriptsByBundle) {
        BundleWriter bundle(name);
        std::string listed;
        for (const std::string& script : scripts) {
            const std::string assetPath = fmt::format("{}{}.bytes", kScriptAssetPrefix, Text::ToLower(script));
            bundle.AddTextAsset(assetPath, Files::ReadBytes(source / "lua" / script));
            listed += fmt::format("            {},\n", LuaQuoted(assetPath));
        }
        // The hash is of the bundle before scrambling, both in the file name and in the manifest.
        const WrittenBundle written = WriteHashed(std::move(bundle), staging / kScriptFolder, name);
        if (!key.empty()) {
            Scramble(written.file, key);
        }
        manifest += fmt::format("        [{}] = {{ hash = \"{}\", deps = {{\n{}        }} }},\n", LuaQuoted(name),
                                written.hash.ToString(), listed);
    }
    Files::Write(staging / kScriptFolder / kScriptManifest, manifest + "    },\n}\n");
    if (!key.empty()) {
        Scramble(staging / kScriptFolder / kScriptManifest, key);
    }
}

void Packer::ImportFile(const std::string& path, BundleWriter& bundle) const {
    InFile(path, [&] {
        AssetImport import(source / path, path, bundle);
        Import(import);
    });
}

void Packer::PackResources() const {
    const std::vector<std::string> paths = ListSources(source / "resources");
    if (paths.empty()) {
        return;
    }
    BundleWriter bundle{std::string(Resources::kBundleName)};
    for (const std::string& path : paths) {
        ImportFile("resources/" + path, bundle);
    }
    std::move(bundle).Write(staging / Resources::kPackageFile);
    // Mounted from the staging folder, as the package is not in place yet, and ahead of
    // PackAssets, which loads its bundles in this same process.
    Resources::Mount(staging);
    AssetBundle::Open(std::make_unique<ZipReader>(staging / Resources::kPackageFile))->Verify();
}

void Packer::PackAssets() const {
    std::map<std::string, std::vector<std::string>> filesByBundle;
    for (const std::string& path : ListSources(source / "assets")) {
        // The bundle is the file's direct folder: "city/a.png" belongs to "city", and
        // "city/props/b.png" to "city/props".
        const std::string name = Path(path).parent_path().generic_string();
        // WriteManifest lists the sizes as lines of a name, a blank and a number, which a blank or
        // a line break in the name would garble.
        if (name.empty() || name.find_first_of(" :#?%\n") != name.npos) {
            Throw("assets/{}: an asset must be in a folder, whose name has no blank and none of : # ? %", path);
        }
        filesByBundle[name].push_back("assets/" + path);
    }

    std::map<std::string, WrittenBundle> bundles;
    for (const auto& [name, paths] : filesByBundle) {
        const std::map<std::string, BakedScene> baked = BakeScenes(name, paths);
        BundleWriter bundle(name);
        for (const std::string& path : paths) {
            // A baked scene takes the place of its source document, and the data baked for it goes
            // into the same bundle.
            if (const auto found = baked.find(path); found != baked.end()) {
                bundle.AddDocument(path, found->second.scene);
                for (const auto& [document, contents] : found->second.documents) {
                    bundle.AddDocument(document, contents);
                }
                for (const auto& [file, contents] : found->second.files) {
                    bundle.AddTextAsset(file, contents);
                }
                continue;
            }
            ImportFile(path, bundle);
        }
        bundles[name] = WriteHashed(std::move(bundle), staging / kBundleFolder, name);
    }
    WriteManifest(bundles);
}

std::map<std::string, BakedScene> Packer::BakeScenes(const std::string& name,
                                                     const std::vector<std::string>& paths) const {
    std::vector<std::pair<std::string, Json>> scenes;
    for (const std::string& path : paths) {
        const Path meta = source / (path + ".meta");
        if (path.ends_with(".scene") && Files::IsFile(meta)) {
            InFile(path + ".meta", [&] {
                Json options = Json::Parse(Files::ReadText(meta));
                if (WantsBaking(JsonCursor(options))) {
                    scenes.emplace_back(path, std::move(options));
                }
            });
        }
    }
    std::map<std::string, BakedScene> baked;
    // Spares bundles without baked scenes from being built twice.
    if (scenes.empty()) {
        return baked;
    }
    // The scenes are baked from their objects as the client builds them, out of the bundle as it is without them.
    BundleWriter plain(name);
    for (const std::string& path : paths) {
        ImportFile(path, plain);
    }
    const Path unbaked = staging / kBundleFolder / (name + "-unbaked");
    std::move(plain).Write(unbaked);
    const ScopeGuard removeUnbaked([&] {
        std::error_code ignored;
        fs::remove(unbaked, ignored);
    });
    const Ref<AssetBundle> bundle = AssetBundle::Open(std::make_unique<ZipReader>(unbaked));
    // Declared after removeUnbaked and so run before it: the bundle is unloaded first and its file
    // deleted afterwards. It must be gone before WriteManifest publishes the finished bundle under
    // the same name.
    const ScopeGuard unload([&] {
        if (bundle) {
            bundle->Unload(true);
        }
    });
    // BakeScene looks its scene up by path in the Scenes service, so the bundle has to be
    // published first.
    bundle->Publish();
    for (const auto& scene : scenes) {
        InFile(scene.first, [&] {
            const Json document = Json::Parse(Files::ReadText(source / scene.first));
            baked.emplace(scene.first, BakeScene(*bundle, paths, scene.first, document, JsonCursor(scene.second)));
        });
    }
    return baked;
}

void Packer::WriteManifest(const std::map<std::string, WrittenBundle>& bundles) const {
    // Publishes the whole lot before verifying the first, because an asset may refer to a bundle
    // that comes later by name.
    for (const auto& bundle : bundles) {
        AssetBundle::Open(std::make_unique<ZipReader>(bundle.second.file))->Publish();
    }

    // Loading everything both checks it and shows which bundles refer to which.
    const Ref<AssetBundleManifest> manifest = Create<AssetBundleManifest>();
    Json::Members entries;
    std::string sizes;
    for (const auto& [name, written] : bundles) {
        const std::set<std::string> dependencies = AssetBundle::FindLoaded(name)->Verify();
        entries.emplace_back(name,
                             Json::Object({{"hash", written.hash.ToString()},
                                           {"dependencies", Json::Array(dependencies.begin(), dependencies.end())}}));
        // The manifest object is filled for CalculateVersion below, while the packed document is
        // made from the entries. Both must get the same hashes.
        manifest->bundles[name].hash = written.hash;
        sizes += fmt::format("{} {}\n", name, fs::file_size(written.file));
    }
    AssetBundle::UnloadAll(true);

    const Path folder = staging / kBundleFolder;
    BundleWriter bundle{std::string(AssetBundleManifest::kBundleName)};
    bundle.AddDocument(AssetBundleManifest::kAssetName,
                       Json::Object({{"type", manifest->Type().Name()}, {"bundles", std::move(entries)}}));
    std::move(bundle).Write(folder / AssetBundleManifest::kBundleName);
    Files::Write(folder / "file_info.txt", sizes);
    Files::Write(folder / "version.txt", manifest->CalculateVersion());
}

// The hash is not known until the bytes are written, so the bundle gets a passing name first:
// "city-unhashed" becomes "city-" and the MD5 of its contents. Equal contents thus keep their file
// name from one package to the next.
Packer::WrittenBundle Packer::WriteHashed(BundleWriter bundle, const Path& folder, const std::string& name) {
    const Path unnamed = folder / (name + "-unhashed");
    std::move(bundle).Write(unnamed);
    const Hash128 hash = Hash128::Md5OfFile(unnamed);
    const Path file = folder / fmt::format("{}-{}", name, hash.ToString());
    fs::rename(unnamed, file);
    return {file, hash};
}

void Packer::CopyFiles() const {
    for (const std::string& path : Files::ListRecursively(source / "files")) {
        // The packed files are already in the staging folder, so a clash shows as an existing
        // file. The file list is not written yet and has to be tested by name.
        if (path == kFileList || fs::exists(staging / path)) {
            Throw("files/{}: the packer writes a file of that name itself", path);
        }
        Files::MakeParentFolder(staging / path);
        fs::copy_file(source / "files" / path, staging / path);
    }
}

void Packer::WriteFileList() const {
    // The folder is listed before the file is written, so the list does not name itself.
    Files::Write(staging / kFileList, fmt::format("{}\n", fmt::join(Files::ListRecursively(staging), "\n")));
}

void Packer::PutInPlace() const {
    // A folder cannot be renamed onto one that holds files, so the old package steps aside first.
    // It is deleted after the new one has taken its name.
    const Path previous = staging.string() + ".old";
    if (fs::exists(output)) {
        fs::rename(output, previous);
    }
    fs::rename(staging, output);
    fs::remove_all(previous);
}

}  // namespace Pack
