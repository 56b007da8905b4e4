/*
 * Builds a complete glTF 2.0 document in memory, with its binary data embedded as Base64, so that
 * a test can have a skinned, animated model without an asset file.
 */
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/base/Base64.h"

namespace Testing {

/// A figure of one triangle skinned to its "Hips" joint, with a walk that bobs the hips half a metre each second.
inline std::string SkinnedFigure() {
    // The layout is positions at 0, joints at 36, weights at 48, indices at 96, times at 104 and
    // bob at 116, ending at 116 + 36 = 152. The indices end at 102; two spare bytes bring the
    // float times to a multiple of four. The `bufferViews` repeat these offsets and lengths, so
    // both must change together.
    std::vector<uint8_t> buffer(152);
    const float times[3] = {0, 0.5f, 1};
    // One x, y, z triple for each time: y goes 0, 0.5, 0, so the clip ends where it began and can
    // loop without a jump.
    const float bob[9] = {0, 0, 0, 0, 0.5f, 0, 0, 0, 0};
    const float positions[9] = {-0.3f, 0, 0, 0.3f, 0, 0, 0, 1.8f, 0};
    const uint8_t joints[12] = {};
    // Each vertex gives its full weight to its first joint slot, which holds joint 0.
    const float weights[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    const uint16_t indices[3] = {0, 1, 2};
    std::memcpy(buffer.data(), positions, 36);
    std::memcpy(buffer.data() + 36, joints, 12);
    std::memcpy(buffer.data() + 48, weights, 48);
    std::memcpy(buffer.data() + 96, indices, 6);
    std::memcpy(buffer.data() + 104, times, 12);
    std::memcpy(buffer.data() + 116, bob, 36);
    // Doubled braces are literal ones to fmt; the single pair in the `uri` takes the Base64 text.
    return fmt::format(R"({{
        "asset": {{"version": "2.0"}},
        "scene": 0,
        "scenes": [{{"nodes": [0, 1]}}],
        "nodes": [{{"name": "Hips"}}, {{"name": "body", "mesh": 0, "skin": 0}}],
        "skins": [{{"joints": [0]}}],
        "meshes": [{{"primitives": [{{"attributes": {{"POSITION": 0, "JOINTS_0": 1, "WEIGHTS_0": 2}}, "indices": 3}}]}}],
        "accessors": [
            {{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "max": [0.3, 1.8, 0], "min": [-0.3, 0, 0]}},
            {{"bufferView": 1, "componentType": 5121, "count": 3, "type": "VEC4"}},
            {{"bufferView": 2, "componentType": 5126, "count": 3, "type": "VEC4"}},
            {{"bufferView": 3, "componentType": 5123, "count": 3, "type": "SCALAR"}},
            {{"bufferView": 4, "componentType": 5126, "count": 3, "type": "SCALAR", "max": [1], "min": [0]}},
            {{"bufferView": 5, "componentType": 5126, "count": 3, "type": "VEC3"}}],
        "animations": [{{"name": "walk", "channels": [{{"sampler": 0, "target": {{"node": 0, "path": "translation"}}}}],
                         "samplers": [{{"input": 4, "output": 5}}]}}],
        "bufferViews": [{{"buffer": 0, "byteOffset": 0, "byteLength": 36}}, {{"buffer": 0, "byteOffset": 36, "byteLength": 12}},
                        {{"buffer": 0, "byteOffset": 48, "byteLength": 48}}, {{"buffer": 0, "byteOffset": 96, "byteLength": 6}},
                        {{"buffer": 0, "byteOffset": 104, "byteLength": 12}}, {{"buffer": 0, "byteOffset": 116, "byteLength": 36}}],
        "buffers": [{{"byteLength": 152, "uri": "data:application/octet-stream;base64,{}"}}]
    }})",
                       Engine::Base64::Encode(buffer));
}

}  // namespace Testing
