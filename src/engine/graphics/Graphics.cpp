/*
 * Provides the immediate drawing functions: choosing and clearing a render target, setting camera
 * matrices, copying textures, full-screen blits and showing the finished frame. A null target
 * stands for an off-screen buffer of the window's size, which presenting copies to the window. One
 * service keeps the last camera matrices with the quad and material that blits share, so that a
 * blit can put the camera back afterwards. Set the target before the matrices, because the screen
 * values that go with them are taken from the active target.
 */
#include "engine/graphics/Graphics.h"

#include "engine/base/Log.h"
#include "engine/base/ScopeGuard.h"
#include "engine/base/Service.h"
#include "engine/device/Window.h"
#include "engine/graphics/Cubemap.h"
#include "engine/graphics/DrawSubmitter.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/gl/GlDevice.h"
#include "engine/object/ObjectStore.h"

namespace Engine::Graphics {
namespace {

// The quad and the copy material are made at their first use. The matrices are those last set or
// remembered, and stay identity until then.
struct SharedDrawAssets {
    Ref<Mesh> quad;
    Ref<Material> copy;
    Matrix4x4 view{1.0f};
    Matrix4x4 projection{1.0f};
};

}  // namespace

// The buffer is replaced as soon as the window's drawable size differs, and the old one is
// destroyed at once. Callers should therefore ask for it at each use rather than keep the
// reference.
Ref<RenderTexture> ScreenBuffer() {
    struct Screen {
        Ref<RenderTexture> buffer;
    };
    Screen& screen = Service<Screen>();
    // A window with no drawable area still gets a buffer of one by one.
    const Vector2Int size = glm::max(Service<Window>().DrawableSize(), Vector2Int(1));
    if (!screen.buffer || screen.buffer->Width() != size.x || screen.buffer->Height() != size.y) {
        if (screen.buffer) {
            DestroyImmediate(screen.buffer);
        }
        screen.buffer = Create<RenderTexture>(size.x, size.y, 24);
        screen.buffer->SetName("Screen");
    }
    return screen.buffer;
}

void Present() {
    auto& window = Service<Window>();
    auto& device = Service<Gl::Device>();
    if (!window.IsShown()) {
        // The driver keeps every command of an unshown frame until something flushes it.
        device.Flush();
        return;
    }
    const Ref<RenderTexture> screen = ScreenBuffer();
    // Framebuffer 0 is the window's own. The copy must come before the swap, which shows what has
    // been drawn there.
    device.BlitFramebuffer(screen->Framebuffer(), 0, {screen->Width(), screen->Height()}, window.DrawableSize(), true,
                           false, false);
    window.SwapBuffers();
}

void SetRenderTarget(const Ref<RenderTexture>& target, int mip, int layer) {
    auto& device = Service<Gl::Device>();
    // A null target is recorded as null, not as the screen buffer, so TargetSize looks the buffer
    // up again and follows a resized window.
    RenderTexture::SetActive(target);
    const Ref<RenderTexture> bound = target ? target : ScreenBuffer();
    device.BindFramebuffer(bound->Framebuffer(mip, layer));
    if (!target) {
        device.SetViewport({0, 0, static_cast<float>(bound->Width()), static_cast<float>(bound->Height())});
        return;
    }
    // Each level halves the size, but no side drops below one pixel: level 7 of a 256 by 64 target
    // has a viewport of 2 by 1.
    const Vector2Int size = glm::max(Vector2Int(target->Width() >> mip, target->Height() >> mip), 1);
    device.SetViewport({0, 0, static_cast<float>(size.x), static_cast<float>(size.y)});
}

// Uses the colour of one texture with the depth of another. If either is null, both are the same
// or no joint framebuffer is available, it falls back to the colour target alone, which is the
// screen buffer when that is null.
void SetRenderTarget(const Ref<RenderTexture>& color, const Ref<RenderTexture>& depth) {
    if (!color || !depth || color == depth) {
        SetRenderTarget(color);
        return;
    }
    const uint32_t framebuffer = color->FramebufferWithDepth(*depth);
    if (!framebuffer) {
        SetRenderTarget(color);
        return;
    }
    // Only the colour texture is recorded as active, so TargetSize reports its size.
    RenderTexture::SetActive(color);
    auto& device = Service<Gl::Device>();
    device.BindFramebuffer(framebuffer);
    device.SetViewport({0, 0, static_cast<float>(color->Width()), static_cast<float>(color->Height())});
}

Vector2Int TargetSize() {
    const Ref<RenderTexture> target = RenderTexture::Active();
    const Ref<RenderTexture> bound = target ? target : ScreenBuffer();
    return {bound->Width(), bound->Height()};
}

void ClearRenderTarget(bool clearDepth, bool clearColor, const Color& color, float depth) {
    Service<Gl::Device>().Clear(clearColor, clearDepth, clearDepth, color.ToVector(), depth, 0);
}

void SetViewProjection(const Matrix4x4& view, const Matrix4x4& projection) {
    SharedDrawAssets& shared = Service<SharedDrawAssets>();
    shared.view = view;
    shared.projection = projection;
    // The inverse of the view is the camera's pose, and its fourth column is the camera's
    // position.
    const Matrix4x4 pose = Inverse(view);
    // The planes are fixed at 0.3 and 1000 and are not derived from the projection, so shaders
    // read these two whatever matrix is passed.
    Service<DrawSubmitter>().SetViewProjection(view, projection, Vector3(pose[3]), TargetSize(), 0.3f, 1000.0f);
}

Vector3 ViewPosition() {
    return Vector3(Inverse(Service<SharedDrawAssets>().view)[3]);
}

// Updates only the stored matrices and leaves the shader globals alone. ViewPosition and the
// restoring step of Blit then work from them.
void RememberViewProjection(const Matrix4x4& view, const Matrix4x4& projection) {
    SharedDrawAssets& shared = Service<SharedDrawAssets>();
    shared.view = view;
    shared.projection = projection;
}

void CopyTexture(const Ref<Texture>& source, const Ref<RenderTexture>& destination) {
    // The cast also gives null for a null source, which then takes the drawing path too.
    auto* from = dynamic_cast<RenderTexture*>(source.Get());
    if (!from) {
        // A CPU texture goes through a draw.
        Blit(source, destination);
        return;
    }
    auto& device = Service<Gl::Device>();
    const Vector2Int fromSize{from->Width(), from->Height()};
    const Ref<RenderTexture> to = destination ? destination : ScreenBuffer();
    const Vector2Int toSize{to->Width(), to->Height()};
    // A depth texture copies its depth and no colour; every other format copies colour only. The
    // two sizes are passed separately and may differ.
    const bool color = from->ColorFormat() != RenderTextureFormat::Depth;
    device.BlitFramebuffer(from->Framebuffer(), to->Framebuffer(), fromSize, toSize, color, !color, false);
}

namespace {

// How many images a level holds: six faces for a cube, the layers for an array, otherwise one.
// Valid element numbers run from 0 to one below this.
int ElementsOf(const Texture& texture) {
    switch (texture.Dimension()) {
        case TextureDimension::Cube:
            return 6;
        case TextureDimension::Tex2DArray:
            if (const auto* array = dynamic_cast<const Texture2DArray*>(&texture)) {
                return array->Depth();
            }
            return 1;
        default:
            return 1;
    }
}

// Sides are halved per level and kept at one or more: level 3 of 300 by 5 is 37 by 1.
Vector2Int LevelSize(const Texture& texture, int mip) {
    return glm::max(Vector2Int(texture.Width() >> mip, texture.Height() >> mip), Vector2Int(1));
}

}  // namespace

// Copies one level of one face or layer without scaling or converting. Problems with the arguments
// are logged and give false; a texture without a GPU handle gives false without a message.
bool CopyTexture(const Ref<Texture>& source, int sourceElement, int sourceMip, const Ref<Texture>& destination,
                 int destinationElement, int destinationMip) {
    if (!source || !destination) {
        Log::Error("Graphics.CopyTexture needs a source and a destination texture");
        return false;
    }
    const bool fits = sourceElement >= 0 && sourceElement < ElementsOf(*source) && sourceMip >= 0 &&
                      sourceMip < source->MipmapCount() && destinationElement >= 0 &&
                      destinationElement < ElementsOf(*destination) && destinationMip >= 0 &&
                      destinationMip < destination->MipmapCount();
    if (!fits || source->Dimension() == TextureDimension::Tex3D ||
        destination->Dimension() == TextureDimension::Tex3D) {
        Log::Error("Graphics.CopyTexture: no element {} level {} of \"{}\" or element {} level {} of \"{}\"",
                   sourceElement, sourceMip, source->Name(), destinationElement, destinationMip, destination->Name());
        return false;
    }
    const Vector2Int size = LevelSize(*source, sourceMip);
    // The sizes compared are those of the chosen levels, not of the textures: level 1 of a 256
    // square texture can go to level 0 of a 128 square one.
    if (size != LevelSize(*destination, destinationMip) || source->GpuFormat() != destination->GpuFormat()) {
        Log::Error("Graphics.CopyTexture: level {} of \"{}\" differs in size or format from level {} of \"{}\"",
                   sourceMip, source->Name(), destinationMip, destination->Name());
        return false;
    }
    // The copy changes only the pixels on the GPU, so a destination that still has readable CPU
    // pixels gives them up first; they would no longer match.
    if (auto* cpu = dynamic_cast<CpuTexture*>(destination.Get()); cpu && cpu->IsReadable()) {
        cpu->MakeGpuOnly();
    }
    const uint32_t from = source->GpuHandle();
    const uint32_t to = destination->GpuHandle();
    if (!from || !to) {
        return false;
    }
    auto& device = Service<Gl::Device>();
    device.CopyTextureLevel(from, source->Kind(), sourceMip, sourceElement, to, destination->Kind(), destinationMip,
                            destinationElement, size);
    return device.CheckErrors("copying a texture level");
}

// Goes through the same submitter as other draws, so it shares their record of bound values, their
// depth override and their statistics.
void DrawMeshNow(Mesh& mesh, const Matrix4x4& objectToWorld, const Material* material, int pass, int subMesh,
                 const PropertySheet* block) {
    Service<DrawSubmitter>().Draw(mesh, subMesh, material, pass, objectToWorld, block);
}

Mesh& FullscreenQuad() {
    SharedDrawAssets& shared = Service<SharedDrawAssets>();
    if (!shared.quad) {
        shared.quad = Create<Mesh>();
        shared.quad->SetName("Fullscreen Quad");
        // The corners run from -1 to 1, so with identity matrices the quad covers the whole
        // target. Both triangles share the edge between corners 1 and 2.
        shared.quad->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, -1, 0}, {1, 1, 0}});
        shared.quad->SetUVs(0, {{0, 0}, {0, 1}, {1, 0}, {1, 1}});
        shared.quad->SetTriangles({0, 1, 2, 2, 1, 3}, 0);
        shared.quad->UploadMeshData(true);
    }
    return *shared.quad;
}

