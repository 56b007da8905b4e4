/*
 * Registers the cube, 2D array and 3D textures with the type system and sizes their pixels.
 * Constructors call CpuTexture's Allocate directly; for the two kinds with stored fields, OnLoaded
 * calls it again with the loaded values, then hands over any stored bytes. The three kinds differ
 * in the dimension they pass and in what a layer means: a face, an array element or a depth slice.
 */
#include "engine/graphics/Cubemap.h"

#include "engine/object/TypeBuilder.h"

namespace Engine {

void Cubemap::Describe(TypeBuilder<Cubemap>& type) {
    type.Named("Engine.Cubemap").Base<CpuTexture>();
    type.Stored<&Cubemap::storedWidth>("width");
    type.Stored<&Cubemap::storedFormat>("format");
    type.Stored<&Cubemap::storedMips>("mipChain");
    type.Stored<&Cubemap::storedPixels>("pixels");
    type.Constructor<int, TextureFormat, bool>();
    type.Method<&Cubemap::GetPixel>("GetPixel");
    type.Method<&Cubemap::SetPixel>("SetPixel");
    type.Method<&Cubemap::GetPixels>("GetPixels");
    type.Method<&Cubemap::SetPixels>("SetPixels");
}

Cubemap::Cubemap(int width, TextureFormat pixelFormat, bool mipChain) {
    // The one width serves both sides, so faces are square, and the layer count is fixed at 6, one
    // for each CubemapFace value.
    Allocate(TextureDimension::Cube, {width, width}, 6, pixelFormat, mipChain);
}

// Allocation goes first because it sets the size and format that the loaded bytes belong to. With
// no stored bytes, the texture keeps its newly allocated pixels.
void Cubemap::OnLoaded() {
    Allocate(TextureDimension::Cube, {storedWidth, storedWidth}, 6, storedFormat, storedMips);
    if (!storedPixels.empty()) {
        LoadedPixels(storedPixels);
        // LoadedPixels is given the stored bytes themselves, so they may be emptied only after it
        // returns.
        storedPixels = {};
    }
}

void Texture2DArray::Describe(TypeBuilder<Texture2DArray>& type) {
    type.Named("Engine.Texture2DArray").Base<CpuTexture>();
    type.Constructor<int, int, int, TextureFormat, bool>();
    type.Property<&Texture2DArray::Depth>("depth");
    type.Method<&Texture2DArray::GetPixel>("GetPixel");
    type.Method<&Texture2DArray::SetPixel>("SetPixel");
    type.Method<&Texture2DArray::GetPixels>("GetPixels");
    type.Method<&Texture2DArray::SetPixels>("SetPixels");
}

Texture2DArray::Texture2DArray(int width, int height, int depth, TextureFormat pixelFormat, bool mipChain) {
    Allocate(TextureDimension::Tex2DArray, {width, height}, depth, pixelFormat, mipChain);
}

void Texture3D::Describe(TypeBuilder<Texture3D>& type) {
    type.Named("Engine.Texture3D").Base<CpuTexture>();
    type.Stored<&Texture3D::storedWidth>("width");
    type.Stored<&Texture3D::storedHeight>("height");
    type.Stored<&Texture3D::storedDepth>("depth");
    type.Stored<&Texture3D::storedFormat>("format");
    type.Stored<&Texture3D::storedMips>("mipChain");
    type.Stored<&Texture3D::storedPixels>("pixels");
    type.Constructor<int, int, int, TextureFormat, bool>();
    type.Property<&Texture3D::Depth>("depth");
    type.Method<&Texture3D::GetPixel>("GetPixel");
    type.Method<&Texture3D::SetPixel>("SetPixel");
}

Texture3D::Texture3D(int width, int height, int depth, TextureFormat pixelFormat, bool mipChain)
    : storedWidth(width), storedHeight(height), storedDepth(depth), storedFormat(pixelFormat), storedMips(mipChain) {
    Allocate(TextureDimension::Tex3D, {width, height}, depth, pixelFormat, mipChain);
}

// Follows the same order as the cube: allocate from the stored values, hand over the bytes, then
// empty them.
void Texture3D::OnLoaded() {
    Allocate(TextureDimension::Tex3D, {storedWidth, storedHeight}, storedDepth, storedFormat, storedMips);
    if (!storedPixels.empty()) {
        LoadedPixels(storedPixels);
        storedPixels = {};
    }
}

}  // namespace Engine
