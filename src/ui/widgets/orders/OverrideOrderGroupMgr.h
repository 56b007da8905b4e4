#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/scheduling/Scheduler.h"
#include "core/singletons/Singleton.h"
#include "engine/base/OrderedMap.h"
#include "engine/object/Ref.h"
#include "engine/scene/Component.h"
#include "ui/widgets/orders/IOverrideOrder.h"

namespace Engine {
class Canvas;
class Transform;
}  // namespace Engine

namespace Game {

/// A participant as the groups hold it: the component, which tells whether it still lives, and its ordering face.
struct OverrideOrderParticipant {
    Engine::Ref<Engine::Component> component;
    IOverrideOrder* order = nullptr;

    explicit operator bool() const { return order && component; }
};

/// The participants of one screen (its group canvas) and what the last pass saw of it.
class OverrideOrderGroupItem {
public:
    explicit OverrideOrderGroupItem(Engine::Canvas& canvas);

    bool IsInvalid() const { return !groupCanvas; }

    Engine::Ref<Engine::Canvas> groupCanvas;
    int groupOverrideOrder = 0;  ///< The canvas's sorting order when last observed.
    Engine::OrderedMap<Engine::Ref<Engine::Component>, IOverrideOrder*> orderSet;
    bool isDirtry = false;  ///< Recomputed in the next pass.
};

/// Hands the nested canvases, effects and models of every screen their sorting orders from a band just above the
/// screen's own order, in the order of their place in the screen's hierarchy. The screen is the canvas beside the
/// nearest canvas scaler above a participant; its band is `GroupCanvasOrderInterval` wide. A screen whose
/// participants, hierarchy or order changed is recomputed once, in the next frame's pass. Main thread only.
class OverrideOrderGroupMgr final : public Corvane::Singleton<OverrideOrderGroupMgr> {
public:
    static void Describe(Engine::TypeBuilder<OverrideOrderGroupMgr>& type);

    static constexpr int kDefaultOrderInterval = 60;

    OverrideOrderGroupMgr() = default;

    /// Puts a participant (a component that implements IOverrideOrder) into its screen's group and gives the group
    /// canvas, or null when no canvas scaler with a canvas beside it is above the participant's target.
    Engine::Canvas* AddToGroup(Engine::Component* item);
    void RemoveFromGroup(Engine::Canvas* groupCanvas, Engine::Component* item);
    void SetGroupCanvasDirty(Engine::Canvas* groupCanvas);
    /// Ignored for 0 and less; takes effect at each group's next recomputation.
    void SetGroupCanvasOrderInterval(int interval);
    int GroupCanvasOrderInterval() const { return groupCanvasOrderInterval; }

    /// Starts the per-frame pass on the framework scheduler; the application root calls it at game start.
    void OnGameStartup();
    /// Forgets every group; the application root calls it at restart, whose scheduler clear drops the pass.
    void OnGameStop();
    /// The per-frame pass: notes changed screen orders, then recomputes the dirty groups.
    void Update();

    /// The group of a canvas, or null.
    const OverrideOrderGroupItem* GroupOf(const Engine::Canvas* groupCanvas) const;
    size_t GroupCount() const { return overrideOrderDic.size(); }

private:
    /// Transform -> participant, open addressed, so that filling and emptying it allocates nothing once warm.
    class TargetMap {
    public:
        void Prepare(size_t count);
        /// False when the transform is mapped already: the first participant keeps it.
        bool TryAdd(const Engine::Transform* key, const OverrideOrderParticipant& value);
        const OverrideOrderParticipant* Find(const Engine::Transform* key) const;
        void Clear();

    private:
        struct Slot {
            const Engine::Transform* key = nullptr;
            OverrideOrderParticipant value;
        };
        size_t SlotOf(const Engine::Transform* key) const;

        std::vector<Slot> slots;
        std::vector<size_t> used;
    };

    /// The orders given to the first effect of each name under each canvas, during one group's recomputation.
    class SharedOrders {
    public:
        const int* Find(const std::string& name, int canvasId) const;
        void Add(const std::string& name, int canvasId, int order);
        void Clear() { count = 0; }

    private:
        struct Entry {
            std::string name;
            int canvasId = 0;
            int order = 0;
        };
        std::vector<Entry> entries;  ///< The first `count` are in use; the rest keep their text's memory.
        size_t count = 0;
    };

    OverrideOrderGroupItem* Find(const Engine::Canvas* groupCanvas);
    void Recompute(OverrideOrderGroupItem& group, std::vector<OverrideOrderParticipant>& list);
    /// Appends the mapped participants of the nodes below `root`, depth first, children in sibling order.
    void CollectInHierarchyOrder(const Engine::Transform& root, std::vector<OverrideOrderParticipant>& list);

    Engine::OrderedMap<Engine::Ref<Engine::Canvas>, OverrideOrderGroupItem> overrideOrderDic;
    int groupCanvasOrderInterval = kDefaultOrderInterval;
    SharedOrders uiEffectDic;
    Corvane::FrameListenerHandle updateHandler;
    TargetMap filterDic;
    std::vector<Engine::Ref<Engine::Canvas>> passGroups;  ///< The groups a pass began with.
    std::vector<const Engine::Transform*> walk;
    std::string keyName;
    bool updating = false;  ///< A pass is running.
};

}  // namespace Game
