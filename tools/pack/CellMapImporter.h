#pragma once

#include "pack/AssetImport.h"

namespace Pack {

/// Turns a "*.cellmap.png" into the text of a logic cell map, "*.cellmap.txt": one byte of cell kind per pixel,
/// the bottom row first, compressed as a short LZMA stream and written as Base64. A pixel's kind is its red value,
/// or with a ".meta" of {"palette": {"#RRGGBB": kind, ...}} the kind of its colour; kinds go from 0 to 10.
void ImportCellMap(AssetImport& import);

}  // namespace Pack
