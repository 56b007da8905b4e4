#pragma once

namespace Engine {
class Mask;
class RectMask2D;
class Transform;
}  // namespace Engine

namespace Game {

/// The nearest enabled rectangular mask on the element or above it. Unlike the UI's own search it crosses canvases
/// that sort themselves: the widgets that pass clipping on into such canvases look for the mask outside them.
Engine::RectMask2D* RectMaskAbove(const Engine::Transform& element);

/// The nearest enabled stencil mask on the element or above it, across canvases.
Engine::Mask* StencilMaskAbove(const Engine::Transform& element);

}  // namespace Game
