/*
 * Measures three kinds of per-frame UI work, each against a plain loop over the same sort of
 * scene: ordering nested canvases, mirrors following their source graphics, and a model panel
 * checking its renderers. Each benchmark function makes an Engine::Runtime first and then a screen
 * class that fills it, so setup stays outside the timed loop. The functions for the real widgets
 * read the allocation count after setup and report its growth per iteration. The goals at the end
 * pair these functions with their plain counterparts and pick out the counters.
 */
#include <bit>
#include <cstdint>
#include <vector>

#include "core/scheduling/Scheduler.h"
#include "engine/base/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Shader.h"
#include "engine/object/ObjectStore.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/image/ImageGraphic.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/presentation/PresentationModule.h"
#include "render/core/RenderCoreModule.h"
#include "render/world/WorldModule.h"
#include "support/Goal.h"
#include "ui/widgets/WidgetsModule.h"
#include "ui/widgets/embedded/UI3DModel.h"
#include "ui/widgets/embedded/UIEffect.h"
#include "ui/widgets/mirror/OverrideCanvases.h"
#include "ui/widgets/mirror/SrpGraphic.h"
#include "ui/widgets/orders/OverrideOrderGroupMgr.h"
#include "ui/widgets/orders/UIOverrideOrder.h"

namespace Game {
namespace {

using Engine::GameObject;
using Engine::Ref;

constexpr int kNodes = 3000;
// Participant i sits on node i * 3, so three times this number must not exceed kNodes: the last
// one, 999, lands on node 2997.
constexpr int kParticipants = 1000;
// Must be between 1 and kParticipants, because kParticipants / kEffects is used as a divisor.
constexpr int kEffects = 20;

// Each screen's constructor calls this before it creates a GameObject, and each benchmark makes
// its Runtime before the screen.
void RegisterTypes() {
    Engine::Service<Engine::Console>().enabled = false;
    auto& types = Engine::Service<Engine::TypeRegistry>();
    Engine::RegisterUiTypes(types);
    SrpEngine::RegisterRenderCoreTypes(types);
    SrpEngine::RegisterWorldTypes(types);
    RegisterPresentationTypes(types);
    RegisterUiWidgetsTypes(types);
}

Ref<GameObject> Node(const Ref<GameObject>& parent) {
    const auto node = GameObject::Create("node", &parent->GetTransform());
    node->AddComponent<Engine::RectTransform>();
    return node;
}

/// A screen of 3,000 nodes, three deep under rows, of which 980 carry a nested canvas and 20 an effect.
class BandScreen {
public:
    BandScreen() {
        RegisterTypes();
        screen = GameObject::Create("screen");
        screen->AddComponent<Engine::Canvas>();
        screen->AddComponent<Engine::CanvasScaler>();
        const auto material = Engine::Create<Engine::Material>(Engine::Shader::Find("Corvane/Particles"));
        std::vector<Ref<GameObject>> nodes;
        for (int i = 0; i < kNodes; ++i) {
            // The first 100 nodes are rows under the screen, and later ones hang under an earlier
            // node. Node 650, for example, gets parent 650 % 100 + (650 / 300) * 100 = 250. The
            // index stays below i, so the parent already exists and the modulo by nodes.size()
            // never changes it.
            const Ref<GameObject>& parent =
                i < 100 ? screen : nodes[static_cast<size_t>(i % 100 + (i / 300) * 100) % nodes.size()];
            // The reference may point into nodes itself. Node() is done with it before push_back
            // can reallocate the vector, so nothing reads it afterwards.
            nodes.push_back(Node(parent));
        }
        int effects = 0;
        for (int i = 0; i < kParticipants; ++i) {
            GameObject& node = *nodes[static_cast<size_t>(i * 3)];
            // True for i = 0, 50, 100 and so on up to 950, which makes 20 effects. The other 980
            // participants get a canvas and an order component.
            if (i % (kParticipants / kEffects) == 0 && effects < kEffects) {
                ++effects;
                const auto part = GameObject::Create("spark", &node.GetTransform());
                part->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(material);
                node.AddComponent<UIEffect>();
            } else {
                canvases.push_back(node.AddComponent<Engine::Canvas>());
                node.AddComponent<UIOverrideOrder>();
            }
        }
        Corvane::Scheduler::CheckInstance();
        // This first pass over the new components belongs to setup, so the timed loops start from
        // a band that has been through one Update.
        OverrideOrderGroupMgr::Instance().Update();
    }

