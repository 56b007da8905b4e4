#pragma once

#include "pack/AssetImport.h"

namespace Pack {

/// Turns a "*.wav" or "*.ogg" file into an audio clip asset of the same path, which keeps the file as it is and
/// decodes it when first played. A file that is no sound that can be decoded is refused.
void ImportAudioClip(AssetImport& import);

}  // namespace Pack
