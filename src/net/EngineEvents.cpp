#include "net/EngineEvents.h"

#include <algorithm>
#include <optional>

#include "engine/base/Service.h"

namespace SrpEngine::Modules {

namespace {

template <class Dict>
auto FindEntry(Dict& dict, EngineEventID id) {
    return std::find_if(dict.begin(), dict.end(), [id](const auto& pair) { return pair.first == id; });
}

}  // namespace

EngineEvents::EngineEvents() {
    // Delivery runs on the scheduler, which must outlive the bus.
    SRPScheduler::Instance();
}

EngineEvents::~EngineEvents() {
    SRPScheduler::Instance().RemoveFrameListener(handle);
}

EngineEvents::ListenerKey EngineEvents::AddListener(EngineEventID eventID, EngineEventCallback listener,
                                                    ListenerKey key) {
    EngineEvents& self = Engine::Service<EngineEvents>();
    {
        const std::lock_guard guard(self.lock);
        if (key == 0) {
            key = self.nextKey++;
        }
        auto found = FindEntry(self.listenerDict, eventID);
        if (found == self.listenerDict.end()) {
            self.listenerDict.emplace_back(eventID, std::make_shared<Entry>());
            found = std::prev(self.listenerDict.end());
        }
        // Copied on change: a delivery in progress keeps the list it took.
        auto entry = std::make_shared<Entry>(*found->second);
        std::erase_if(entry->handler, [key](const auto& held) { return held.first == key; });
        entry->handler.emplace_back(key, std::move(listener));
        found->second = std::move(entry);
    }
    self.Register();
    return key;
}

void EngineEvents::RemoveListener(EngineEventID eventID, ListenerKey key) {
    EngineEvents& self = Engine::Service<EngineEvents>();
    const std::lock_guard guard(self.lock);
    const auto found = FindEntry(self.listenerDict, eventID);
    if (found == self.listenerDict.end()) {
        return;
    }
    auto entry = std::make_shared<Entry>(*found->second);
    std::erase_if(entry->handler, [key](const auto& held) { return held.first == key; });
    found->second = std::move(entry);
}

void EngineEvents::Broadcast(EngineEventData data) {
    EngineEvents* self = Engine::ExistingService<EngineEvents>();
    if (!self) {
        return;
    }
    const std::lock_guard guard(self->lock);
    if (FindEntry(self->listenerDict, data.eventID) == self->listenerDict.end()) {
        return;
    }
    self->eventQueue.push_back(std::move(data));
}

bool EngineEvents::BroadcastSocketEvent() {
    const EngineEvents* self = Engine::ExistingService<EngineEvents>();
    return self && self->broadcastSocketEvent.load(std::memory_order_relaxed);
}

void EngineEvents::SetBroadcastSocketEvent(bool on) {
    Engine::Service<EngineEvents>().broadcastSocketEvent = on;
}

void EngineEvents::Register() {
    // The scheduler drops every listener when the engine is disposed at a restart; the next listener brings the
    // delivery back.
    if (!handle) {
        handle = SRPScheduler::Instance().AddFrameListener([this] { Deliver(); });
    }
}

void EngineEvents::Deliver() {
    std::shared_ptr<Entry> entry;
    std::optional<EngineEventData> data;
    {
        const std::lock_guard guard(lock);
        if (eventQueue.empty()) {
            return;
        }
        data.emplace(std::move(eventQueue.front()));
        eventQueue.pop_front();
        const auto found = FindEntry(listenerDict, data->eventID);
        if (found != listenerDict.end()) {
            entry = found->second;
        }
    }
    if (!entry) {
        return;
    }
    for (const auto& [key, callback] : entry->handler) {
        callback(*data);
    }
}

}  // namespace SrpEngine::Modules
