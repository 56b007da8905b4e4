/*
 * Assigns sorting orders to the participants of each screen. Joining, leaving and
 * `SetGroupCanvasDirty` only mark a group; the frame listener's `Update` also notices changed
 * canvas orders and then recomputes the marked groups. `Recompute` maps targets to participants,
 * walks the hierarchy to put them in order and hands out rising orders within the band. The map,
 * the shared orders and the walk stack are members reused from group to group, so only one pass
 * may run at a time.
 */
#include "ui/widgets/orders/OverrideOrderGroupMgr.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

#include "core/collections/ListPool.h"
#include "engine/base/ScopeGuard.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasScaler.h"

namespace Game {
namespace {

// Order sums are made in 64 bits and clamped here, so a canvas near the largest int saturates
// instead of overflowing.
int ClampToInt(int64_t value) {
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

/// The canvas beside the nearest canvas scaler on the object or above it, inactive ones included; null when the
/// nearest scaler has no canvas beside it.
Engine::Canvas* GroupCanvasAbove(const Engine::GameObject& target) {
    const Engine::Ref<Engine::CanvasScaler> scaler =
        target.GetComponentInParent<Engine::CanvasScaler>(Engine::Inactive::Include);
    if (!scaler) {
        return nullptr;
    }
    return scaler->GetGameObject().GetComponent<Engine::Canvas>().Get();
}

}  // namespace

// Records the current order so that `Update` reacts only to later changes; the first computation
// comes from the mark `AddToGroup` sets.
OverrideOrderGroupItem::OverrideOrderGroupItem(Engine::Canvas& canvas)
    : groupCanvas(&canvas), groupOverrideOrder(canvas.SortingOrder()) {}

void OverrideOrderGroupMgr::Describe(Engine::TypeBuilder<OverrideOrderGroupMgr>& type) {
    type.Named("OverrideOrderGroupMgr");
    // `New` creates nothing: like `Instance`, it gives the singleton.
    type.Static("New", []() -> OverrideOrderGroupMgr& { return Instance(); });
    type.StaticProperty("Instance", []() -> OverrideOrderGroupMgr& { return Instance(); });
    type.Method<&OverrideOrderGroupMgr::OnGameStartup>("OnGameStartup");
    type.Method<&OverrideOrderGroupMgr::OnGameStop>("OnGameStop");
    type.Method<&OverrideOrderGroupMgr::SetGroupCanvasOrderInterval>("SetGroupCanvasOrderInterval");
    type.Method<&OverrideOrderGroupMgr::AddToGroup>("AddToGroup");
    type.Method<&OverrideOrderGroupMgr::RemoveFromGroup>("RemoveFromGroup");
    type.Method<&OverrideOrderGroupMgr::SetGroupCanvasDirty>("SetGroupCanvasDirty");
    type.Method<&OverrideOrderGroupMgr::Update>("Update");
    type.Property<&OverrideOrderGroupMgr::GroupCanvasOrderInterval>("GroupCanvasOrderInterval");
}

OverrideOrderGroupItem* OverrideOrderGroupMgr::Find(const Engine::Canvas* groupCanvas) {
    if (!groupCanvas) {
        return nullptr;
    }
    // The cast only serves to build the map's key; the canvas is not changed.
    return overrideOrderDic.Find(Engine::Ref<Engine::Canvas>(const_cast<Engine::Canvas*>(groupCanvas)));
}

const OverrideOrderGroupItem* OverrideOrderGroupMgr::GroupOf(const Engine::Canvas* groupCanvas) const {
    return const_cast<OverrideOrderGroupMgr*>(this)->Find(groupCanvas);
}

// The returned canvas is what `RemoveFromGroup` needs later. An item that moves to another screen
// has to be removed from its former group by the caller, as nothing here searches the other
// groups.
Engine::Canvas* OverrideOrderGroupMgr::AddToGroup(Engine::Component* item) {
    // A cast across to an interface that `Component` does not derive from: it succeeds only if the
    // object implements both, and gives null for a null item. The plain pointer is kept beside a
    // reference to the component, which tells whether it may still be used.
    auto* order = dynamic_cast<IOverrideOrder*>(item);
    if (!item || !order) {
        return nullptr;
    }
    Engine::GameObject* target = order->GetTarget();
    Engine::Canvas* canvas = target ? GroupCanvasAbove(*target) : nullptr;
    if (!canvas) {
        return nullptr;
    }
    OverrideOrderGroupItem& group = overrideOrderDic.TryAdd(Engine::Ref<Engine::Canvas>(canvas), *canvas).first;
    group.orderSet.TryAdd(Engine::Ref<Engine::Component>(item), order);
    group.isDirtry = true;
    return canvas;
}

void OverrideOrderGroupMgr::RemoveFromGroup(Engine::Canvas* groupCanvas, Engine::Component* item) {
    OverrideOrderGroupItem* group = item ? Find(groupCanvas) : nullptr;
    if (!group) {
        return;
    }
    group->orderSet.Remove(Engine::Ref<Engine::Component>(item));
    group->isDirtry = true;
    // An empty group is dropped at once. `group` points into the map, so it must not be used after
    // this.
    if (group->orderSet.empty()) {
        overrideOrderDic.Remove(Engine::Ref<Engine::Canvas>(groupCanvas));
    }
}

void OverrideOrderGroupMgr::SetGroupCanvasDirty(Engine::Canvas* groupCanvas) {
    if (OverrideOrderGroupItem* group = Find(groupCanvas)) {
        group->isDirtry = true;
    }
}

void OverrideOrderGroupMgr::SetGroupCanvasOrderInterval(int interval) {
    // An interval of 0 would put the top of the band one below the canvas's own order.
    if (interval > 0) {
        groupCanvasOrderInterval = interval;
    }
}

void OverrideOrderGroupMgr::OnGameStartup() {
    // The former listener is removed first, so a repeated startup does not run the pass twice a
    // frame.
    Corvane::Scheduler::RemoveFrameListener(updateHandler);
    updateHandler = Corvane::Scheduler::AddFrameListener([] { Instance().Update(); });
}

void OverrideOrderGroupMgr::OnGameStop() {
    // A pass running at this moment finds none of its remaining canvases and ends.
    overrideOrderDic.clear();
    uiEffectDic.Clear();
}

void OverrideOrderGroupMgr::Update() {
    // Ordering a participant can run scripts that ask for a pass: the running one does that work, with its lists.
    if (updating) {
        return;
    }
    const Engine::ScopedValue running(updating, true);
    for (auto& [canvas, group] : overrideOrderDic) {
        if (canvas) {
            const int order = canvas->SortingOrder();
            // Order changes are found by comparing each frame, so whoever sets a canvas's sorting
            // order need not report it.
            if (order != group.groupOverrideOrder) {
                group.groupOverrideOrder = order;
                group.isDirtry = true;
            }
        }
    }
    // Participants may join or leave groups while they are ordered: the pass keeps to the groups it began with.
    passGroups.clear();
    for (const auto& [canvas, group] : overrideOrderDic) {
        // Groups whose canvas is gone are taken along unmarked, so that they get removed.
        if (group.isDirtry || !canvas) {
            passGroups.push_back(canvas);
        }
    }
    for (const Engine::Ref<Engine::Canvas>& canvas : passGroups) {
        // Looked up anew each time, because ordering an earlier group may have removed this one.
        OverrideOrderGroupItem* group = overrideOrderDic.Find(canvas);
        if (!group) {
            continue;
        }
        // Groups not reached because of the break keep their mark, so no recomputation is lost.
        if (group->IsInvalid()) {
            // The rest wait for the next frame.
            overrideOrderDic.Remove(canvas);
            break;
        }
        if (!group->isDirtry) {
            continue;
        }
        // Cleared before the work: a participant that marks the group again while being ordered
        // gets another pass next frame.
        group->isDirtry = false;
        const std::shared_ptr<std::vector<OverrideOrderParticipant>> list = ListPool<OverrideOrderParticipant>::Get();
        Recompute(*group, *list);
        ListPool<OverrideOrderParticipant>::Release(list);
        // `Prepare` empties the map only when it grows, so the entries of this group must go
        // before the next one is filled in.
        filterDic.Clear();
    }
    passGroups.clear();
}

// With a canvas order of 100 and an interval of 60 the band ends at 159 and the first participant
// gets 101. If it reports 2 further orders, the next gets 104. Once 159 is reached, the remaining
// participants share it.
void OverrideOrderGroupMgr::Recompute(OverrideOrderGroupItem& group, std::vector<OverrideOrderParticipant>& list) {
    uiEffectDic.Clear();
    Engine::Canvas& canvas = *group.groupCanvas;
    canvas.SetOverrideSorting(true);
    const int64_t base = canvas.SortingOrder();
    const int interval = groupCanvasOrderInterval;
    const int maxOrder = ClampToInt(base + interval - 1);

    filterDic.Prepare(group.orderSet.size());
    // The set itself is walked here, so `GetTarget` must not add or remove participants. The
    // ordering below works on the copied list and no longer touches the group, which
    // `SetOverrideOrder` may therefore change or remove.
    for (const auto& [component, order] : group.orderSet) {
        if (!component) {
            continue;
        }
        if (Engine::GameObject* target = order->GetTarget()) {
            filterDic.TryAdd(&target->GetTransform(), {component, order});
        }
    }
    CollectInHierarchyOrder(canvas.GetTransform(), list);
    if (list.empty()) {
        return;
    }

    // With an interval of 1 the band has no room above the canvas, and the participants get the
    // canvas's own order.
    int running = std::min(maxOrder, ClampToInt(base + 1));
    int canvasId = 0;
    for (const OverrideOrderParticipant& participant : list) {
        if (!participant) {
            continue;  // Gone while an earlier one was ordered.
        }
        const bool keyed = participant.order->GetSharedOrderKey(keyName, canvasId);
        // If the first effect of a name and canvas id got 105, a later one with the same answer
        // gets 105 too, and `running` stays as it is.
        const int* sharedOrder = keyed ? uiEffectDic.Find(keyName, canvasId) : nullptr;
        int increment = 0;
        participant.order->SetOverrideOrder(sharedOrder ? *sharedOrder : running, interval, maxOrder, increment);
        if (sharedOrder) {
            continue;  // Draws with the first of its name and uses up nothing.
        }
        if (keyed) {
            uiEffectDic.Add(keyName, canvasId, running);
        }
        // A negative increment counts as 0, so orders never fall along the hierarchy.
        running = std::min(maxOrder, ClampToInt(int64_t{running} + std::max(increment, 0) + 1));
    }
}

void OverrideOrderGroupMgr::CollectInHierarchyOrder(const Engine::Transform& root,
                                                    std::vector<OverrideOrderParticipant>& list) {
    // An explicit stack replaces recursion. Children are pushed last to first so that the first is
    // popped first: for A with child A1, followed by sibling B, the result is A, A1, B. The root
    // is not visited, so a participant whose target is the canvas object itself gets no order.
    walk.clear();
    for (auto child = root.Children().rbegin(); child != root.Children().rend(); ++child) {
        walk.push_back(*child);
    }
    while (!walk.empty()) {
        const Engine::Transform* at = walk.back();
        walk.pop_back();
        if (const OverrideOrderParticipant* found = filterDic.Find(at)) {
            list.push_back(*found);
        }
        const auto& children = at->Children();
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            walk.push_back(*child);
        }
    }
}

void OverrideOrderGroupMgr::TargetMap::Prepare(size_t count) {
    // A power of two lets a mask replace the modulo, and twice the count keeps half the slots
    // free: 5 participants get 16 slots, 20 get 64.
    const size_t wanted = std::bit_ceil(std::max<size_t>(16, count * 2));
    if (slots.size() < wanted) {
        slots.assign(wanted, Slot{});
        used.clear();
        used.reserve(wanted);
    }
}

size_t OverrideOrderGroupMgr::TargetMap::SlotOf(const Engine::Transform* key) const {
    const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key));
    // Aligned addresses hardly differ in their lowest bits, so the slot is taken from higher bits
    // of a product, then masked to the table's size.
    return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 20) & (slots.size() - 1);
}

