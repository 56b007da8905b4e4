#pragma once

#include <string>
#include <vector>

#include "engine/graphics/Renderer.h"

namespace SrpEngine {
class PipelineContext;
}

namespace SrpEngine::Cluster {

class ClusterContext;

/// The early depth pre-pass of the clusters: batched with the pre-pass's size culling, drawn with "DepthOnly" and no
/// baked light; alpha-tested batches only when the settings include them.
class ClusterDepthPass {
public:
    void Draw(PipelineContext& context, ClusterContext& clusterContext, bool isEarlyZ);

private:
    Engine::MaterialPropertyBlock propertyBlock;
};

/// The colour pass of the clusters: batched with the colour pass's size culling, drawn with "Forward", lightmaps and
/// probes.
class ClusterDrawPass {
public:
    void DrawOpaque(PipelineContext& context, ClusterContext& clusterContext);

    bool isDirty = true;
    std::vector<std::string> shaderTagIdList{"Forward"};

private:
    Engine::MaterialPropertyBlock propertyBlock;
};

}  // namespace SrpEngine::Cluster
