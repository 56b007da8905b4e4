#pragma once

#include "engine/scene/Component.h"
#include "render/world/cluster/ClusterData.h"

namespace SrpEngine::Cluster {

/// Hands the scene's cluster data to the cluster renderer while it is active and enabled, and takes it back when
/// disabled. There is one renderer: the last component to refresh decides what is drawn.
class SRPCluster final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<SRPCluster>& type);

    /// Marks a refresh due, and runs it at once when asked.
    void SetDirty(bool isRefreshNow);
    void TryRefresh();

    Engine::Ref<ClusterData> clusterData;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    bool isDirty = false;
};

}  // namespace SrpEngine::Cluster