bool OverrideOrderGroupMgr::TargetMap::TryAdd(const Engine::Transform* key, const OverrideOrderParticipant& value) {
    // The free half is also what ends the searches, which stop only at the key or at an empty
    // slot.
    if (used.size() * 2 >= slots.size()) {
        return false;  // Prepare sized it for every participant; more than that is never asked.
    }
    // A taken slot sends the search to the next one, wrapping from the last to 0. The key must not
    // be null, as null marks an empty slot.
    for (size_t at = SlotOf(key);; at = (at + 1) & (slots.size() - 1)) {
        Slot& slot = slots[at];
        if (slot.key == key) {
            return false;
        }
        if (!slot.key) {
            slot.key = key;
            slot.value = value;
            used.push_back(at);
            return true;
        }
    }
}

const OverrideOrderParticipant* OverrideOrderGroupMgr::TargetMap::Find(const Engine::Transform* key) const {
    // Also covers a table that was never prepared, where there is no slot to look at.
    if (used.empty()) {
        return nullptr;
    }
    for (size_t at = SlotOf(key);; at = (at + 1) & (slots.size() - 1)) {
        const Slot& slot = slots[at];
        if (slot.key == key) {
            return &slot.value;
        }
        if (!slot.key) {
            return nullptr;
        }
    }
}

// Visits only the filled slots, so the cost follows the participants and not the table size.
// Entries are emptied all together; clearing a single one could cut off a key stored further along
// its search path.
void OverrideOrderGroupMgr::TargetMap::Clear() {
    for (const size_t at : used) {
        slots[at] = Slot{};
    }
    used.clear();
}

// The pointer holds until the next `Add`, which may move the entries.
const int* OverrideOrderGroupMgr::SharedOrders::Find(const std::string& name, int canvasId) const {
    for (size_t i = 0; i < count; ++i) {
        if (entries[i].canvasId == canvasId && entries[i].name == name) {
            return &entries[i].order;
        }
    }
    return nullptr;
}

void OverrideOrderGroupMgr::SharedOrders::Add(const std::string& name, int canvasId, int order) {
    // Entries left from earlier groups are overwritten before the vector grows. Duplicates are not
    // checked here; `Recompute` calls `Find` first.
    if (count == entries.size()) {
        entries.emplace_back();
    }
    Entry& entry = entries[count++];
    entry.name.assign(name);
    entry.canvasId = canvasId;
    entry.order = order;
}

}  // namespace Game
