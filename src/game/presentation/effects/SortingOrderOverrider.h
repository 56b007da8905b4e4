#pragma once

#include <vector>

#include "engine/graphics/Renderer.h"
#include "engine/scene/Component.h"

namespace Corvane {

/// Forces one sorting order on every renderer below its object.
class SortingOrderOverrider final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<SortingOrderOverrider>& type);

    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value);

private:
    void OnCreate() override;

    int sortingOrder = 0;
    std::vector<Engine::Ref<Engine::Renderer>> renderers;
};

}  // namespace Corvane
