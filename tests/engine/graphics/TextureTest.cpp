/*
 * Covers textures from creation to release: clearing and reading back, PNG coding, size limits,
 * the pool of temporary targets, memory counting, the mip limit and copies on the GPU. Most checks
 * follow one path, in which pixels are written or drawn on the GPU, a target is bound and its
 * colours are read back. Reading back works on the target bound at that moment, so the order of
 * binding matters throughout. Device limits and service settings are changed in place for single
 * tests.
 */
#include "GraphicsTest.h"
#include "engine/graphics/ComputeShader.h"
#include "engine/graphics/Cubemap.h"
#include "engine/graphics/DrawSubmitter.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/GraphicsBuffer.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/QualitySettings.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/TemporaryTextures.h"
#include "engine/graphics/Texture2D.h"

namespace Engine {
namespace {

using Testing::NearColor;

class TextureTest : public Testing::GraphicsTest {
protected:
    /// The colour that a draw of the texture at its own size shows.
    Color Shown(const Ref<Texture>& texture) {
        // The target matches the texture's full size whatever the mip limit, so the colour alone
        // tells which level was sampled.
        const auto target = Target(texture->Width(), texture->Height());
        Graphics::Blit(texture, target);
        // Pixel (1, 1) needs a texture of at least 2 by 2.
        return ReadBack()->GetPixel(1, 1);
    }
};

TEST_F(TextureTest, ClearedTargetsReadBackInTheirFormat) {
    // A float target keeps values above one, an 8-bit one rounds to 1/255.
    const struct {
        RenderTextureFormat format;
        Color clear;
        Color expected;
    } kCases[] = {
        {RenderTextureFormat::Default, {0.2f, 0.4f, 0.6f, 1.0f}, {51 / 255.0f, 102 / 255.0f, 153 / 255.0f, 1.0f}},
        {RenderTextureFormat::ARGBHalf, {2.5f, 0.25f, -1.0f, 0.5f}, {2.5f, 0.25f, -1.0f, 0.5f}},
        {RenderTextureFormat::ARGBFloat, {1e4f, 0.125f, 3.0f, 1.0f}, {1e4f, 0.125f, 3.0f, 1.0f}},
    };
    for (const auto& [format, clear, expected] : kCases) {
        const auto target = Create<RenderTexture>(8, 4, 24, format);
        Graphics::SetRenderTarget(target);
        Graphics::ClearRenderTarget(true, true, clear);
        // The copy is a float texture for each of the formats; an 8-bit one would clamp the values
        // that the float cases are about.
        const auto copy = Create<Texture2D>(8, 4, TextureFormat::RGBAFloat, false);
        copy->ReadPixels({0, 0, 8, 4}, 0, 0);
        // The last pixel of the 8 by 4 area shows that the clear and the copy reached the far
        // corner.
        EXPECT_THAT(copy->GetPixel(7, 3), NearColor(expected)) << static_cast<int>(format);
    }
}

TEST_F(TextureTest, PixelsRoundTripThroughPngBottomRowFirst) {
    const auto texture = Create<Texture2D>(3, 2, TextureFormat::RGBA32, false);
    texture->SetPixel(0, 0, {1, 0, 0, 1});
    // Half alpha is 127.5 in 8 bits and is stored as 128, hence the 128 / 255 expected after
    // loading.
    texture->SetPixel(2, 1, {0, 0, 1, 0.5f});
    const Bytes png = texture->EncodeToPNG();

    // In the file the top row comes first: (2, 1) is the third pixel of the first row.
    const PixelImage raw = ImageCodec::DecodePng(png);
    ASSERT_EQ(raw.channels, 4u);
    // Row 1, column 2 of a 3-wide image is pixel 5. At 4 channels each it starts at byte 20, and
    // blue is byte 22.
    EXPECT_EQ(raw.pixels[(1 * 3 + 2) * 4 + 2], 255);  // Bottom-up in memory: row 1 is the top row.

    // Starts at another size on purpose: loading has to resize the texture to that of the image.
    const auto loaded = Create<Texture2D>(1, 1);
    ASSERT_TRUE(loaded->LoadImage(png));
    EXPECT_EQ(loaded->Width(), 3);
    EXPECT_EQ(loaded->Height(), 2);
    EXPECT_THAT(loaded->GetPixel(0, 0), NearColor(Color{1, 0, 0, 1}));
    EXPECT_THAT(loaded->GetPixel(2, 1), NearColor(Color{0, 0, 1, 128 / 255.0f}));
}

TEST_F(TextureTest, DamagedImagesAreRefused) {
    Bytes png = Create<Texture2D>(4, 4)->EncodeToPNG();
    // Half the file keeps the PNG signature but loses the end, so the format is recognised and
    // decoding fails later.
    png.resize(png.size() / 2);
    EXPECT_THROW(ImageCodec::Decode(png), Error);
    // These bytes open like a JPEG file, so this reaches a different decoder from the case above,
    // while the next case matches no format.
    EXPECT_THROW(ImageCodec::Decode(ToBytes("\xFF\xD8\xFF garbage")), Error);
    EXPECT_THROW(ImageCodec::Decode(ToBytes("no image at all")), Error);

    const auto texture = Create<Texture2D>(2, 2);
    // The texture's own loader reports the same damage by returning false and logging, and it
    // leaves the old size in place.
    EXPECT_FALSE(texture->LoadImage(png));
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(TakeLogs("damaged PNG"), 1);
}

TEST_F(TextureTest, SizesBeyondTheDeviceThrow) {
    // Lowers the limit the engine sees, so the test needs no huge allocation and gives the same
    // result on any device.
    device.MutableCaps().maxTextureSize = 64;
    EXPECT_NO_THROW(Create<Texture2D>(64, 64));
    EXPECT_THROW(Create<Texture2D>(65, 1), Error);
    EXPECT_THROW(Create<Texture2D>(0, 4), Error);
    // Render textures fail differently from plain ones: the object can be made at any size, and
    // the later Create call returns false and logs.
    EXPECT_FALSE(Create<RenderTexture>(128, 4, 0)->Create());
    EXPECT_EQ(TakeLogs("beyond this device"), 1);
}

TEST_F(TextureTest, UnreadableTexturesRefuseCpuAccess) {
    const auto texture = Create<Texture2D>(2, 2);
    // The second argument gives up the CPU copy after the upload. From then on reading a pixel
    // throws, though the GPU texture stays alive.
    texture->Apply(false, true);
    EXPECT_FALSE(texture->IsReadable());
    EXPECT_THROW(texture->GetPixel(0, 0), Error);
    EXPECT_NE(texture->GpuHandle(), 0u);
}

TEST_F(TextureTest, TemporaryTargetsAreReusedAndFreedWhenIdle) {
    const auto first = RenderTexture::GetTemporary(16, 16, 24);
    RenderTexture::ReleaseTemporary(first);
    const auto second = RenderTexture::GetTemporary(16, 16, 24);
    EXPECT_EQ(first, second);
    // The same size with a different depth is another kind of target, so the pool may not hand out
    // one for the other.
    const auto other = RenderTexture::GetTemporary(16, 16, 0);
    EXPECT_NE(other, second);

    RenderTexture::ReleaseTemporary(second);
    RenderTexture::ReleaseTemporary(other);
    // Steps past the idle limit by two frames, so that the exact frame on which the pool clears up
    // does not matter.
    runtime.StepFrames(TemporaryTextures::kIdleFrames + 2);
    // The reference turns false because the pool destroyed the object itself, not just its GPU
    // storage.
    EXPECT_FALSE(first);
    EXPECT_EQ(Service<TemporaryTextures>().IdleCount(), 0u);
}

TEST_F(TextureTest, APoisonedPoolFillsAReleasedTargetAndLeavesTheBoundOneAlone) {
    const Color red(1, 0, 0, 1);
    const auto bound = Target(4, 4, red);
    const auto released = RenderTexture::GetTemporary(4, 4, 24);
    Graphics::SetRenderTarget(released);
    Graphics::ClearRenderTarget(true, true, Color(0, 1, 0, 1));
    // The released target must not be the bound one, so that the later checks can tell the two
    // apart.
    Graphics::SetRenderTarget(bound);

    // Unpoisoned, a released target keeps what was drawn into it until it is taken again.
    RenderTexture::ReleaseTemporary(released);
    Graphics::SetRenderTarget(released);
    EXPECT_THAT(ReadBack()->GetPixel(1, 1), NearColor(Color(0, 1, 0, 1)));

    // Setting a colour switches poisoning on, so that code still reading a target after its
    // release shows magenta instead of plausible old pixels.
    Service<TemporaryTextures>().poisonReleased = Color(1, 0, 1, 1);
    const auto again = RenderTexture::GetTemporary(4, 4, 24);
    // Getting the same object back matters: the final check has to look at the target that held
    // green before.
    ASSERT_EQ(again, released);
    Graphics::SetRenderTarget(bound);
    RenderTexture::ReleaseTemporary(again);
    // Filling the released target involves drawing into it, so the earlier binding has to be
    // restored. This reads whatever is bound now and must find red.
    EXPECT_THAT(ReadBack()->GetPixel(1, 1), NearColor(red));
    Graphics::SetRenderTarget(again);
    EXPECT_THAT(ReadBack()->GetPixel(1, 1), NearColor(Color(1, 0, 1, 1)));
}

TEST_F(TextureTest, DrawStatisticsCountTheVideoMemoryOfLiveTexturesAndBuffers) {
    // Counted as a difference, because the device may hold memory of its own before the test
    // starts.
    const size_t before = device.GpuBytes();
    auto texture = Create<Texture2D>(16, 16, TextureFormat::RGBA32, true);
    texture->Apply();
    auto buffer = Create<GraphicsBuffer>(GraphicsBuffer::kStructured, 100, 16);
    // 16, 8, 4, 2 and 1 texels a side at 4 bytes each, and 100 records of 16 bytes.
    const size_t expected = (256 + 64 + 16 + 4 + 1) * 4 + 1600;
    EXPECT_EQ(device.GpuBytes() - before, expected);
    // The statistics are compared after a frame has been stepped, since they are gathered frame by
    // frame.
    runtime.StepFrame();
    EXPECT_EQ(Service<DrawSubmitter>().Statistics().gpuBytes, static_cast<int64_t>(device.GpuBytes()));

    DestroyImmediate(texture);
    DestroyImmediate(buffer);
    runtime.StepFrame();
    EXPECT_EQ(device.GpuBytes(), before);
}

TEST_F(TextureTest, TheMasterTextureLimitMakesTexturesSampleFromALowerMipLevel) {
    const Color red{1, 0, 0, 1};
    const Color green{0, 1, 0, 1};
    const Color blue{0, 0, 1, 1};
    // Each level has its own colour, so the colour drawn names the level: red is 0, green 1 and
    // blue 2.
    const auto texture = MipColoured(4, {red, green, blue});
    // A limit past the chain stops at its last level; one below 0 counts as 0.
    const struct {
        int limit;
        Color expected;
    } kCases[] = {{1, green}, {2, blue}, {7, blue}, {0, red}, {-2, red}};
    for (const auto& [limit, expected] : kCases) {
        RunLua(fmt::format("Engine.QualitySettings.masterTextureLimit = {}", limit));
        EXPECT_THAT(Shown(texture), NearColor(expected)) << limit;
    }
    // The last case wrote -2, and reading gives 0: the setting itself is clamped, not just its
    // use.
    EXPECT_EQ(RunLua("return Engine.QualitySettings.masterTextureLimit"), "0");

    // Textures made while a limit holds follow it too.
    Service<QualitySettings>().SetMasterTextureLimit(1);
    EXPECT_THAT(Shown(MipColoured(8, {red, green, blue})), NearColor(green));
}

TEST_F(TextureTest, ALimitedTextureRemakesItsMipsFromItsFullSizePixels) {
    // Set before the texture is made, so the first upload already happens under the limit.
    Service<QualitySettings>().SetMasterTextureLimit(1);
    const auto texture = Create<Texture2D>(4, 4, TextureFormat::RGBA32, true);
    texture->SetFilter(FilterMode::Point);
    texture->Fill({1, 1, 0, 1});
    texture->Apply();
    EXPECT_THAT(Shown(texture), NearColor(Color{1, 1, 0, 1}));

    // The second fill shows that the smaller levels are rebuilt from the full-size pixels on each
    // Apply. Were they kept from the first one, yellow would still show.
    texture->Fill({0, 1, 1, 1});
    texture->Apply();
    EXPECT_THAT(Shown(texture), NearColor(Color{0, 1, 1, 1}));
}

TEST_F(TextureTest, GpuCopiesFillEveryLevelOfAnArraySliceFromTexturesTheCpuCannotRead) {
    const Color red{1, 0, 0, 1};
    const Color green{0, 1, 0, 1};
    const Color blue{0, 0, 1, 1};
    const Color yellow{1, 1, 0, 1};
    const Color cyan{0, 1, 1, 1};
    const Color magenta{1, 0, 1, 1};
    // Levels of 4, 2 and 1 pixels; MipColoured leaves them unreadable.
    const std::vector<Ref<Texture2D>> sources = {MipColoured(4, {red, green, blue}),
                                                 MipColoured(4, {yellow, cyan, magenta})};
    ASSERT_FALSE(sources[0]->IsReadable());
    const auto array = Create<Texture2DArray>(4, 4, 2, TextureFormat::RGBA32, true);
    for (int slice = 0; slice < 2; ++slice) {
        for (int mip = 0; mip < array->MipmapCount(); ++mip) {
            // Both sides name a slice and a level. A plain texture has slice 0 alone, while the
            // array's slice picks which source it holds.
            EXPECT_TRUE(Graphics::CopyTexture(sources[static_cast<size_t>(slice)], 0, mip, array, slice, mip));
        }
    }
    // The copies bypass the CPU, so the array has no pixels there to offer, and the check below
    // has to read it on the GPU.
    EXPECT_FALSE(array->IsReadable());

    // Read each level of each slice back through a kernel, as the shaders see them.
    const std::string kReader = R"(#pragma kernel ReadTexel
layout(local_size_x = 1) in;
uniform highp sampler2DArray _Array;
uniform int _Layer;
uniform int _Level;
layout(std430, binding = 0) writeonly buffer _Texel { vec4 texel; };
void ReadTexel() { texel = texelFetch(_Array, ivec3(0, 0, _Layer), _Level); }
)";
    const auto reader = ComputeShader::Parse("ReadTexel", kReader, {});
    const int kernel = reader->FindKernel("ReadTexel");
    // One record of 16 bytes holds the kernel's single vec4, read back below as four floats.
    const auto texel = Create<GraphicsBuffer>(GraphicsBuffer::kStructured, 1, 16);
    reader->SetTexture(kernel, PropertyId("_Array"), array);
    reader->SetBufferByName(kernel, "_Texel", texel);
    const Color expected[2][3] = {{red, green, blue}, {yellow, cyan, magenta}};
    for (int slice = 0; slice < 2; ++slice) {
        for (int mip = 0; mip < 3; ++mip) {
            // The slice and level are plain uniforms, so they are set again before each dispatch,
            // while the texture and buffer bindings stay.
            reader->SetInt("_Layer", slice);
            reader->SetInt("_Level", mip);
            reader->Dispatch(kernel, 1, 1, 1);
            const std::vector<float> read = texel->GetElements<float>();
            EXPECT_THAT((Color{read[0], read[1], read[2], read[3]}), NearColor(expected[slice][mip]))
                << "slice " << slice << " level " << mip;
        }
    }

    // Levels of other sizes, slices beyond the array and missing textures are refused.
    EXPECT_FALSE(Graphics::CopyTexture(sources[0], 0, 0, array, 0, 1));
    EXPECT_FALSE(Graphics::CopyTexture(sources[0], 0, 0, array, 2, 0));
    // The source has levels 0 to 2, so 3 is one past the end, just as slice 2 is in the case
    // before.
    EXPECT_FALSE(Graphics::CopyTexture(sources[0], 0, 3, array, 0, 0));
    EXPECT_FALSE(Graphics::CopyTexture(nullptr, 0, 0, array, 0, 0));
    // One message for each refused call, and none from the six good copies above.
    EXPECT_EQ(TakeLogs("Graphics.CopyTexture"), 4);
}

}  // namespace
}  // namespace Engine
