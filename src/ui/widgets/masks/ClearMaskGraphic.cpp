/*
 * Draws with a stencil variant obtained from the shared cache and holds at most one at a time:
 * GetModifiedMaterial swaps it and OnDisable gives it back.
 */
#include "ui/widgets/masks/ClearMaskGraphic.h"

#include "engine/object/TypeBuilder.h"
#include "engine/ui/mask/StencilMaterial.h"

namespace Game {
namespace {

constexpr int kWriteZero = 1;
constexpr int kAlways = 8;

}  // namespace

void ClearMaskGraphic::Describe(Engine::TypeBuilder<ClearMaskGraphic>& type) {
    type.Named("ClearMaskGraphic").Base<Engine::Graphic>();
}

void ClearMaskGraphic::OnCreate() {
    // The graphic is invisible, so it must not catch pointer input meant for what lies beneath.
    SetRaycastTarget(false);
}

Engine::Ref<Engine::Material> ClearMaskGraphic::GetModifiedMaterial(const Engine::Ref<Engine::Material>& base) {
    auto& cache = Engine::Service<Engine::StencilMaterial>();
    // The new variant is added before the old one is removed, so one that serves both is not left
    // without a user in between.
    const Engine::Ref<Engine::Material> made =
        base ? cache.Add(base, {.reference = 1, .operation = kWriteZero, .compare = kAlways, .colorMask = 0}) : nullptr;
    cache.Remove(m_UnmaskMaterial);
    m_UnmaskMaterial = made;
    return made ? made : base;
}

void ClearMaskGraphic::OnDisable() {
    Graphic::OnDisable();
    Engine::Service<Engine::StencilMaterial>().Remove(m_UnmaskMaterial);
    m_UnmaskMaterial = nullptr;
}

}  // namespace Game
