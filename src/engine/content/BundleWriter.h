#pragma once

#include <string>

#include "engine/content/BundleIndex.h"
#include "engine/content/Zip.h"

namespace Engine {

/// Makes a bundle file. Paths are stored in lower case.
class BundleWriter {
public:
    explicit BundleWriter(std::string name) : index{std::move(name)} {}

    /// A template, a scene, or an asset whose document names its "type".
    void AddDocument(std::string_view path, const Json& document);

    /// An asset that belongs to the main one at `path`; references name it as "file#subName".
    void AddSubAsset(std::string_view path, std::string subName, const Json& document);
    void AddTextAsset(std::string_view path, Bytes contents);

    /// Stores bulk data, and gives the value that a stored array takes to read it.
    Json AddBlob(ByteView contents);

    void Write(const Path& file) &&;

private:
    void Add(BundleIndex::Item item, Bytes contents);

    BundleIndex index;
    ZipWriter zip;
    int blobCount = 0;
};

}  // namespace Engine
