#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/object/Ref.h"

namespace Engine {

class Material;
class Mesh;
class PropertySheet;
class RenderTexture;
class Texture;

/// Immediate drawing outside the cameras' queues: binding and clearing targets, drawing meshes, blits.
namespace Graphics {

/// What cameras without a target draw into: a target of the window's size (the screen's when headless), which
/// Present shows. It follows the window's size, down to 1x1.
Ref<RenderTexture> ScreenBuffer();

/// Copies the screen buffer to the window and swaps, when a window is shown.
void Present();

/// Binds a render target (none for the screen) as the active one, at a mip level and a cube face or slice.
void SetRenderTarget(const Ref<RenderTexture>& target, int mip = 0, int layer = 0);
/// Colour from one target and depth from another; with no depth target, or the same one, as above.
void SetRenderTarget(const Ref<RenderTexture>& color, const Ref<RenderTexture>& depth);

/// The size in pixels of the bound target.
Vector2Int TargetSize();

void ClearRenderTarget(bool clearDepth, bool clearColor, const Color& color, float depth = 1.0f);

/// The matrices that the next draws use; view as the camera convention has it (Z forward flipped).
void SetViewProjection(const Matrix4x4& view, const Matrix4x4& projection);

/// Where the eye of the view in force stands.
Vector3 ViewPosition();

/// Keeps the matrices that a blit restores, after they were set elsewhere.
void RememberViewProjection(const Matrix4x4& view, const Matrix4x4& projection);

/// Copies pixels between textures of the same size; render targets only.
void CopyTexture(const Ref<Texture>& source, const Ref<RenderTexture>& destination);

/// Copies one mip level of one element (an array layer, a cube face, 0 for a 2D texture) into a level and element
/// of another texture, on the GPU, so that textures the CPU cannot read can be gathered too. The two levels must
/// match in size and format. A destination that the CPU still reads gives its pixels up first: uploaded later, they
/// would hide the copy. False, with a logged error, when the textures or levels do not fit.
bool CopyTexture(const Ref<Texture>& source, int sourceElement, int sourceMip, const Ref<Texture>& destination,
                 int destinationElement, int destinationMip);

/// Draws now, into the active target, with the current view and projection.
void DrawMeshNow(Mesh& mesh, const Matrix4x4& objectToWorld, const Material* material, int pass = 0, int subMesh = 0,
                 const PropertySheet* block = nullptr);

/// Copies `source` into `destination` (none for the screen) through a material's pass (the copy shader when none),
/// with "_MainTex" bound to the source. Pass -1 draws every pass of the material's shader in order. The destination
/// stays bound.
void Blit(const Ref<Texture>& source, const Ref<RenderTexture>& destination, const Material* material = nullptr,
          int pass = 0);

/// The quad from (-1, -1) to (1, 1) with texture coordinates from 0 to 1, made once.
Mesh& FullscreenQuad();

/// The built-in material of the copy shader.
Material& CopyMaterial();

}  // namespace Graphics

}  // namespace Engine
