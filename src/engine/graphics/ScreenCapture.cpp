/*
 * Turns the screen buffer into textures and PNG files. Requests by path wait in a list that the
 * Present phase empties, while the other two calls read the screen at once. Both ways end in
 * CaptureScreenshotAsTexture, which borrows the active render texture for the read.
 */
#include "engine/graphics/ScreenCapture.h"

#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/object/ObjectStore.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/Runtime.h"

namespace Engine {

void ScreenCapture::Describe(TypeBuilder<ScreenCapture>& type) {
    type.Named("Engine.ScreenCapture");
    type.Static<&ScreenCapture::CaptureScreenshot>("CaptureScreenshot");
    type.Static<&ScreenCapture::CaptureScreenshotAsTexture>("CaptureScreenshotAsTexture");
}

ScreenCapture::ScreenCapture()
    : frame(Runtime::On(FramePhase::Present).Add([this] {
          // The exchange empties the list before any file is written, so a request made meanwhile
          // waits for the next Present.
          for (const std::string& path : std::exchange(wanted, {})) {
              Guarded([&] { WritePng(path); });
          }
      })) {}

void ScreenCapture::CaptureScreenshot(const std::string& path) {
    Service<ScreenCapture>().wanted.push_back(path);
}

Ref<Texture2D> ScreenCapture::CaptureScreenshotAsTexture() {
    const Ref<RenderTexture> previous = RenderTexture::Active();
    const Ref<RenderTexture> screen = Graphics::ScreenBuffer();
    RenderTexture::SetActive(screen);
    Ref<Texture2D> picture = Create<Texture2D>(screen->Width(), screen->Height(), TextureFormat::RGBA32, false);
    picture->SetName("Screenshot");
    picture->ReadPixels({0, 0, static_cast<float>(screen->Width()), static_cast<float>(screen->Height())}, 0, 0);
    // ReadPixels takes its pixels from the active target, so the caller's target is put back
    // afterwards.
    RenderTexture::SetActive(previous);
    return picture;
}

void ScreenCapture::WritePng(const Path& path) {
    const Ref<Texture2D> picture = CaptureScreenshotAsTexture();
    Files::WriteAtomically(path, picture->EncodeToPNG());
    // The picture serves just this file and is destroyed here rather than left to the caller.
    DestroyImmediate(picture);
}

}  // namespace Engine
