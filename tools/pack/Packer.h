#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Hash128.h"
#include "engine/content/BundleWriter.h"
#include "pack/SceneBake.h"

namespace Pack {

/// Turns a source folder into a package. It needs a runtime with the client's types, because it checks every asset
/// by loading it. The same source always gives the same bytes.
class Packer {
public:
    Packer(Engine::Path source, const Engine::Path& output);

    /// Builds the package aside and then puts it in place. A failure throws, and leaves the output as it was.
    void Run();

private:
    struct WrittenBundle {
        Engine::Path file;
        Engine::Hash128 hash;
    };

    void CheckFolders() const;
    void PackSettings() const;
    void PackScripts() const;
    void PackAssets() const;
    void PackResources() const;
    void CopyFiles() const;
    void WriteFileList() const;
    void PutInPlace() const;

    void ImportFile(const std::string& path, Engine::BundleWriter& bundle) const;
    /// The scenes of a bundle whose options ask for baking, as baked.
    std::map<std::string, BakedScene> BakeScenes(const std::string& name, const std::vector<std::string>& paths) const;
    void WriteManifest(const std::map<std::string, WrittenBundle>& bundles) const;

    /// Writes the bundle as "<name>-<hash>" below `folder`.
    static WrittenBundle WriteHashed(Engine::BundleWriter bundle, const Engine::Path& folder, const std::string& name);

    Engine::Path source;
    Engine::Path output;
    Engine::Path staging;
};

}  // namespace Pack
