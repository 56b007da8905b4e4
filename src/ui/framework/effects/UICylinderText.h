#pragma once

#include "engine/ui/graphic/Shadow.h"

namespace Corvane {

/// Wraps its graphic around an upright cylinder whose axis runs through the rectangle's origin: x becomes an angle
/// around it, and the vertex moves back into depth.
class UICylinderText final : public Engine::BaseMeshEffect {
public:
    static void Describe(Engine::TypeBuilder<UICylinderText>& type);

    void ModifyMesh(Engine::VertexHelper& mesh) override;

private:
    /// In canvas units; 220 wraps about 1382 units of width once around.
    float radius = 220.0f;
};

}  // namespace Corvane
