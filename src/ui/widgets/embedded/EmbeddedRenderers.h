#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/graphics/Renderer.h"

namespace Engine {
class Canvas;
class Component;
class GameObject;
class Mask;
class Transform;
}  // namespace Engine

namespace Game {

class ClearMaskGraphic;

/// A renderer with the sorting order it had when an effect or model inside the UI took it over.
struct RendererItem {
    Engine::Ref<Engine::Renderer> renderer;
    int order = 0;
};

/// The stencil properties of the effect and model shaders, and their values for no stencil test.
inline constexpr std::array<std::string_view, 6> kStencilPropertyName = {
    "_StencilComp", "_Stencil", "_StencilOp", "_StencilWriteMask", "_StencilReadMask", "_ColorMask"};
inline constexpr std::array<int, 6> kStencilPropertyValue = {8, 0, 0, 255, 255, 15};

/// The values of the material property "_ZTest".
enum class ZTestMode : int {
    Disabled = 0,
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8,
};

/// An order plus an offset, held to the integers.
int OffsetOrder(int order, int offset);

/// Gives renderers sorted by their recorded order the band's orders from `order` on: renderers of one recorded order
/// share one, each further recorded order takes the next, and none goes past `maxOrder` - 1, the band's last order
/// being left to the depth clearer. `offset` is added to what each renderer is given; destroyed ones are skipped.
/// Gives how many orders beyond the first were used.
int SetBandOrders(const std::vector<RendererItem>& sorted, int order, int maxOrder, int offset);

/// The screen (group canvas) of a participant: leaves `groupCanvas`, joins the group of the nearest canvas scaler
/// above `participant`, and gives that scaler's transform (the screen root), or null.
Engine::Transform* JoinScreenGroup(Engine::Component& participant, Engine::Ref<Engine::Canvas>& groupCanvas);

/// The graphic under the nearest active stencil mask above `element` that resets the mask's stencil for what draws
/// after its subtree: an existing one below the mask is used, else one is made ("ClearMask"), which sits on the
/// screen's band after the effects before it. `remembered` is the caller's; a different one it held is destroyed.
void AddClearMaskGraphic(const Engine::Transform& element, Engine::Ref<ClearMaskGraphic>& remembered);

/// Destroys the remembered graphic and rebuilds its mask's stencil state; forgets it either way.
void DestroyClearMaskGraphic(Engine::Ref<ClearMaskGraphic>& remembered);

}  // namespace Game
