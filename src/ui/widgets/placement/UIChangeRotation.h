#pragma once

#include "engine/scene/Component.h"

namespace Game {

/// Tilts an element by where it stands: on its first frame it turns about y by half its world x, in degrees.
class UIChangeRotation : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<UIChangeRotation>& type);

    static constexpr float kDegreesPerUnit = 0.5f;

private:
    void OnStart() override;
};

/// Marks elements whose local position the screen tools round to whole units; nothing at run time.
class UIReAdjustLocalPosToInt : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<UIReAdjustLocalPosToInt>& type);
};

}  // namespace Game
