#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>

#include "engine/object/Object.h"

namespace SrpEngine {

class QualityBudget;

/// What AddPayload gives back: names one payload of one budget, and follows it between the enabled and the
/// disabled table.
class PayloadHandle {
public:
    static void Describe(Engine::TypeBuilder<PayloadHandle>& type);

    int32_t Priority() const { return priority; }
    /// Whether the payload is switched on now.
    bool EnableTable() const { return enableTable; }

private:
    friend class QualityBudget;
    struct Item;

    int32_t priority = 0;
    bool enableTable = false;
    const QualityBudget* owner = nullptr;  ///< Null once removed.
    std::list<Item>::iterator node;
};

/// Shares a fixed integer budget among payloads, each with a priority, a cost and callbacks that switch it on and
/// off. Whatever overflows the budget is switched off from the lowest priority up, oldest first within one
/// priority; when the budget grows, payloads come back on from the highest priority down. Equal priorities never
/// displace each other. The callbacks may add, remove and re-budget: the tables are settled before each call.
class QualityBudget {
public:
    using Callback = std::function<void()>;

    static void Describe(Engine::TypeBuilder<QualityBudget>& type);

    explicit QualityBudget(int32_t budget) : budget(budget) {}
    QualityBudget(const QualityBudget&) = delete;
    QualityBudget& operator=(const QualityBudget&) = delete;

    int32_t Budget() const { return budget; }
    /// The sum of the costs of the enabled payloads.
    int32_t Payload() const;

    /// Calls exactly one of the new payload's callbacks, and may switch others off.
    std::shared_ptr<PayloadHandle> AddPayload(int32_t priority, int32_t cost, Callback enable, Callback disable);
    /// Forgets the payload without calling anything; freed budget is handed out by the next SetBudget. A handle
    /// that was removed already, or belongs to another budget, is ignored.
    void RemovePayload(const std::shared_ptr<PayloadHandle>& handle);
    void SetBudget(int32_t newBudget);

private:
    struct PayloadList {
        std::list<PayloadHandle::Item> items;
        int64_t payload = 0;
    };

    std::shared_ptr<PayloadHandle> AddAsEnabled(int32_t priority, int32_t cost, Callback enable, Callback disable);
    std::shared_ptr<PayloadHandle> AddAsDisabled(int32_t priority, int32_t cost, Callback enable, Callback disable);
    void DowngradeTo(int64_t target);
    void UpgradeTo(int64_t target);
    void Invoke(const Callback& callback) const;

    int32_t budget;
    int64_t payload = 0;
    int depth = 0;  ///< Callbacks that re-enter, to refuse endless recursion.
    std::map<int32_t, PayloadList> enableTable;
    std::map<int32_t, PayloadList, std::greater<>> disableTable;
};

struct PayloadHandle::Item {
    int32_t payload;
    QualityBudget::Callback enable;
    QualityBudget::Callback disable;
    std::shared_ptr<PayloadHandle> handle;
};

}  // namespace SrpEngine
