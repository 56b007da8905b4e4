#pragma once

#include "pack/AssetImport.h"

namespace Pack {

/// glTF 2.0 files (.gltf with its buffers and images beside it, or .glb) become a template of the node hierarchy,
/// with meshes, materials of the lit shader, textures and skins as sub-assets. The right-handed coordinates of glTF
/// are mirrored along X into ours. Buffers and images must lie in the file's folder or below it.
void ImportModel(AssetImport& import);

}  // namespace Pack
