#pragma once

#include "engine/scene/Component.h"

namespace Engine {
class Canvas;
class CanvasScaler;
}  // namespace Engine

namespace Game {

/// Makes a root canvas's scaler match the reference height on screens wider than the reference, else its width.
class ResolutionAdapter : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ResolutionAdapter>& type);

protected:
    void OnStart() override;

private:
    Engine::Ref<Engine::Canvas> canvas;
    Engine::Ref<Engine::CanvasScaler> scaler;
};

}  // namespace Game
