/*
 * Carries one source file and its optional JSON side file through an import, offering importers
 * reads from disk and writes into the bundle. Asset writes go under the current asset path, so a
 * changed extension must be set before the first of them; warnings keep naming the original path.
 */
#include "pack/AssetImport.h"

#include "engine/base/Log.h"

namespace Pack {

using namespace Engine;

AssetImport::AssetImport(Path sourceFile, std::string assetPath, BundleWriter& bundle)
    : sourceFile(std::move(sourceFile)), sourcePath(assetPath), assetPath(std::move(assetPath)), bundle(bundle) {
    // Reads the member, since the parameter of the same name has been moved from by now.
    if (const Path meta = this->sourceFile.string() + ".meta"; Files::IsFile(meta)) {
        try {
            options = Json::Parse(Files::ReadText(meta));
        } catch (const Error& error) {
            Throw("{}: {}", meta.filename().string(), error.what());
        }
    }
}

Bytes AssetImport::ReadBeside(const JsonCursor& relativePath) const {
    const Path file = sourceFile.parent_path() / relativePath.Text();
    if (!Files::IsFile(file)) {
        relativePath.Fail("there is no file \"{}\"", relativePath.Text());
    }
    return Files::ReadBytes(file);
}

void AssetImport::Warn(std::string_view message) const {
    Log::Warning("{}: {}", sourcePath, message);
}

void AssetImport::SetExtension(std::string_view extension) {
    assetPath = Path(assetPath).replace_extension(extension).generic_string();
}

std::string AssetImport::AddSubAsset(const std::string& name, const Json& document) {
    bundle.AddSubAsset(assetPath, name, document);
    return fmt::format("{}#{}", assetPath, name);
}

}  // namespace Pack