    Ref<GameObject> screen;
    // Holds the nested canvases without the screen's own, so BareWalk leaves the root canvas
    // alone.
    std::vector<Ref<Engine::Canvas>> canvases;
};

/// Transform -> canvas, open addressed: the flat map that the bare walk writes through.
class FlatMap {
public:
    // Takes a power of two of at least twice the canvas count: 980 canvases give bit_ceil(1960) =
    // 2048 slots. The power of two lets size - 1 act as a mask, and the slots left free are what
    // ends a probe. An empty list still gets one free slot, since bit_ceil(0) is 1.
    explicit FlatMap(const std::vector<Ref<Engine::Canvas>>& canvases) : slots(std::bit_ceil(canvases.size() * 2)) {
        for (const auto& canvas : canvases) {
            size_t at = SlotOf(&canvas->GetTransform());
            // Linear probing, wrapping from the last slot to slot 0. Keys are not compared here,
            // so the transforms must be distinct, as they are with one nested canvas per node.
            while (slots[at].key) {
                at = (at + 1) & (slots.size() - 1);
            }
            slots[at] = {&canvas->GetTransform(), canvas.Get()};
        }
    }

    // Probes in the same order as the constructor. A free slot proves the key absent, because
    // nothing is ever removed, and its value is null, so the one return serves both hit and miss.
    Engine::Canvas* Find(const Engine::Transform* key) const {
        for (size_t at = SlotOf(key);; at = (at + 1) & (slots.size() - 1)) {
            if (slots[at].key == key || !slots[at].key) {
                return slots[at].value;
            }
        }
    }

private:
    struct Slot {
        // Null marks a free slot.
        const Engine::Transform* key = nullptr;
        Engine::Canvas* value = nullptr;
    };
    // The unsigned product wraps on overflow, which is well defined. The shift discards its low 20
    // bits and the mask keeps as many of the next bits as the table needs, 11 for 2048 slots.
    size_t SlotOf(const Engine::Transform* key) const {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(key) * 0x9E3779B97F4A7C15ull) >> 20) &
               (slots.size() - 1);
    }
    std::vector<Slot> slots;
};

// Marks the screen's canvas dirty before every Update; without that, the later iterations would
// measure the same as IdlePass.
void Recompute(benchmark::State& state) {
    Engine::Runtime runtime({.frameStep = 0.02});
    BandScreen band;
    OverrideOrderGroupMgr& groups = OverrideOrderGroupMgr::Instance();
    Engine::Canvas* canvas = band.screen->GetComponent<Engine::Canvas>().Get();
    // Read after the band is built, so the allocations of setup stay out of the counter.
    const uint64_t before = Bench::AllocationCount();
    for (auto _ : state) {
        groups.SetGroupCanvasDirty(canvas);
        groups.Update();
    }
    // An average over the iterations: one allocation in 1,000 of them shows as 0.001, not as zero.
    state.counters["allocations"] =
        static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}

void BareWalk(benchmark::State& state) {
    Engine::Runtime runtime({.frameStep = 0.02});
    BandScreen band;
    // Holds raw pointers to canvases and transforms, so it is declared after the band and
    // destroyed before it.
    const FlatMap map(band.canvases);
    // Lives outside the loop so that later iterations reuse the capacity grown by the first.
    std::vector<const Engine::Transform*> walk;
    for (auto _ : state) {
        int order = 1;
        // The vector is a stack read from its back, so children go in reversed and the first child
        // comes out first. Together with the insert below this gives pre-order: a node, then its
        // whole subtree, then its next sibling.
        walk.assign(band.screen->GetTransform().Children().rbegin(), band.screen->GetTransform().Children().rend());
        while (!walk.empty()) {
            const Engine::Transform* at = walk.back();
            walk.pop_back();
            if (Engine::Canvas* found = map.Find(at)) {
                found->SetOverrideSorting(true);
                // Orders run 1, 3, 5 and reach 59 at the 30th canvas; the clamp gives 59 to all
                // that follow.
                found->SetSortingOrder(std::min(59, order));
                order += 2;
            }
            walk.insert(walk.end(), at->Children().rbegin(), at->Children().rend());
        }
    }
}

