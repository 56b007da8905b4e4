#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/ui/graphic/VertexHelper.h"

namespace Game {

/// The copy step of the text effects that draw copies of a triangle stream under it.
namespace VertexCopies {

/// For each stream position i in [start, end) whose i / 6 is not in `skippedQuads` (ascending): the vertex is
/// appended unchanged and, in its place, `change` makes the copy. The list is grown once, to twice its count.
template <class Change>
void Copy(std::vector<Engine::UIVertex>& verts, size_t start, size_t end, std::span<const int32_t> skippedQuads,
          Change&& change) {
    end = std::min(end, verts.size());
    verts.reserve(verts.size() * 2);
    for (size_t i = start; i < end; ++i) {
        if (!skippedQuads.empty() &&
            std::binary_search(skippedQuads.begin(), skippedQuads.end(), static_cast<int32_t>(i / 6))) {
            continue;
        }
        verts.push_back(verts[i]);
        change(verts[i]);
    }
}

}  // namespace VertexCopies
}  // namespace Game
