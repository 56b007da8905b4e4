/*
 * Turns a stored grid of heights into a Bullet height field. The setters replace the data and call
 * ShapeChanged; MakeShape then builds from a scaled copy, while ShapeOffset makes up for Bullet
 * centring the field. Both check Valid first, and a bad grid gives no shape and no offset.
 */
#include "engine/physics/HeightFieldCollider.h"

#include <algorithm>

#include "engine/object/TypeBuilder.h"
#include "engine/physics/BulletTypes.h"

namespace Engine {
namespace {

/// Owns the scaled heights that the shape reads in place.
struct OwnedHeights {
    std::vector<float> heights;
};

// The order of the bases matters: the heights are built before the Bullet shape, which keeps a
// pointer to them, and destroyed after it.
class GridShape final : private OwnedHeights, public btHeightfieldTerrainShape {
public:
    GridShape(int width, int length, std::vector<float> scaled, float low, float high)
        : OwnedHeights{std::move(scaled)},
          btHeightfieldTerrainShape(width, length, heights.data(), low, high, 1, false) {}
};

}  // namespace

void HeightFieldCollider::Describe(TypeBuilder<HeightFieldCollider>& type) {
    type.Named("Engine.HeightFieldCollider").Base<Collider>();
    type.Stored<&HeightFieldCollider::width>("width");
    type.Stored<&HeightFieldCollider::length>("length");
    type.Stored<&HeightFieldCollider::heights>("heights");
    type.Stored<&HeightFieldCollider::size>("size");
    type.Method<&HeightFieldCollider::SetHeights>("SetHeights");
    type.Property<&HeightFieldCollider::Width>("width");
    type.Property<&HeightFieldCollider::Length>("length");
    type.Property<&HeightFieldCollider::Size, &HeightFieldCollider::SetSize>("size");
}

void HeightFieldCollider::SetHeights(int newWidth, int newLength, std::vector<float> newHeights) {
    width = newWidth;
    length = newLength;
    heights = std::move(newHeights);
    ShapeChanged();
}

void HeightFieldCollider::SetSize(const Vector3& value) {
    if (IsFinite(value)) {
        // Signs are dropped, and a value that is not finite leaves the old size in place.
        size = glm::abs(value);
        ShapeChanged();
    }
}

bool HeightFieldCollider::Valid() const {
    // The product is taken in 64 bits, as two large int sides could overflow. Passing also means
    // at least four heights, so minmax never sees an empty range.
    return width >= 2 && length >= 2 && static_cast<int64_t>(width) * length == static_cast<int64_t>(heights.size()) &&
           std::ranges::all_of(heights, [](float h) { return std::isfinite(h); }) && size.x > 0.0f && size.z > 0.0f;
}

Vector3 HeightFieldCollider::ShapeOffset() const {
    if (!Valid()) {
        return kZero;
    }
    const auto [low, high] = std::ranges::minmax(heights);
    // Bullet puts the origin at the middle of the extents and of the height range. Heights from 1
    // to 5 over a size of 10 by 20 give (5, 3, 10).
    return {size.x * 0.5f, (low + high) * 0.5f, size.z * 0.5f};
}

std::unique_ptr<btCollisionShape> HeightFieldCollider::MakeShape(const Vector3& scale) const {
    if (!Valid()) {
        return nullptr;
    }
    std::vector<float> scaled = heights;
    for (float& h : scaled) {
        h *= scale.y;
    }
    // Taken after scaling, so low stays below high under a negative scale: heights 1 and 5 times
    // -2 give -10 and -2.
    const auto [low, high] = std::ranges::minmax(scaled);
    auto shape = std::make_unique<GridShape>(width, length, std::move(scaled), low, high);
    // There is one cell fewer than samples: 5 samples over 8 units stand 2 apart. Y stays 1
    // because the heights already carry their scale.
    shape->setLocalScaling(btVector3(size.x * scale.x / static_cast<float>(width - 1), 1.0f,
                                     size.z * scale.z / static_cast<float>(length - 1)));
    return shape;
}

std::unique_ptr<btCollisionShape> HeightFieldCollider::MakeBodyShape(const Vector3& /*scale*/) const {
    return nullptr;
}

}  // namespace Engine
