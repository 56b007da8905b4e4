/*
 * Checks the queue that carries engine events from the thread that broadcasts them to listeners
 * called as frames are stepped. The fixture starts the engine and its runtime instance, which the
 * tests need before they step frames. Note makes a listener that records the first parameter of an
 * event, and Send broadcasts numbered events, so the recorded numbers show both order and loss.
 */
#include <thread>

#include "core/engine/SRPEngine.h"
#include "net/EngineEvents.h"
#include "support/EngineTest.h"

namespace SrpEngine::Modules {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class EngineEventsTest : public Testing::EngineTest {
protected:
    EngineEventsTest() {
        SRPEngine::StartUpEngine();
        SRPEngine::CheckRuntimeInstance();
    }

    EngineEvents::EngineEventCallback Note() {
        return [this](const EngineEventData& data) { heard.push_back(data.iParam1); };
    }

    static void Send(int32_t number) { EngineEvents::Broadcast({EngineEventID::SOCKET_SEND_MESSAGE, number, 0}); }

    std::vector<int32_t> heard;
};

TEST_F(EngineEventsTest, QueuedEventsReachTheListenerOneAFrameOldestFirst) {
    EngineEvents::AddListener(EngineEventID::SOCKET_SEND_MESSAGE, Note());
    std::thread producer([] {
        for (int32_t i = 1; i <= 5; ++i) {
            Send(i);
        }
    });
    // Joining first puts all five events in the queue before a frame runs, which makes the count
    // after each frame exact.
    producer.join();

    for (size_t frame = 1; frame <= 5; ++frame) {
        runtime.StepFrame();
        EXPECT_EQ(heard.size(), frame);
    }
    EXPECT_THAT(heard, ElementsAre(1, 2, 3, 4, 5));
}

TEST_F(EngineEventsTest, EventsWithoutAnEntryAreDroppedAndNeverReachALaterListener) {
    EngineEvents::AddListener(EngineEventID::SOCKET_RECV_MESSAGE, Note());
    // Another event has a listener, but this one has none yet, so it is dropped when sent and is
    // not kept for the listener added next.
    Send(1);
    EngineEvents::AddListener(EngineEventID::SOCKET_SEND_MESSAGE, Note());
    runtime.StepFrames(3);
    EXPECT_THAT(heard, IsEmpty());
}

TEST_F(EngineEventsTest, ACallbackIsHeldOnceAndARemovedOneStillQueuesItsEvents) {
    const auto key = EngineEvents::AddListener(EngineEventID::SOCKET_SEND_MESSAGE, Note());
    // Note returns a new function object each time, so it is the key that marks this as the
    // callback already held. Event 1 is heard once, not twice.
    EngineEvents::AddListener(EngineEventID::SOCKET_SEND_MESSAGE, Note(), key);
    Send(1);
    runtime.StepFrame();
    EXPECT_THAT(heard, ElementsAre(1));

    EngineEvents::RemoveListener(EngineEventID::SOCKET_SEND_MESSAGE, key);
    // Removing the callback leaves the event's entry, so 2 and 3 are still queued and reach the
    // callback added after them.
    Send(2);
    Send(3);
    EngineEvents::AddListener(EngineEventID::SOCKET_SEND_MESSAGE, Note());
    Send(4);
    // Events 2 and 3 are dropped in their frames; 4 comes third.
    runtime.StepFrames(2);
    EXPECT_THAT(heard, ElementsAre(1, 2, 3));
    runtime.StepFrame();
    EXPECT_THAT(heard, ElementsAre(1, 2, 3, 4));
}

TEST_F(EngineEventsTest, DeliveryComesBackAfterARestart) {
    EngineEvents::AddListener(EngineEventID::SOCKET_SEND_MESSAGE, Note());
    SRPEngine::DisposeEngine();
    SRPEngine::StartUpEngine();
    EngineEvents::AddListener(EngineEventID::SOCKET_CONNECT_BEGIN, Note());
    // The listener added after the restart is for a different event, so 7 can only arrive through
    // the one added before it.
    Send(7);
    runtime.StepFrame();
    EXPECT_THAT(heard, ElementsAre(7));
}

}  // namespace
}  // namespace SrpEngine::Modules
