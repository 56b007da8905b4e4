/*
 * Produces video clip assets from finished videos or from recipes of still images with optional
 * sound. Both entry points end in AddClip, so an encoded recipe passes the same playability check
 * as a video supplied as a file. A recipe is loaded completely, frames first and then sound,
 * before the encoder runs once over all of it.
 */
#include "pack/VideoImporter.h"

#include "engine/audio/AudioClip.h"
#include "engine/base/Error.h"
#include "engine/graphics/Texture2D.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoEncoder.h"

namespace Pack {

using namespace Engine;

namespace {

/// Videos bigger than this do not play on the phones the game supports.
constexpr int kMostSide = 4096;

void AddClip(AssetImport& import, const Bytes& contents) {
    // An empty string means that the clip is playable; otherwise the text is the reason and
    // nothing is stored.
    const std::string problem = VideoClip::Check(contents, kMostSide);
    if (!problem.empty()) {
        Throw("it is no video that can be played: {}", problem);
    }
    Json document = Json::Object();
    document["type"] = Json(std::string("Engine.VideoClip"));
    document["data"] = import.AddBlob(contents);
    import.SetMainAsset(document);
}

}  // namespace

void ImportVideoClip(AssetImport& import) {
    AddClip(import, import.ReadSource());
}

void ImportVideoRecipe(AssetImport& import) {
    const Json source = Json::Parse(AsText(import.ReadSource()));
    const JsonCursor recipe(source);
    const JsonCursor frameList = recipe["frames"];
    if (frameList.Size() == 0) {
        frameList.Fail("a video needs at least one frame");
    }
    // Owns the pixels of all frames until encoding is done. They are held uncompressed: one frame
    // of 1920 x 1080 takes 8294400 bytes.
    std::vector<Bytes> pixels;
    int width = 0;
    int height = 0;
    for (size_t i = 0; i < frameList.Size(); ++i) {
        const JsonCursor entry = frameList.At(i);
        const Ref<Texture2D> image = Create<Texture2D>();
        if (!image->LoadImage(import.ReadBeside(entry))) {
            entry.Fail("is no PNG or JPEG image");
        }
        // The first frame fixes the video's size, and the encoder settings take it from here.
        if (i == 0) {
            width = image->Width();
            height = image->Height();
        } else if (image->Width() != width || image->Height() != height) {
            entry.Fail("is {} x {}, not {} x {} as the first frame", image->Width(), image->Height(), width, height);
        }
        const std::vector<Color32> colours = image->GetPixels32();
        // The copy takes four bytes per pixel, which relies on Color32 being exactly that large.
        Bytes& frame = pixels.emplace_back(colours.size() * 4);
        std::memcpy(frame.data(), colours.data(), frame.size());
    }
    VideoEncoding encoding{.width = width, .height = height};
    // Settings that the recipe leaves out keep the defaults of VideoEncoding.
    if (const auto rate = recipe.Find("frameRate")) {
        encoding.frameRateNumerator = static_cast<int>(rate->Integer(1, 240));
    }
    if (const auto quality = recipe.Find("quality")) {
        encoding.quality = static_cast<int>(quality->Integer(0, 63));
    }
    if (const auto interval = recipe.Find("keyFrameInterval")) {
        encoding.keyFrameInterval = static_cast<int>(interval->Integer(1, 64));
    }
    // Declared outside the block so that the clip outlives the encoding.
    Ref<AudioClip> sound;
    if (const auto soundFile = recipe.Find("sound")) {
        sound = Create<AudioClip>();
        sound->data = import.ReadBeside(*soundFile);
        if (sound->Samples() <= 0) {
            soundFile->Fail("is no sound that can be decoded");
        }
        encoding.sound = sound->GetData();
        encoding.soundChannels = sound->Channels();
        encoding.soundFrequency = sound->Frequency();
    }
    // These are views into `pixels`, which must not change or go away before EncodeVideo returns.
    const std::vector<ByteView> frames(pixels.begin(), pixels.end());
    const Bytes encoded = EncodeVideo(encoding, frames);
    // "intro.clip.json" becomes "intro.ogv".
    import.SetExtension("");
    import.SetExtension(".ogv");
    AddClip(import, encoded);
}

}  // namespace Pack
