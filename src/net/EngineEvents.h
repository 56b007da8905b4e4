#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/engine/SRPScheduler.h"
#include "engine/base/OrderedMap.h"

namespace SrpEngine::Modules {

enum class EngineEventID : int32_t {
    SOCKET_CONNECT_BEGIN = 0,
    SOCKET_CONNECT_SUCC = 1,
    SOCKET_CONNECT_CLOSE = 2,
    SOCKET_CONNECT_ERROR = 3,
    SOCKET_SEND_MESSAGE = 4,
    SOCKET_RECV_MESSAGE = 5,
};

/// One engine event, copied whenever it is queued or passed on.
struct EngineEventData {
    EngineEventData(EngineEventID id, std::string sp1, int32_t ip1, std::string sp2)
        : eventID(id), sParam1(std::move(sp1)), sParam2(std::move(sp2)), iParam1(ip1) {}
    EngineEventData(EngineEventID id, int32_t ip1, int32_t ip2) : eventID(id), iParam1(ip1), iParam2(ip2) {}

    EngineEventID eventID;
    std::string sParam1;
    std::string sParam2;
    int32_t iParam1 = 0;
    int32_t iParam2 = 0;
};

/// The process-wide bus of engine events for diagnostic listeners, a service. Any thread broadcasts; the events of
/// ids that have a listener entry are delivered on the main thread, one a frame, from a frame listener of the engine
/// scheduler.
class EngineEvents {
public:
    using EngineEventCallback = std::function<void(const EngineEventData& data)>;

    /// Names one added callback.
    using ListenerKey = uint64_t;

    EngineEvents();
    ~EngineEvents();

    /// Main thread. A callback is held once: adding it again with the same key moves it to the end.
    static ListenerKey AddListener(EngineEventID eventID, EngineEventCallback listener, ListenerKey key = 0);
    static void RemoveListener(EngineEventID eventID, ListenerKey key);

    /// Any thread. Dropped unless its id has an entry.
    static void Broadcast(EngineEventData data);

    /// Producers ask before they build an event, so the bus costs nothing while nobody listens.
    static bool BroadcastSocketEvent();
    static void SetBroadcastSocketEvent(bool on);

    /// The per-frame step: delivers the oldest queued event.
    void Deliver();

private:
    struct Entry {
        std::vector<std::pair<ListenerKey, EngineEventCallback>> handler;
    };

    void Register();

    std::atomic<bool> broadcastSocketEvent = false;
    std::mutex lock;
    std::vector<std::pair<EngineEventID, std::shared_ptr<Entry>>> listenerDict;
    std::deque<EngineEventData> eventQueue;
    SRPScheduler::ListenerHandle handle;
    ListenerKey nextKey = 1;
};

}  // namespace SrpEngine::Modules
