/*
 * Checks the buffers beneath the network client: framed outgoing messages with their pools and
 * groups, the window that incoming bytes are written to, and the store of received bodies. The
 * window is used in the order Prepare, write, Submit, Consume, and the tests follow how its data
 * moves. The store keeps lengths beside the bytes, so bodies must come out whole and in order.
 */
#include "net/MessageBuffers.h"
#include "support/EngineTest.h"

namespace SrpEngine::Modules {
namespace {

using testing::ElementsAre;

class MessageBuffersTest : public Testing::EngineTest {};

// Takes only the bytes in use, length field included, and not the whole capacity.
std::vector<uint8_t> FrameOf(const WriteMessage& message) {
    return {message.Buffer(), message.Buffer() + message.BufferLength()};
}

TEST_F(MessageBuffersTest, AMessageIsItsLittleEndianLengthAndACopyOfItsBody) {
    const auto message = WriteMessage::Alloc();
    message->SetData({});
    EXPECT_THAT(FrameOf(*message), ElementsAre(0, 0, 0, 0));

    Engine::Bytes body(260, 7);
    message->SetData(body);
    // Changed after SetData: the frame's fifth byte must still be 7, which shows that the body was
    // copied. Its length of 260 is 0x0104, hence 0x04, 0x01 in front.
    body[0] = 9;
    const auto frame = FrameOf(*message);
    ASSERT_EQ(frame.size(), 264u);
    EXPECT_THAT(std::vector(frame.begin(), frame.begin() + 5), ElementsAre(0x04, 0x01, 0, 0, 7));
    EXPECT_EQ(message->Length(), 260u);

    // Reused for a shorter body, the storage keeps its size but the frame is the new one.
    message->SetData(Engine::ToBytes("ab"));
    EXPECT_THAT(FrameOf(*message), ElementsAre(2, 0, 0, 0, 'a', 'b'));
    EXPECT_GE(message->Capacity(), 264u);
}

TEST_F(MessageBuffersTest, ThePoolsKeepAtMostTheirCountAndGroupsAlwaysReturnTheirMessages) {
    std::vector<std::unique_ptr<WriteMessage>> messages;
    for (int i = 0; i < WriteMessage::PoolCount + 1; ++i) {
        messages.push_back(WriteMessage::Alloc());
        messages.back()->SetData(Engine::ToBytes("x"));
    }
    for (auto& message : messages) {
        WriteMessage::Free(std::move(message));
    }
    int withStorage = 0;
    for (auto& message : messages) {
        message = WriteMessage::Alloc();
        withStorage += message->HasStorage() ? 1 : 0;
    }
    EXPECT_EQ(withStorage, WriteMessage::PoolCount);
    // These messages are destroyed, not freed to the pool. The pool is now empty, so storage seen
    // at the end can only come from the group's messages.
    messages.clear();

    // Two groups fill the group pool; the third is dropped, but its messages still go back.
    WriteMessageGroup::Free(WriteMessageGroup::Alloc());
    WriteMessageGroup::Free(WriteMessageGroup::Alloc());
    auto group = WriteMessageGroup::Alloc();
    auto spare = WriteMessageGroup::Alloc();
    for (int i = 0; i < 3; ++i) {
        group->SetData(Engine::ToBytes("abc"));
    }
    // The payload counts messages, not bytes.
    EXPECT_EQ(group->Payload(), 3);
    group->Pop();
    EXPECT_EQ(group->Payload(), 2);
    WriteMessageGroup::Free(std::move(spare));
    WriteMessageGroup::Free(std::move(group));
    for (int i = 0; i < 3; ++i) {
        // Each message is destroyed at the end of its statement and does not return to the pool,
        // so three different ones must be there: the popped one and the two the group still held.
        EXPECT_TRUE(WriteMessage::Alloc()->HasStorage());
    }
}

TEST_F(MessageBuffersTest, AWindowCompactsBeforeItGrowsAndDoublesWhenItMust) {
    NetBuffer window(1000);
    window.Prepare(150);
    window.Submit(150);
    window.Consume(100);

    // Bytes 100 to 149 are unread and 850 are free behind them. The request just fits, so nothing
    // moves and writing goes on at 150.
    EXPECT_EQ(window.Prepare(850), 150);
    EXPECT_EQ(window.Capacity(), 1000);
    window.Buffer()[100] = 42;
    // 900 do not fit behind the data, but 50 + 900 fit in 1000. The unread bytes move to the
    // front, the marker with them.
    EXPECT_EQ(window.Prepare(900), 50);
    EXPECT_EQ(window.Buffer()[0], 42);
    EXPECT_EQ(window.Capacity(), 1000);
    // 50 + 980 = 1030 is more than the capacity even after compacting, so it doubles.
    EXPECT_EQ(window.Prepare(980), 50);
    EXPECT_EQ(window.Capacity(), 2000);
    EXPECT_EQ(window.Buffer()[0], 42);

    // Submitting more than there is room for returns false and leaves the window full.
    EXPECT_FALSE(window.Submit(2001));
    EXPECT_EQ(window.Payload(), 2000);
    // Consuming more than is held empties the window and puts its start back to 0.
    window.Consume(5000);
    EXPECT_EQ(window.DataStart(), 0);
    EXPECT_EQ(window.Payload(), 0);
}

TEST_F(MessageBuffersTest, BodiesComeOutInTheOrderTheyWentInEmptyOnesToo) {
    ReadMessage store;
    const uint8_t source[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    store.PushBuffer(source, 1, 3);
    store.PushBuffer(source, 0, 0);
    store.PushBuffer(source, 4, 5);

    std::vector<std::vector<uint8_t>> popped;
    // The loop goes by the message count because a length of 0 is a valid body and cannot mean the
    // end.
    while (store.MessageCount() > 0) {
        std::vector<uint8_t> body(static_cast<size_t>(store.PeekBufferLength()));
        store.PopBuffer(body.data());
        popped.push_back(body);
    }
    EXPECT_THAT(popped, ElementsAre(ElementsAre(1, 2, 3), ElementsAre(), ElementsAre(4, 5, 6, 7, 8)));
    EXPECT_THROW(store.PeekBufferLength(), Engine::Error);
}

TEST_F(MessageBuffersTest, ThousandsOfBodiesPassTheRingOfLengthsInOrder) {
    ReadMessage store;
    uint8_t body[300] = {};
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 1000; ++i) {
            body[0] = static_cast<uint8_t>(i);
            // Lengths run from 1 to 300 and start again, while the first byte marks the body by
            // its number modulo 256.
            store.PushBuffer(body, 0, 1 + i % 300);
        }
        // A thousand lengths wait at once before the first is taken, and later rounds use the same
        // store again, so both growth and reuse must keep the order.
        for (int i = 0; i < 1000; ++i) {
            ASSERT_EQ(store.PeekBufferLength(), 1 + i % 300);
            store.PopBuffer(body);
            ASSERT_EQ(body[0], static_cast<uint8_t>(i));
        }
    }
}

}  // namespace
}  // namespace SrpEngine::Modules
