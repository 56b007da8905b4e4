#pragma once

#include "pack/AssetImport.h"

namespace Pack {

/// Runs the importer that the file's name calls for; a file without one becomes a text asset.
void Import(AssetImport& import);

}  // namespace Pack
