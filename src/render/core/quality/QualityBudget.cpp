/*
 * Shares a budget among payloads that each have a priority, a cost and a pair of callbacks. A
 * payload sits in the enabled or the disabled table, in a list for its priority, and only enabled
 * costs count toward the running total. Adding may push lower priorities out, and a new budget
 * moves items either way. Items move by list splicing, which keeps the iterator in their handle
 * valid. Callbacks run after the tables are updated, since they may call back into the budget.
 */
#include "render/core/quality/QualityBudget.h"

#include <algorithm>
#include <stdexcept>

#include "core/logging/LogSystem.h"
#include "engine/object/TypeBuilder.h"

namespace SrpEngine {
namespace {

constexpr int kMaxDepth = 32;

const Corvane::Logger& Log() {
    return Corvane::LogSystem::GetLogger("QualityBudget");
}

/// Counts one level of re-entry from a callback for as long as it lives.
struct DepthGuard {
    explicit DepthGuard(int& depth) : depth(depth) {
        // Thrown before the count goes up: a constructor that throws gets no destructor call, so
        // the count would stay too high. Levels 1 to 32 pass and the 33rd throws.
        if (depth >= kMaxDepth) {
            throw std::runtime_error("[QualityBudget] callbacks re-enter too deeply");
        }
        ++depth;
    }
    ~DepthGuard() { --depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

    int& depth;
};

}  // namespace

void PayloadHandle::Describe(Engine::TypeBuilder<PayloadHandle>& type) {
    type.Named("PayloadHandle");
    type.Property<&PayloadHandle::Priority>("Priority");
    type.Property<&PayloadHandle::EnableTable>("EnableTable");
}

void QualityBudget::Describe(Engine::TypeBuilder<QualityBudget>& type) {
    type.Named("QualityBudget");
    type.Constructor<int32_t>();
    type.Property<&QualityBudget::Budget>("Budget");
    type.Property<&QualityBudget::Payload>("Payload");
    type.Method<&QualityBudget::AddPayload>("AddPayload");
    type.Method<&QualityBudget::RemovePayload>("RemovePayload");
    type.Method<&QualityBudget::SetBudget>("SetBudget");
}

int32_t QualityBudget::Payload() const {
    return static_cast<int32_t>(std::clamp<int64_t>(payload, INT32_MIN, INT32_MAX));
}

std::shared_ptr<PayloadHandle> QualityBudget::AddPayload(int32_t priority, int32_t cost, Callback enable,
                                                         Callback disable) {
    DepthGuard guard(depth);
    if (payload + cost <= budget) {
        return AddAsEnabled(priority, cost, std::move(enable), std::move(disable));
    }
    // Only strictly lower priorities can give way.
    int64_t room = int64_t{budget} - payload;
    // With budget 100 and total 90, of which one item of 30 is at priority 1, a cost of 35 at
    // priority 5 does not fit at first, but the room is 10 + 30 = 40. DowngradeTo(65) then
    // disables the 30, leaving 60, and the new payload makes it 95.
    for (const auto& [listPriority, list] : enableTable) {
        if (listPriority >= priority) {
            break;
        }
        room += list.payload;
    }
    if (cost >= room) {
        return AddAsDisabled(priority, cost, std::move(enable), std::move(disable));
    }
    DowngradeTo(int64_t{budget} - cost);
    return AddAsEnabled(priority, cost, std::move(enable), std::move(disable));
}

std::shared_ptr<PayloadHandle> QualityBudget::AddAsEnabled(int32_t priority, int32_t cost, Callback enable,
                                                           Callback disable) {
    PayloadList& list = enableTable[priority];
    auto handle = std::make_shared<PayloadHandle>();
    list.items.push_back({cost, std::move(enable), std::move(disable), handle});
    list.payload += cost;
    payload += cost;
    handle->priority = priority;
    handle->enableTable = true;
    handle->owner = this;
    handle->node = std::prev(list.items.end());
    const Callback callback = handle->node->enable;
    Invoke(callback);
    return handle;
}

std::shared_ptr<PayloadHandle> QualityBudget::AddAsDisabled(int32_t priority, int32_t cost, Callback enable,
                                                            Callback disable) {
    // A disabled cost counts in its list but not in the running total. The disable callback runs
    // at once, so the refusal is reported before the handle is returned.
    PayloadList& list = disableTable[priority];
    auto handle = std::make_shared<PayloadHandle>();
    list.items.push_back({cost, std::move(enable), std::move(disable), handle});
    list.payload += cost;
    handle->priority = priority;
    handle->enableTable = false;
    handle->owner = this;
    handle->node = std::prev(list.items.end());
    const Callback callback = handle->node->disable;
    Invoke(callback);
    return handle;
}

// The owner is cleared at the end, so a handle removed twice, or one from another budget, changes
// nothing. No callback runs, and the freed room is not offered to disabled items until SetBudget.
void QualityBudget::RemovePayload(const std::shared_ptr<PayloadHandle>& handle) {
    if (!handle || handle->owner != this) {
        return;
    }
    const int64_t cost = handle->node->payload;
    const auto forget = [&](auto& table) {
        const auto found = table.find(handle->priority);
        if (found == table.end()) {
            return;
        }
        found->second.payload -= cost;
        found->second.items.erase(handle->node);
        if (found->second.items.empty()) {
            table.erase(found);
        }
    };
    if (handle->enableTable) {
        payload -= cost;
        forget(enableTable);
    } else {
        forget(disableTable);
    }
    handle->owner = nullptr;
}

void QualityBudget::SetBudget(int32_t newBudget) {
    DepthGuard guard(depth);
    budget = newBudget;
    if (payload < budget) {
        UpgradeTo(budget);
    } else if (payload > budget) {
        DowngradeTo(budget);
    }
}

void QualityBudget::DowngradeTo(int64_t target) {
    while (payload > target && !enableTable.empty()) {
        const auto first = enableTable.begin();
        PayloadList& from = first->second;
        if (from.items.empty()) {
            enableTable.erase(first);
            continue;
        }
        // The front entry goes first, and whole: from 100 toward 90, an item of 30 leaves 70. The
        // front is looked up anew in each pass because a callback may have changed the tables.
        const auto node = from.items.begin();
        const std::shared_ptr<PayloadHandle> handle = node->handle;
        PayloadList& to = disableTable[first->first];
        to.items.splice(to.items.end(), from.items, node);
        from.payload -= node->payload;
        to.payload += node->payload;
        payload -= node->payload;
        handle->enableTable = false;
        if (from.items.empty()) {
            enableTable.erase(first);
        }
        // The tables are settled: the callback may add, remove or re-budget.
        const Callback disable = node->disable;
        Invoke(disable);
    }
}

void QualityBudget::UpgradeTo(int64_t target) {
    while (!disableTable.empty()) {
        const auto first = disableTable.begin();
        PayloadList& from = first->second;
        if (from.items.empty()) {
            disableTable.erase(first);
            continue;
        }
        const auto node = from.items.begin();
        // The first item that does not fit ends the upgrade, and smaller ones behind it are not
        // tried. With target 100, total 70 and waiting costs 20, 15 and 5, the 20 is enabled, 15
        // would make 105, and the 5 stays disabled.
        if (payload + node->payload > target) {
            return;
        }
        const std::shared_ptr<PayloadHandle> handle = node->handle;
        PayloadList& to = enableTable[first->first];
        to.items.splice(to.items.end(), from.items, node);
        from.payload -= node->payload;
        to.payload += node->payload;
        payload += node->payload;
        handle->enableTable = true;
        if (from.items.empty()) {
            disableTable.erase(first);
        }
        // A copy, because the callback may remove this very payload and so destroy the stored
        // function while it runs.
        const Callback enable = node->enable;
        Invoke(enable);
    }
}

void QualityBudget::Invoke(const Callback& callback) const {
    if (!callback) {
        return;
    }
    // The move is already booked, so an exception logged here leaves the item in its new table and
    // lets the calling loop go on to the next one.
    try {
        callback();
    } catch (const std::exception& exception) {
        Log().LogError(exception);
    }
}

}  // namespace SrpEngine
