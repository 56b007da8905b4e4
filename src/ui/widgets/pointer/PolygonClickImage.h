#pragma once

#include "engine/ui/image/ImageGraphic.h"

namespace Game {

/// An image that takes the pointer only inside the 2D polygon collider on its object, which it adds when missing.
class PolygonClickImage : public Engine::ImageGraphic {
public:
    static void Describe(Engine::TypeBuilder<PolygonClickImage>& type);

    bool Raycast(const Engine::Ray& ray) const override;
};

}  // namespace Game
