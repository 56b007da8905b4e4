/*
 * Measures what a frame costs in two ways: calling an update on many components, and bringing
 * world matrices up to date after their roots move. Each is set against plain code doing the same
 * arithmetic, virtual calls in one case and flat arrays in the other. The update benchmark also
 * runs with idle components added, and is then compared with itself without them. Scenes are built
 * before the timed loops.
 */
#include <memory>
#include <vector>

#include "Updatables.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "support/Goal.h"

namespace Engine {
namespace {

constexpr int kComponents = 10'000;
constexpr int kRoots = 1'000;
constexpr int kNodesPerRoot = 10;

class Ticker final : public Component {
public:
    float value = 0;

private:
    // Work pulls the value towards 1,000, where 1,000 * 0.999 + 1 is 1,000 again, so it stays
    // bounded however many frames run.
    void OnUpdate() override { Work(value); }
};

// Overrides no update, so it adds to the number of components but not to the work they do.
class Idle final : public Component {};

struct Quiet {
    Quiet() { Service<Console>().enabled = false; }
};

// The number of updating components is fixed; idle says how many without an update join them, each
// on an object of its own.
void Frame(benchmark::State& state, int idle) {
    Runtime runtime({.frameStep = 0.02});
    Quiet quiet;
    for (int i = 0; i < kComponents; ++i) {
        GameObject::Create()->AddComponent<Ticker>();
    }
    for (int i = 0; i < idle; ++i) {
        GameObject::Create()->AddComponent<Idle>();
    }
    // One frame runs untimed, so that work done only on the first frame after creation is not
    // measured.
    runtime.StepFrame();
    for (auto _ : state) {
        runtime.StepFrame();
    }
}

void UpdatingComponents(benchmark::State& state) {
    Frame(state, 0);
}

void UpdatingAndIdleComponents(benchmark::State& state) {
    Frame(state, kComponents);
}

/// What a hand-written game loop would do: one virtual call per object, objects on the heap in creation order.
void VirtualCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<Updatable>> objects;
    for (int i = 0; i < kComponents; ++i) {
        objects.push_back(MakeUpdatable());
    }
    for (auto _ : state) {
        for (const auto& object : objects) {
            object->Update();
        }
        // Makes the compiler treat the values as read, so the updates' writes cannot be dropped.
        benchmark::ClobberMemory();
    }
}

void MoveRootsAndReadWorldMatrices(benchmark::State& state) {
    Runtime runtime({.frameStep = 0.02});
    Quiet quiet;
    std::vector<Ref<Transform>> roots;
    std::vector<Ref<Transform>> nodes;
    for (int root = 0; root < kRoots; ++root) {
        Ref<Transform> parent = GameObject::Create()->GetTransform();
        roots.push_back(parent);
        nodes.push_back(parent);
        for (int node = 1; node < kNodesPerRoot; ++node) {
            // Each node hangs below the one before, so a root heads a chain ten deep and moving it
            // changes all ten world matrices.
            parent = GameObject::Create("node", parent)->GetTransform();
            parent->SetLocalPose({0, 1, 0}, AngleAxis(10, kUp), kOne);
            nodes.push_back(parent);
        }
    }
    float step = 0;
    for (auto _ : state) {
        // A new position on each pass, so that no pass sets the roots to where they already are.
        step += 0.01f;
        for (const Ref<Transform>& root : roots) {
            root->SetPosition({step, 0, 0});
        }
        float sum = 0;
        for (const Ref<Transform>& node : nodes) {
            // Column 3 holds the translation. The nodes are offset along the up axis and turn
            // about it, so their world x equals step: the first pass sums 10,000 times 0.01, about
            // 100.
            sum += node->LocalToWorld()[3][0];
        }
        benchmark::DoNotOptimize(sum);
    }
}

/// The same hierarchy in flat arrays, parents before children, each node's local matrix kept until its pose
/// changes, so that a frame remakes the roots' and multiplies each world matrix from its parent's.
void FlatHierarchy(benchmark::State& state) {
    std::vector<int> parents;
    std::vector<Matrix4x4> locals;
    for (int root = 0; root < kRoots; ++root) {
        parents.push_back(-1);
        locals.push_back(MakeTRS(kZero, kNoRotation, kOne));
        for (int node = 1; node < kNodesPerRoot; ++node) {
            // The size is read before the push, so this is the previous node's index. The first
            // child of the second root sees 11 entries and gets parent 10.
            parents.push_back(static_cast<int>(parents.size()) - 1);
            locals.push_back(MakeTRS({0, 1, 0}, AngleAxis(10, kUp), kOne));
        }
    }
    std::vector<Matrix4x4> world(parents.size());
    float step = 0;
    for (auto _ : state) {
        step += 0.01f;
        for (size_t root = 0; root < parents.size(); root += kNodesPerRoot) {
            locals[root] = MakeTRS({step, 0, 0}, kNoRotation, kOne);
        }
        for (size_t i = 0; i < parents.size(); ++i) {
            // A parent's index is lower than its child's, so its world matrix is already this
            // pass's when it is used.
            world[i] = parents[i] < 0 ? locals[i] : world[static_cast<size_t>(parents[i])] * locals[i];
        }
        float sum = 0;
        for (const Matrix4x4& matrix : world) {
            sum += matrix[3][0];
        }
        benchmark::DoNotOptimize(sum);
    }
}

const Bench::Goal kUpdates("A frame of 10,000 updating components", UpdatingComponents, VirtualCalls, 2.0);
// The baseline is the first benchmark itself, so the comparison isolates what the idle components
// add.
const Bench::Goal kIdle("10,000 more components without an update", UpdatingAndIdleComponents, UpdatingComponents, 1.1);
const Bench::Goal kHierarchy("Moving 1,000 roots of 10 nodes, reading all world matrices",
                             MoveRootsAndReadWorldMatrices, FlatHierarchy, 2.0);

}  // namespace
}  // namespace Engine
