/*
 * Passes this component's cluster data to the shared renderer through a dirty flag: enabling only
 * marks it, and the next update delivers the data, while disabling withdraws it at once.
 */
#include "render/world/cluster/SRPCluster.h"

#include "engine/base/Service.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "render/world/cluster/Clusters.h"

namespace SrpEngine::Cluster {

void SRPCluster::Describe(Engine::TypeBuilder<SRPCluster>& type) {
    type.Named("SrpEngine.Cluster.SRPCluster").Base<Engine::Component>();
    type.Stored<&SRPCluster::clusterData>("clusterData");
}

void SRPCluster::SetDirty(bool isRefreshNow) {
    isDirty = true;
    if (isRefreshNow) {
        TryRefresh();
    }
}

void SRPCluster::TryRefresh() {
    // Without data the flag stays set, so each update tries again until data is assigned.
    if (!isDirty || !clusterData) {
        return;
    }
    isDirty = false;
    if (IsActiveAndEnabled()) {
        Clusters::Instance().SetClusterData(clusterData);
    } else if (Clusters* clusters = Engine::ExistingService<Clusters>()) {
        // Withdrawing data does not create a renderer.
        clusters->SetClusterData(nullptr);
    }
}

void SRPCluster::OnEnable() {
    isDirty = true;
}

void SRPCluster::OnUpdate() {
    TryRefresh();
}

void SRPCluster::OnDisable() {
    isDirty = true;
    TryRefresh();
}

}  // namespace SrpEngine::Cluster