// Nothing is marked dirty between the passes, so this shows what Update costs, and allocates, when
// called on an unchanged band.
void IdlePass(benchmark::State& state) {
    Engine::Runtime runtime({.frameStep = 0.02});
    BandScreen band;
    OverrideOrderGroupMgr& groups = OverrideOrderGroupMgr::Instance();
    const uint64_t before = Bench::AllocationCount();
    for (auto _ : state) {
        groups.Update();
    }
    state.counters["allocations"] =
        static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}

/// 100 graphics mirrored onto a shared canvas, their sources moving every frame.
class MirrorScreen {
public:
    MirrorScreen() {
        RegisterTypes();
        const auto root = GameObject::Create("GameRoot");
        GameObject::Create("UILayer", &root->GetTransform());
        GameObject::Create("UICamera", &root->GetTransform())->AddComponent<Engine::Camera>();
        GameObject& prefab =
            GameObject::CreateTemplate("GraphicCanvas", nullptr, Engine::TypeOf<Engine::RectTransform>());
        prefab.AddComponent<Engine::Canvas>();
        Engine::Graphic::SetCanvasPrefab(&prefab);
        OverrideCanvases::Install();
        const auto screen = GameObject::Create("screen");
        screen->AddComponent<Engine::Canvas>();
        for (int i = 0; i < 100; ++i) {
            const auto node = Node(screen);
            // The initializer sets the override flags as part of adding the component, and the
            // mirror is fetched right after that.
            sources.push_back(node->AddComponent<Engine::ImageGraphic>([](Engine::ImageGraphic& image) {
                image.useOverrideCanvas = true;
                image.overrideCanvasOrder = 7;
            }));
            mirrors.emplace_back(dynamic_cast<SrpGraphic*>(sources.back()->OverrideMirror()));
            targets.push_back(&mirrors.back()->GetTransform());
        }
    }

    // Spreads the sources one unit apart: with x = 5, source 3 goes to 8. Callers raise x by one
    // per iteration, so the positions differ from those of the iteration before.
    void Move(float x) {
        for (size_t i = 0; i < sources.size(); ++i) {
            sources[i]->GetTransform().SetLocalPosition({x + static_cast<float>(i), 0.0f, 0.0f});
        }
    }

    // The three vectors run in parallel: mirrors[i] belongs to sources[i], and targets[i] is the
    // transform of mirrors[i].
    std::vector<Ref<Engine::ImageGraphic>> sources;
    std::vector<Ref<SrpGraphic>> mirrors;
    std::vector<Engine::Transform*> targets;
};

// Calls FollowSource directly instead of stepping frames, so only the moves and the following are
// timed. BareTransformWrites makes the same moves, which puts their cost on both sides.
void MirrorsFollow(benchmark::State& state) {
    Engine::Runtime runtime({.frameStep = 0.02});
    MirrorScreen screen;
    float x = 0.0f;
    const uint64_t before = Bench::AllocationCount();
    for (auto _ : state) {
        screen.Move(x += 1.0f);
        for (const auto& mirror : screen.mirrors) {
            mirror->FollowSource();
        }
    }
    state.counters["allocations"] =
        static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}

void BareTransformWrites(benchmark::State& state) {
    Engine::Runtime runtime({.frameStep = 0.02});
    MirrorScreen screen;
    float x = 0.0f;
    for (auto _ : state) {
        screen.Move(x += 1.0f);
        for (size_t i = 0; i < screen.targets.size(); ++i) {
            const Engine::Transform& from = screen.sources[i]->GetTransform();
            Engine::Transform& to = *screen.targets[i];
            // The source's world position is converted into the local space of the mirror's
            // parent, because the two hang under different parents.
            to.SetLocalPosition(to.Parent()->InverseTransformPoint(from.Position()));
            to.SetLocalScale(from.LossyScale());
        }
    }
}

