#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/object/Ref.h"

namespace Engine {

class RenderTexture;

/// Immediate drawing outside a camera: binding targets and clearing them.
namespace Graphics {

/// Binds a render target (none for the screen) as the active one, at a mip level and a cube face or slice.
void SetRenderTarget(const Ref<RenderTexture>& target, int mip = 0, int layer = 0);

/// The size in pixels of the bound target.
Vector2Int TargetSize();

void ClearRenderTarget(bool clearDepth, bool clearColor, const Color& color, float depth = 1.0f);

}  // namespace Graphics

}  // namespace Engine