Material& CopyMaterial() {
    SharedDrawAssets& shared = Service<SharedDrawAssets>();
    if (!shared.copy) {
        shared.copy = Create<Material>(Shader::Find("Hidden/Corvane/Copy"));
        shared.copy->SetName("Copy");
    }
    return *shared.copy;
}

// Draws the source over the whole target. The destination stays the active target afterwards,
// while the camera matrices and the global texture are put back.
void Blit(const Ref<Texture>& source, const Ref<RenderTexture>& destination, const Material* material, int pass) {
    SharedDrawAssets& shared = Service<SharedDrawAssets>();
    // "_MainTex" is the source only for this draw: left as a global, it would stand in for the texture of every
    // later material that does not set its own.
    PropertySheet& globals = Shader::Globals();
    const Ref<Texture> previous = globals.GetTexture(ShaderIds::kMainTex);
    // The guard runs on both ways out of the function. The earlier texture has to be read before
    // the next line replaces it.
    const ScopeGuard restore([&] { globals.SetTexture(ShaderIds::kMainTex, previous); });
    globals.SetTexture(ShaderIds::kMainTex, source);
    SetRenderTarget(destination);
    // Copies, because the SetViewProjection call below overwrites the shared matrices.
    const Matrix4x4 view = shared.view;
    const Matrix4x4 projection = shared.projection;
    SetViewProjection(Matrix4x4(1.0f), Matrix4x4(1.0f));
    if (!material) {
        DrawMeshNow(FullscreenQuad(), Matrix4x4(1.0f), &CopyMaterial(), 0);
        SetViewProjection(view, projection);
        return;
    }
    // The material's own "_MainTex" would hide the source.
    PropertySheet block;
    const bool ownMainTex = material->Values().Has(ShaderIds::kMainTex);
    // A property block is looked up before the material, so it brings the source back in front.
    // Without a texture of its own, the material finds the source through the globals and needs no
    // block.
    if (ownMainTex) {
        block.SetTexture(ShaderIds::kMainTex, source);
    }
    const Shader* shader = material->GetShader().Get();
    // A negative pass means every pass in order: a shader with three passes draws 0, 1 and 2.
    // Without a shader, the range is the negative number alone, and the submitter draws it once
    // with its error program.
    const bool everyPass = pass < 0 && shader && shader->PassCount() > 0;
    const int first = everyPass ? 0 : pass;
    const int last = everyPass ? shader->PassCount() - 1 : pass;
    for (int each = first; each <= last; ++each) {
        DrawMeshNow(FullscreenQuad(), Matrix4x4(1.0f), material, each, 0, ownMainTex ? &block : nullptr);
    }
    // Restored while the destination is still active, so the screen values describe the
    // destination's size.
    SetViewProjection(view, projection);
}

}  // namespace Engine::Graphics
