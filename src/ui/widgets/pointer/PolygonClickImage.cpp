/*
 * Narrows an image's hit area to a polygon by turning the pointer ray into a point on the
 * rectangle and testing that point against a collider.
 */
#include "ui/widgets/pointer/PolygonClickImage.h"

#include "engine/object/TypeBuilder.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/rect/RectTransformUtility.h"

namespace Game {

void PolygonClickImage::Describe(Engine::TypeBuilder<PolygonClickImage>& type) {
    type.Named("PolygonClickImage").Base<Engine::ImageGraphic>();
}

bool PolygonClickImage::Raycast(const Engine::Ray& ray) const {
    if (!IsActiveAndEnabled()) {
        return false;
    }
    // Looked up on every hit test: the collider may be replaced at any time.
    auto& object = GetGameObject();
    // Although the method is const, the first hit test can add a component to the object.
    const Engine::Ref<Engine::PolygonCollider2D> polygon = object.GetOrAddComponent<Engine::PolygonCollider2D>();
    const auto local = Engine::RectTransformUtility::RayToLocalPoint(GetRectTransform(), ray);
    if (!polygon || !local) {
        return false;
    }
    // The ray helper gives a point local to the rectangle, while the collider is tested in world x
    // and y, so the point is converted and its z dropped.
    const Engine::Vector3 world =
        Engine::MultiplyPoint(GetRectTransform().LocalToWorld(), Engine::Vector3(*local, 0.0f));
    return polygon->OverlapPoint(Engine::Vector2(world));
}

}  // namespace Game