/// A figure of 30 renderers in a model panel, without attachment points.
class ModelScreen {
public:
    // Needs the benchmark's own runtime, because it steps frames before the measurement begins.
    explicit ModelScreen(Engine::Runtime& runtime) {
        RegisterTypes();
        const auto screen = GameObject::Create("screen");
        screen->AddComponent<Engine::Canvas>();
        screen->AddComponent<Engine::CanvasScaler>();
        const auto panel = Node(screen);
        model = panel->AddComponent<UI3DModel>();
        const auto figure = GameObject::Create("figure", &panel->GetTransform());
        const auto material = Engine::Create<Engine::Material>(Engine::Shader::Find("Corvane/Unlit"));
        Ref<GameObject> parent = figure;
        // Builds six chains of five: parts 0, 5, 10 and so on hang under the figure, the others
        // under the part before. Part 7 is thus under 6, which is under 5.
        for (int i = 0; i < 30; ++i) {
            // Bones nest a few deep, as a rig's do.
            const auto part = GameObject::Create("part", &(i % 5 == 0 ? figure : parent)->GetTransform());
            part->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(material);
            renderers.push_back(part->GetComponent<Engine::MeshRenderer>());
            parent = part;
        }
        model->OnAddGameobject(figure);
        // Eight frames of 0.02 s make 0.16 s.
        runtime.StepFrames(8);  // Past the first tenth of a second.
    }

    Ref<UI3DModel> model;
    std::vector<Ref<Engine::MeshRenderer>> renderers;
};

void ModelChecks(benchmark::State& state) {
    Engine::Runtime runtime({.frameStep = 0.02});
    ModelScreen screen(runtime);
    const uint64_t before = Bench::AllocationCount();
    for (auto _ : state) {
        screen.model->CheckAttachments();
    }
    state.counters["allocations"] =
        static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}

// Climbs from each renderer to the panel that carries the UI3DModel. For part 4 that means five
// parts, the figure and then the panel, seven transforms in all.
void BareAncestorWalks(benchmark::State& state) {
    Engine::Runtime runtime({.frameStep = 0.02});
    ModelScreen screen(runtime);
    const Engine::TypeInfo& modelType = Engine::TypeOf<UI3DModel>();
    for (auto _ : state) {
        for (const auto& renderer : screen.renderers) {
            const Engine::Component* found = nullptr;
            for (const Engine::Transform* at = &renderer->GetTransform(); at && !found; at = at->Parent()) {
                for (const Engine::Component* component : at->GetGameObject().Components()) {
                    // Compares the addresses of type records, so it matches the exact type and not
                    // a derived one.
                    if (&component->Type() == &modelType) {
                        found = component;
                        break;
                    }
                }
            }
            // Nothing else uses the result, so without this the compiler could drop the walk.
            benchmark::DoNotOptimize(found);
        }
    }
}

const Bench::Goal kRecompute(
    "Ordering a band of 1,000 participants in a 3,000-node screen against a bare pre-order walk", Recompute, BareWalk,
    2.0);
// The string has to be the key that the benchmark function writes into state.counters.
const Bench::CounterGoal kRecomputeAllocations("Allocations of a band's recomputation", Recompute, "allocations", 0.0);
const Bench::CounterGoal kIdle("Allocations of a pass over a band with nothing to do", IdlePass, "allocations", 0.0);
const Bench::Goal kMirrors("100 mirrors following their moving sources against bare writes of the same transforms",
                           MirrorsFollow, BareTransformWrites, 2.0);
const Bench::CounterGoal kMirrorAllocations("Allocations of 100 mirrors following", MirrorsFollow, "allocations", 0.0);
const Bench::Goal kModel("A model panel's per-frame checks of 30 renderers against bare walks of their ancestors",
                         ModelChecks, BareAncestorWalks, 2.0);
const Bench::CounterGoal kModelAllocations("Allocations of a model panel's checks", ModelChecks, "allocations", 0.0);

}  // namespace
}  // namespace Game
