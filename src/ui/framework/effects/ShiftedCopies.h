#pragma once

#include <vector>

#include "engine/ui/graphic/VertexHelper.h"

namespace Corvane {

/// The raised-look effects' one step: every vertex of stream[start, end) is copied to the end of the stream and
/// takes the copy colour and a shifted place where it was, so that the copy draws before (under) what it copies. The
/// next step works on what this one appended.
struct ShiftedCopies {
    /// `place` gives the shifted position of a vertex; with `useGraphicAlpha` the copy keeps the vertex's alpha,
    /// scaled by the colour's.
    template <class Place>
    static void ApplyShadowZeroAlloc(std::vector<Engine::UIVertex>& stream, size_t start, size_t end,
                                     Engine::Color32 color, bool useGraphicAlpha, Place&& place) {
        stream.reserve(stream.size() + (end - start));
        for (size_t i = start; i < end; ++i) {
            stream.push_back(stream[i]);
            Engine::UIVertex& copy = stream[i];
            const uint8_t alpha =
                useGraphicAlpha ? static_cast<uint8_t>(static_cast<int>(copy.color.a) * color.a / 255) : color.a;
            copy.color = {color.r, color.g, color.b, alpha};
            copy.position = place(copy.position);
        }
    }

    /// Marks the copies in stream[0, end) as no business of the material effects.
    static void ClearEffectCoordinates(std::vector<Engine::UIVertex>& stream, size_t end) {
        for (size_t i = 0; i < end; ++i) {
            stream[i].uv1 = {0.0f, 0.0f, 0.0f, 0.0f};
        }
    }
};

}  // namespace Corvane
