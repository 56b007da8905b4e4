/*
 * Gives tests of UI effects two ways to look at a graphic: the vertices of its mesh, and the
 * pixels of a frame drawn with it. Graphics made with Add hang under one canvas that the
 * constructor creates, so Picture shows all of them together.
 */
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/content/ContentModule.h"
#include "engine/device/Screen.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/Texture2D.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/graphic/Graphic.h"
#include "support/EngineTest.h"
#include "ui/framework/FrameworkModule.h"

namespace Testing {

/// Graphics on a canvas, their meshes as triangle streams, and what the screen shows.
class EffectTest : public EngineTest {
protected:
    // Types are registered first, before the canvas is created as one of their components.
    EffectTest() {
        Engine::RegisterGraphicsTypes(types);
        Engine::RegisterUiTypes(types);
        Corvane::RegisterCoreContentTypes(types);
        Corvane::RegisterUiFrameworkTypes(types);
        canvas = Engine::GameObject::Create("canvas")->AddComponent<Engine::Canvas>();
    }

    template <class G>
    Engine::Ref<G> Add(Engine::Vector2 size) {
        const auto graphic = Engine::GameObject::Create("graphic", &canvas->GetTransform())->AddComponent<G>();
        graphic->GetRectTransform().SetSizeDelta(size);
        return graphic;
    }

    // Three vertices come per triangle, with shared corners repeated, so a plain quad gives six
    // rather than four.
    static std::vector<Engine::UIVertex> Stream(const Engine::Graphic& graphic) {
        std::vector<Engine::UIVertex> stream;
        graphic.GetCanvasRenderer().Mesh().GetUIVertexStream(stream);
        return stream;
    }

    /// Draws a frame of `size` square pixels over black and reads it back.
    Engine::Ref<Engine::Texture2D> Picture(int size) {
        // The order matters: the size is set before the frame is laid out, and the clear comes
        // before StepFrame, which draws over it. The screen is made the target again afterwards,
        // because ReadPixels reads the current target and drawing may have changed it.
        Engine::Screen::SetResolution(size, size, false);
        Engine::StartUiDrawing();
        Engine::Graphics::SetRenderTarget(nullptr);
        Engine::Graphics::ClearRenderTarget(true, true, {0, 0, 0, 1});
        runtime.StepFrame();
        Engine::Graphics::SetRenderTarget(nullptr);
        auto picture = Engine::Create<Engine::Texture2D>(size, size, Engine::TextureFormat::RGBA32, false);
        picture->ReadPixels({0, 0, static_cast<float>(size), static_cast<float>(size)}, 0, 0, false);
        return picture;
    }

    /// Where CORVANE_PICTURES names a folder, keeps the picture there for a look.
    static void Keep(const Engine::Texture2D& picture, const std::string& name) {
        // Does nothing when the variable is unset. The folder must exist, as the stream does not
        // create it, and a picture of the same name is overwritten.
        if (const char* folder = std::getenv("CORVANE_PICTURES")) {
            const auto png = picture.EncodeToPNG();
            std::ofstream(std::string(folder) + "/" + name + ".png", std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
    }

    // Converts to whole bytes, so tests can compare channels as integers.
    static Engine::Color32 Pixel(const Engine::Texture2D& picture, int x, int y) {
        return Engine::Color32::From(picture.GetPixel(x, y));
    }

    Engine::Ref<Engine::Canvas> canvas;
};

}  // namespace Testing
