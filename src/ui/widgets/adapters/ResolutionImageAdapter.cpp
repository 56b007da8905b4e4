/*
 * Computes a local scale that makes an image fill a parent rectangle. OnStart settles which
 * rectangles are used and how they are anchored, then Fit runs there and again on each update, so
 * a new texture or a resized parent is followed.
 */
#include "ui/widgets/adapters/ResolutionImageAdapter.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/graphic/RawImage.h"
#include "engine/ui/rect/RectTransform.h"

namespace Game {

void ResolutionImageAdapter::Describe(Engine::TypeBuilder<ResolutionImageAdapter>& type) {
    type.Named("ResolutionImageAdapter").Base<Engine::Component>();
    type.Stored<&ResolutionImageAdapter::rawimage>("rawimage");
    type.Stored<&ResolutionImageAdapter::is_limit_scale>("is_limit_scale");
    type.Stored<&ResolutionImageAdapter::is_use_prefab_pivot>("is_use_prefab_pivot");
    type.Stored<&ResolutionImageAdapter::is_not_change_width>("is_not_change_width");
    type.Stored<&ResolutionImageAdapter::is_not_change_hight>("is_not_change_hight");
    type.Stored<&ResolutionImageAdapter::image_size>("image_size");
    type.Stored<&ResolutionImageAdapter::parent_size>("parent_size");
}

void ResolutionImageAdapter::OnStart() {
    if (rawimage) {
        if (!image_size) {
            image_size = Engine::Ref<Engine::RectTransform>(&rawimage->GetRectTransform());
        }
        if (!is_use_prefab_pivot) {
            image_size->SetAnchorMin({0.5f, 0.5f});
            image_size->SetAnchorMax({0.5f, 0.5f});
            image_size->SetPivot({0.5f, 0.5f});
        }
        rawimage->SetNativeSize();
    }
    if (!parent_size) {
        parent_size = GetGameObject().GetComponent<Engine::RectTransform>();
    }
    if (parent_size) {
        // Anchors at the corners make this rectangle stretch with its own parent, so its size
        // follows the screen's layout.
        parent_size->SetAnchorMin({0.0f, 0.0f});
        parent_size->SetAnchorMax({1.0f, 1.0f});
        parent_size->SetPivot({0.5f, 0.5f});
    }
    Fit();
}

void ResolutionImageAdapter::Fit() {
    if (!rawimage) {
        return;
    }
    if (rawimage->GetTexture()) {
        rawimage->SetNativeSize();
    }
    if (!image_size || !parent_size) {
        return;
    }
    const Engine::Vector2 image = image_size->GetRect().Size();
    const Engine::Vector2 parent = parent_size->GetRect().Size();
    // The image sizes are divisors below; an empty rectangle on either side leaves the scale
    // alone.
    if (image.x == 0.0f || image.y == 0.0f || parent.x == 0.0f || parent.y == 0.0f) {
        return;
    }
    float sx = 1.0f;
    float sy = 1.0f;
    if (is_limit_scale) {
        // The larger ratio covers both axes: a 1000x500 image in a 1200x900 parent has ratios 1.2
        // and 1.8, takes 1.8 and becomes 1800x900, overflowing in width. This branch can also
        // shrink an image.
        sx = sy = std::max(parent.x / image.x, parent.y / image.y);
    } else {
        // Here the axes are independent and only grow: the same image gets 1.2 and 1.8, which
        // distorts it, while an axis already large enough stays at 1.
        sx = image.x < parent.x ? parent.x / image.x : 1.0f;
        sy = image.y < parent.y ? parent.y / image.y : 1.0f;
    }
    float sz = std::max(sx, sy);
    // Applied after either way of scaling; when both flags are set, the width one wins and height
    // is still scaled.
    if (is_not_change_width) {
        sx = 1.0f;
        sz = 1.0f;
    } else if (is_not_change_hight) {
        sy = 1.0f;
        sz = 1.0f;
    }
    const Engine::Vector3& scale = image_size->LocalScale();
    if (sx != scale.x || sy != scale.y) {
        image_size->SetLocalScale({sx, sy, sz});
    }
}

}  // namespace Game
