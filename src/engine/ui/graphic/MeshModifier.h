#pragma once

namespace Engine {

class VertexHelper;
class Graphic;

/// A component beside a graphic that reshapes its mesh each time the graphic rebuilds it. The modifiers of an object
/// run in component order, each on what the one before it made.
class MeshModifier {
public:
    virtual void ModifyMesh(VertexHelper& mesh) = 0;

protected:
    ~MeshModifier() = default;
};

}  // namespace Engine
