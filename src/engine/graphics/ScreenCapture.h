#pragma once

#include "engine/base/Event.h"
#include "engine/base/Files.h"
#include "engine/graphics/Texture2D.h"

namespace Engine {

/// Pictures of what the cameras drew into the screen.
class ScreenCapture {
public:
    static void Describe(TypeBuilder<ScreenCapture>& type);

    ScreenCapture();

    /// Writes a PNG of the screen once this frame has been drawn; the file is written aside and renamed.
    static void CaptureScreenshot(const std::string& path);
    /// The screen as it is now.
    static Ref<Texture2D> CaptureScreenshotAsTexture();
    /// Writes the screen as it is now; throws when the file cannot be written.
    static void WritePng(const Path& path);

private:
    std::vector<std::string> wanted;
    Subscription frame;
};

}  // namespace Engine
