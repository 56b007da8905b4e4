#pragma once

#include "pack/AssetImport.h"

namespace Pack {

/// PNG and JPEG files become textures with their pixels as a blob. Options: "mipmaps" (true), "filterMode" (0
/// point, 1 bilinear, 2 trilinear), "wrapMode" (0 repeat, 1 clamp, 2 mirror) and "maxSize" (8192), beyond which the
/// image is refused. With "depth" N the picture is a volume instead: N slices of equal height stacked from the top,
/// the top slice first, and no sprite.
void ImportTexture(AssetImport& import);

}  // namespace Pack
