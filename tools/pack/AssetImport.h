#pragma once

#include <string>

#include "engine/base/JsonCursor.h"
#include "engine/content/BundleWriter.h"

namespace Pack {

/// One source file on its way into a bundle. An importer throws to refuse it; the packer adds the file's name.
class AssetImport {
public:
    /// `assetPath` is the file's full path in its bundle.
    AssetImport(Engine::Path sourceFile, std::string assetPath, Engine::BundleWriter& bundle);

    const Engine::Path& SourceFile() const { return sourceFile; }
    /// The file's full path in its bundle, by which its other assets refer to it.
    const std::string& AssetPath() const { return assetPath; }
    Engine::Bytes ReadSource() const { return Engine::Files::ReadBytes(sourceFile); }

    /// Reads a file that the source names, relative to its folder.
    Engine::Bytes ReadBeside(const Engine::JsonCursor& relativePath) const;

    /// The JSON object in the file of the same name with ".meta" appended; empty when there is none.
    Engine::JsonCursor Options() const { return Engine::JsonCursor(options); }

    /// Tells the user of a fault in the source that the import mended, naming the source file.
    void Warn(std::string_view message) const;

    /// Gives the asset another extension than its source's. Call it before adding anything.
    void SetExtension(std::string_view extension);

    void SetMainAsset(const Engine::Json& document) { bundle.AddDocument(assetPath, document); }
    void SetTextAsset(Engine::Bytes contents) { bundle.AddTextAsset(assetPath, std::move(contents)); }

    /// Gives the reference to it.
    std::string AddSubAsset(const std::string& name, const Engine::Json& document);

    /// Gives the value that a stored array takes to read it.
    Engine::Json AddBlob(Engine::ByteView contents) { return bundle.AddBlob(contents); }

private:
    Engine::Path sourceFile;
    std::string sourcePath;  ///< The source's own path in the bundle, kept when the asset takes another extension.
    std::string assetPath;
    Engine::BundleWriter& bundle;
    Engine::Json options = Engine::Json::Object();
};

}  // namespace Pack
