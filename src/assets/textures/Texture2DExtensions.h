#pragma once

#include "engine/graphics/Texture.h"

namespace Corvane {

/// Facts about textures that their format tells.
namespace Texture2DExtensions {

/// Whether the pixel format, by its stored code, carries an alpha channel. Codes of formats that this engine does
/// not make are known too, since stored textures name them.
bool HasAlpha(int32_t formatCode);
bool HasAlpha(const Engine::Texture& texture);

}  // namespace Texture2DExtensions
}  // namespace Corvane
