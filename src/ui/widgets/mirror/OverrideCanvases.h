#pragma once

#include <unordered_map>
#include <unordered_set>

#include "engine/ui/graphic/Graphic.h"

namespace Game {

/// The shared canvases that graphics with `useOverrideCanvas` are mirrored onto, one per sorting order, each made
/// on first need from the graphic class's `CanvasPrefab` under "GameRoot/UILayer" and drawn by the camera of
/// "GameRoot/UICamera". A destroyed one is made again on the next request. A service; `Install` makes it the
/// graphic class's mirror provider.
class OverrideCanvases final : public Engine::OverrideCanvasProvider {
public:
    static constexpr std::string_view kLayerPath = "GameRoot/UILayer";
    static constexpr std::string_view kCameraPath = "GameRoot/UICamera";

    static void Install();

    OverrideCanvases() = default;
    OverrideCanvases(const OverrideCanvases&) = delete;
    OverrideCanvases& operator=(const OverrideCanvases&) = delete;
    /// Stops being the provider, whichever service goes first.
    ~OverrideCanvases();

    /// The shared canvas of the order, made when missing; null (and a warning, once for the order) when the scene
    /// lacks the UI layer or camera or no template is set.
    Engine::Canvas* OverrideCanvas(int order);

    Engine::Ref<Engine::Graphic> TakeMirror(Engine::Graphic& source, int order) override;
    void ReleaseMirror(Engine::Graphic& mirror) override;

private:
    std::unordered_map<int, Engine::Ref<Engine::Canvas>> overrideCanvasDic;
    std::unordered_set<int> warned;
};

}  // namespace Game
