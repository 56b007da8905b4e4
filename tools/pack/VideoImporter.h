#pragma once

#include "pack/AssetImport.h"

namespace Pack {

/// Turns a "*.ogv" file into a video clip asset of the same path, kept as it is. A file that is no Theora video
/// that can be played is refused.
void ImportVideoClip(AssetImport& import);

/// Encodes a "*.clip.json" into a video clip asset "*.ogv": its "frames" (PNG or JPEG files beside it, in order, all
/// of one size) at its "frameRate" (30), with the sound of its optional "sound" file (WAV or Ogg), at "quality"
/// (0 to 63, 48) with a key frame at least every "keyFrameInterval" frames (64).
void ImportVideoRecipe(AssetImport& import);

}  // namespace Pack
