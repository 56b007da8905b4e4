#include "engine/ui/graphic/CanvasRenderer.h"

#include <cmath>
#include <cstring>
#include <span>

#include "engine/graphics/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/CanvasUpdateRegistry.h"

namespace Engine {
namespace {

float Finite(float value) {
    return std::isfinite(value) ? value : 0.0f;
}

template <class Vector>
Vector Finite(Vector value) {
    for (int i = 0; i < Vector::length(); ++i) {
        value[i] = Finite(value[i]);
    }
    return value;
}

/// Whether every float of a channel is finite. NaN and infinity are the floats whose exponent bits are all set, and
/// adding one to a full exponent carries into the sign bit; two floats a 64-bit word go through at once, without
/// branches, since a lane's sum never reaches the next lane.
template <class Vector>
bool AllFinite(std::span<const Vector> channel) {
    constexpr uint64_t kExponents = 0x7f8000007f800000ull;
    constexpr uint64_t kExponentOnes = 0x0080000000800000ull;
    constexpr uint64_t kSigns = 0x8000000080000000ull;
    static_assert(sizeof(Vector) % sizeof(uint64_t) == 0 || sizeof(Vector) == 3 * sizeof(float));
    const auto* bytes = reinterpret_cast<const unsigned char*>(channel.data());
    const size_t size = channel.size() * sizeof(Vector);
    uint64_t bad = 0;
    size_t at = 0;
    for (; at + sizeof(uint64_t) <= size; at += sizeof(uint64_t)) {
        uint64_t word = 0;
        std::memcpy(&word, bytes + at, sizeof(word));
        bad |= ((word & kExponents) + kExponentOnes) & kSigns;
    }
    if (at < size) {
        uint32_t last = 0;
        std::memcpy(&last, bytes + at, sizeof(last));
        bad |= ((last & 0x7f800000u) + 0x00800000u) & 0x80000000u;
    }
    return bad == 0;
}

bool IsFinite(const Color& color) {
    return std::isfinite(color.r + color.g + color.b + color.a);
}

}  // namespace

void CanvasRenderer::Describe(TypeBuilder<CanvasRenderer>& type) {
    type.Named("Engine.CanvasRenderer").Base<Component>();
    type.Method<&CanvasRenderer::Clear>("Clear");
    type.Method<&CanvasRenderer::GetColor>("GetColor");
    type.Method<&CanvasRenderer::SetColor>("SetColor");
    type.Method<&CanvasRenderer::GetAlpha>("GetAlpha");
    type.Method<&CanvasRenderer::SetAlpha>("SetAlpha");
    type.Method<&CanvasRenderer::GetInheritedAlpha>("GetInheritedAlpha");
    type.Property<&CanvasRenderer::Cull, &CanvasRenderer::SetCull>("cull");
    type.Property<&CanvasRenderer::HasRectClipping>("hasRectClipping");
    type.Property<&CanvasRenderer::AbsoluteDepth>("absoluteDepth");
    type.Method<&CanvasRenderer::EnableRectClipping>("EnableRectClipping");
    type.Method<&CanvasRenderer::DisableRectClipping>("DisableRectClipping");
    type.Property<&CanvasRenderer::ClipSoftness, &CanvasRenderer::SetClipSoftness>("clippingSoftness");
    type.Method("SetTexture", [](CanvasRenderer& self, const Ref<Texture>& texture) { self.SetTexture(texture); });
    type.Property("vertexCount", [](const CanvasRenderer& self) { return self.mesh.CurrentVertCount(); });
}

void CanvasRenderer::SetMesh(const VertexHelper& source) {
    mesh.CopyFrom(source);
    bool clean = AllFinite(mesh.Positions()) && AllFinite(mesh.Normals()) && AllFinite(mesh.Tangents());
    for (int channel = 0; channel < VertexHelper::kUvChannels && clean; ++channel) {
        clean = AllFinite(mesh.Uv(channel));
    }
    if (clean) {
        Changed();
        return;
    }
    for (int i = 0; i < mesh.CurrentVertCount(); ++i) {
        UIVertex vertex = mesh.GetUIVertex(i);
        const UIVertex clean{
            Finite(vertex.position), Finite(vertex.normal), Finite(vertex.tangent), vertex.color,
            Finite(vertex.uv0),      Finite(vertex.uv1),    Finite(vertex.uv2),     Finite(vertex.uv3)};
        if (std::memcmp(&clean, &vertex, sizeof(UIVertex)) != 0) {
            mesh.SetUIVertex(clean, i);
        }
    }
    Changed();
}

void CanvasRenderer::Clear() {
    mesh.Clear();
    Changed();
}

void CanvasRenderer::SetColor(const Color& value) {
    if (IsFinite(value) && value != color) {
        color = value;
        Changed();
    }
}

void CanvasRenderer::SetAlpha(float alpha) {
    Color value = color;
    value.a = alpha;
    SetColor(value);
}

float CanvasRenderer::GetInheritedAlpha() const {
    return CanvasGroup::AlphaOf(GetTransform());
}

void CanvasRenderer::SetCull(bool value) {
    if (value != cull) {
        cull = value;
        Changed();
    }
}

void CanvasRenderer::SetTexture(const Ref<Texture>& value) {
    if (value.Get() != texture.Get()) {
        texture = value;
        Changed();
    }
}

void CanvasRenderer::SetFont(const Ref<Font>& value) {
    if (value.Get() != font.Get()) {
        font = value;
        Changed();
    }
}

void CanvasRenderer::SetMaterial(const Ref<Object>& value) {
    if (value.Get() != material.Get()) {
        material = value;
        Changed();
    }
}

void CanvasRenderer::SetPopMaterial(const Ref<Object>& value) {
    if (value.Get() != popMaterial.Get()) {
        popMaterial = value;
        Changed();
    }
}

void CanvasRenderer::EnableRectClipping(const Rect& rect) {
    if (!rectClipping || rect != clipRect) {
        rectClipping = true;
        clipRect = rect;
        Changed();
    }
}

void CanvasRenderer::DisableRectClipping() {
    if (rectClipping) {
        rectClipping = false;
        Changed();
    }
}

void CanvasRenderer::SetClipSoftness(const Vector2& softness) {
    const Vector2 clean = Finite(softness);
    if (clean != clipSoftness) {
        clipSoftness = clean;
        Changed();
    }
}

void CanvasRenderer::OnEnable() {
    WatchTransform();
    Changed();
}

void CanvasRenderer::OnDisable() {
    Changed();
}

void CanvasRenderer::Changed() {
    ++version;
    if (batchedBy) {
        batchedBy->MarkBatchesDirty();
    }
    if (Canvas* canvas = Canvas::Of(GetTransform())) {
        canvas->MarkBatchesDirty();
    }
}

}  // namespace Engine
