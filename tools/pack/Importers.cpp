/*
 * Picks the converter for a source file by matching the end of its lower-cased name against an
 * ordered table of suffixes, where the first match takes over the whole import. A name that
 * matches no suffix is stored as parsed JSON if it counts as a document, and otherwise as text.
 */
#include "pack/Importers.h"

#include "engine/base/Text.h"
#include "pack/AudioImporter.h"
#include "pack/CellMapImporter.h"
#include "pack/ModelImporter.h"
#include "pack/NavMeshImporter.h"
#include "pack/TerrainImporter.h"
#include "pack/TextureImporter.h"
#include "pack/VideoImporter.h"

namespace Pack {

using namespace Engine;

namespace {

struct Importer {
    std::string_view suffix;
    void (*run)(AssetImport& import);
};

// Lets a suffix claim a file and add nothing to the import, so that such a file does not reach the
// text fallback in Import.
void Skip(AssetImport&) {}

// clang-format off
constexpr Importer kImporters[] = {
    {".meta", Skip},
    {".navmesh.json", ImportNavMesh},
    {".terrain.json", ImportTerrain},
    {".clip.json", ImportVideoRecipe},
    {".ogv", ImportVideoClip},
    {".wav", ImportAudioClip},
    {".ogg", ImportAudioClip},
    // Before ".png": the first suffix that matches wins.
    {".cellmap.png", ImportCellMap},
    {".gltf", ImportModel},
    {".glb", ImportModel},
    {".png", ImportTexture},
    {".jpg", ImportTexture},
    {".jpeg", ImportTexture},
};
// clang-format on

}  // namespace

void Import(AssetImport& import) {
    const std::string name = Text::ToLower(import.SourceFile().filename().string());
    for (const Importer& importer : kImporters) {
        if (name.ends_with(importer.suffix)) {
            return importer.run(import);
        }
    }
    if (BundleIndex::IsDocument(name)) {
        import.SetMainAsset(Json::Parse(AsText(import.ReadSource())));
    } else {
        import.SetTextAsset(import.ReadSource());
    }
}

}  // namespace Pack
