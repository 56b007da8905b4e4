#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Hash128.h"
#include "engine/base/Json.h"
#include "engine/content/AssetBundleManifest.h"
#include "engine/content/BundleWriter.h"
#include "support/TempFolder.h"

namespace Testing {

/// Writes bundles, their manifest and the package's lists as the packer lays them out: the package gets the
/// bundles asked for under "AssetBundle/<name>-<hash>", and the server folder all of them, as "<name>-<hash>".
class BundlePackage {
public:
    struct Bundle {
        std::vector<std::pair<std::string, std::string>> files;  ///< File name and contents, below assets/<name>/.
        std::vector<std::string> dependencies;
        Engine::Hash128 hash;
        std::string bytes;
    };

    /// Templates, scenes, assets and pictures are documents, "file#name" a sub-asset of the file before it, and a
    /// ".wav" file a clip of those bytes; everything else is a text asset.
    void Add(const std::string& name, std::vector<std::pair<std::string, std::string>> files,
             std::vector<std::string> dependencies = {}) {
        Engine::BundleWriter writer(name);
        for (const auto& [file, contents] : files) {
            const std::string path = "assets/" + name + "/" + file;
            if (const size_t mark = file.find('#'); mark != std::string::npos) {
                writer.AddSubAsset(path.substr(0, path.size() - file.size() + mark), file.substr(mark + 1),
                                   Engine::Json::Parse(contents));
            } else if (file.ends_with(".wav")) {
                // A sound, as the packer stores it: a clip whose encoded bytes are a blob of the bundle.
                Engine::Json clip = Engine::Json::Object();
                clip["type"] = Engine::Json(std::string("Engine.AudioClip"));
                clip["data"] = writer.AddBlob(Engine::AsBytes(contents));
                writer.AddDocument(path, clip);
            } else if (Engine::BundleIndex::IsDocument(file) || file.ends_with(".png")) {
                writer.AddDocument(path, Engine::Json::Parse(contents));
            } else {
                writer.AddTextAsset(path, Engine::ToBytes(contents));
            }
        }
        const Engine::Path file = scratch / name;
        std::move(writer).Write(file);
        Bundle& bundle = bundles[name];
        bundle.files = std::move(files);
        bundle.dependencies = std::move(dependencies);
        bundle.bytes = Engine::Files::ReadText(file);
        bundle.hash = Engine::Hash128::Md5(Engine::AsBytes(bundle.bytes));
    }

    const Bundle& Get(const std::string& name) const { return bundles.at(name); }

    /// The manifest bundle's bytes.
    std::string Manifest() const {
        Engine::Json::Members entries;
        for (const auto& [name, bundle] : bundles) {
            entries.emplace_back(
                name, Engine::Json::Object({{"hash", bundle.hash.ToString()},
                                            {"dependencies", Engine::Json::Array(bundle.dependencies.begin(),
                                                                                 bundle.dependencies.end())}}));
        }
        Engine::BundleWriter writer{std::string(Engine::AssetBundleManifest::kBundleName)};
        writer.AddDocument(Engine::AssetBundleManifest::kAssetName,
                           Engine::Json::Object({{"type", "Engine.AssetBundleManifest"}, {"bundles", entries}}));
        std::move(writer).Write(scratch / "manifest");
        return Engine::Files::ReadText(scratch / "manifest");
    }

    /// Lays out a package holding the manifest, the named bundles and the lists.
    void WritePackage(const Engine::Path& package, const std::vector<std::string>& packaged) const {
        std::string list = "AssetBundle/AssetBundle\nAssetBundle/version.txt\n";
        Engine::Files::Write(package / "AssetBundle/AssetBundle", Manifest());
        Engine::Files::Write(package / "AssetBundle/version.txt", std::string_view("1.0"));
        for (const std::string& name : packaged) {
            const Bundle& bundle = bundles.at(name);
            const std::string path = "AssetBundle/" + name + "-" + bundle.hash.ToString();
            Engine::Files::Write(package / path, bundle.bytes);
            list += path + "\n";
        }
        Engine::Files::Write(package / "file_list.txt", list);
    }

    /// What the asset server serves: every bundle by name and hash, the manifest by its plain name.
    void WriteServer(const Engine::Path& server) const {
        Engine::Files::Write(server / "AssetBundle", Manifest());
        std::string sizes;
        for (const auto& [name, bundle] : bundles) {
            Engine::Files::Write(server / (name + "-" + bundle.hash.ToString()), bundle.bytes);
            sizes += name + " " + std::to_string(bundle.bytes.size()) + "\n";
        }
        Engine::Files::Write(server / "file_info.txt", sizes);
    }

private:
    TempFolder scratch;
    std::map<std::string, Bundle> bundles;
};

}  // namespace Testing
