#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace Engine {

/// Ground given as a grid of heights: `width` samples along X by `length` along Z, spread over `size`, with the
/// first sample at the object's origin. It never joins a moving body.
class HeightFieldCollider final : public Collider {
public:
    static void Describe(TypeBuilder<HeightFieldCollider>& type);

    /// Heights in metres, row by row along X: sample (x, z) is heights[x + z * width]. Grids smaller than 2 x 2,
    /// or with a count of heights that does not match, or with a height that is not finite, collide nowhere.
    void SetHeights(int width, int length, std::vector<float> heights);

    int Width() const { return width; }
    int Length() const { return length; }
    const std::vector<float>& Heights() const { return heights; }

    /// The extent along X and Z, in the object's own space; Y is unused.
    const Vector3& Size() const { return size; }
    void SetSize(const Vector3& value);

private:
    bool Valid() const;
    Vector3 ShapeOffset() const override;
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;
    std::unique_ptr<btCollisionShape> MakeBodyShape(const Vector3& scale) const override;

    int width = 0;
    int length = 0;
    std::vector<float> heights;
    Vector3 size{1.0f, 0.0f, 1.0f};
};

}  // namespace Engine
