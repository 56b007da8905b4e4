#pragma once

#include "engine/object/Ref.h"

namespace Engine {
class Canvas;
class TypeRegistry;
template <class T>
class TypeBuilder;
}  // namespace Engine

namespace SrpEngine::WebGL {

/// Makes every shared override canvas made after game start hide while no main camera draws, by giving it a canvas
/// group and a `MainCameraCullUI`. Canvases made before `Initialize` are left alone.
class MainCamerCullUIs {
public:
    static void Describe(Engine::TypeBuilder<MainCamerCullUIs>& type);

    /// Once until the next stop: installs the hook on the graphic class. The application root calls it at game start.
    static void Initialize();
    /// Takes the hook away; called at restart.
    static void OnGameStop();
    static void OnCreateOverrideCanvasCallback(const Engine::Ref<Engine::Canvas>& canvas);

    static bool IsInitialized();
};

}  // namespace SrpEngine::WebGL
