/*
 * Runs the client against a loopback peer over a real socket, covering connecting, framing, the
 * send queue and the ways a connection closes. The fixture's handlers collect received bodies and
 * count disconnects, while the test steps frames until the expected callback has come. Further
 * tests need no connection and cover the message pool, byte reversal and the choice of a hardware
 * address.
 */
#include "core/scheduling/Scheduler.h"
#include "net/FrameworkNetClient.h"
#include "net/LoopbackPeer.h"
#include "net/Transport.h"
#include "support/EngineTest.h"

namespace Corvane {
namespace {

using Testing::BytesOf;
using testing::ElementsAre;
using Testing::Frame;

class FrameworkNetClientTest : public Testing::EngineTest {
protected:
    FrameworkNetClientTest() {
        Scheduler::CheckInstance();
        client->ReceiveEvent.Add([this](Engine::ByteView body, uint32_t length) {
            // The body is a view, so its first `length` bytes are copied for checks made after the
            // handler has returned.
            received.emplace_back(body.begin(), body.begin() + length);
            ++receivedThisFrame;
        });
        client->DisconnectEvent.Add([this] { ++disconnects; });
    }

    // The optional keeps "no answer yet" apart from "failed". Receiving starts only after the
    // connection is reported. A failed assertion in here ends this helper but not the test that
    // called it.
    void Connect() {
        std::optional<bool> outcome;
        client->Connect(peer.Host(), peer.port, [&](bool connected) { outcome = connected; });
        ASSERT_TRUE(peer.Accept());
        ASSERT_TRUE(StepUntil([&] { return outcome.has_value(); }));
        ASSERT_TRUE(*outcome);
        client->StartReceive();
    }

    // Frames are stepped between reads, so the client can go on sending meanwhile. The result is
    // shorter than `count` if the stream ends or the wait runs out, and longer if more had arrived
    // by the last read.
    std::vector<uint8_t> Receive(size_t count) {
        std::vector<uint8_t> bytes;
        StepUntil([&] { return !peer.ReadAvailable(bytes) || bytes.size() >= count; });
        return bytes;
    }

    Testing::LoopbackPeer peer;
    std::shared_ptr<NetClient> client = NetClient::Create();
    std::vector<std::vector<uint8_t>> received;
    int receivedThisFrame = 0;
    int disconnects = 0;
};

TEST_F(FrameworkNetClientTest, EveryFrameOfAChunkIsDeliveredAtOnceInOrder) {
    Connect();
    std::vector<uint8_t> chunk;
    for (const char* body : {"one", "", "three"}) {
        const auto frame = Frame(BytesOf(body));
        chunk.insert(chunk.end(), frame.begin(), frame.end());
    }
    peer.Send(chunk);

    // The wait ends with the first body, so finding all three shows that one step delivered the
    // whole chunk. The empty body, a frame of four zero bytes, is delivered too.
    ASSERT_TRUE(StepUntil([&] { return !received.empty(); }));
    EXPECT_THAT(received, ElementsAre(BytesOf("one"), BytesOf(""), BytesOf("three")));
}

TEST_F(FrameworkNetClientTest, EachMessageIsSentAfterThePreviousOnesDelegateRan) {
    Connect();
    std::vector<std::string> trace;
    client->SendMsg(Engine::ToBytes("a"), [&] { trace.push_back("a sent"); });
    client->SendMsg(Engine::ToBytes("bb"), [&] { trace.push_back("bb sent"); });

    std::vector<uint8_t> expected = Frame(BytesOf("a"));
    const auto second = Frame(BytesOf("bb"));
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(Receive(expected.size()), expected);
    // The peer may hold all 11 bytes before the second delegate has run, hence a wait of its own.
    ASSERT_TRUE(StepUntil([&] { return trace.size() == 2; }));
    EXPECT_THAT(trace, ElementsAre("a sent", "bb sent"));
}

TEST_F(FrameworkNetClientTest, DisconnectSendsTheQueueAndThePeersDeathIsTold) {
    Connect();
    for (const char* body : {"x", "y", "z"}) {
        client->SendMsg(Engine::ToBytes(body));
    }
    client->Disconnect();
    // No frame is stepped after Disconnect, so the event must be raised within the call.
    EXPECT_EQ(disconnects, 1);
    // Three frames of four length bytes and one body byte make 15.
    EXPECT_EQ(peer.Read(15).size(), 15u);
    EXPECT_TRUE(peer.ReadsEnd());
}

TEST_F(FrameworkNetClientTest, ThePeersDeathTellsTheHandlers) {
    Connect();
    peer.Reset();
    ASSERT_TRUE(StepUntil([&] { return disconnects == 1; }));
    TakeLogs("Socket receive");
}

TEST_F(FrameworkNetClientTest, ADisconnectHandlerThatSendsOrReceivesIsToldOncePerClosing) {
    Connect();
    // This handler calls back into the client while it is closing. Neither call may raise the
    // event again, or the count would pass 1 and the handler could call itself without end.
    client->DisconnectEvent.Add([this] {
        client->SendMsg(Engine::ToBytes("still there?"), nullptr);
        client->StartReceive();
    });
    peer.Close();

    ASSERT_TRUE(StepUntil([&] { return disconnects > 0; }));
    runtime.StepFrames(3);
    EXPECT_EQ(disconnects, 1);
    // Outside the handler, sending on the closed client does raise the event once more, and the
    // send nested in the handler still adds nothing.
    client->SendMsg(Engine::ToBytes("anyone?"), nullptr);
    EXPECT_EQ(disconnects, 2);
    TakeLogs("[NetClient]Socket receive");
}

TEST_F(FrameworkNetClientTest, AFailedSendClosesAtOnceAndSendsNoneOfTheQueue) {
    // The connection is made by hand because Connect would also start receiving, and the receive
    // could then notice the reset before a send does.
    std::optional<bool> outcome;
    client->Connect(peer.Host(), peer.port, [&](bool connected) { outcome = connected; });
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(StepUntil([&] { return outcome.has_value(); }));
    peer.Reset();
    for (int i = 0; i < 4; ++i) {
        client->SendMsg(Engine::ToBytes("queued"), nullptr);
    }

    ASSERT_TRUE(StepUntil([&] { return disconnects > 0; }));
    runtime.StepFrames(3);
    EXPECT_EQ(disconnects, 1);
    EXPECT_FALSE(client->IsConnected());
    // Four messages were handed over but a single send error is logged, so the others were not
    // tried after the first failure.
    EXPECT_EQ(TakeLogs("[NetClient]SendCallback, Socket send"), 1);
    EXPECT_EQ(TakeLogs("[NetClient]Socket disconnect"), 0);
}

TEST_F(FrameworkNetClientTest, ThePoolKeepsEightMessages) {
    std::vector<std::unique_ptr<WriteMessage>> messages;
    // One message more than the pool holds, all held at once so that none is a reused one of this
    // loop.
    for (int i = 0; i < 9; ++i) {
        messages.push_back(WriteMessage::Alloc());
        messages.back()->SetData(Engine::ToBytes("m"));
        messages.back()->Context = [] {};
    }
    for (auto& message : messages) {
        WriteMessage::Free(std::move(message));
    }
    int withStorage = 0;
    for (auto& message : messages) {
        message = WriteMessage::Alloc();
        // Storage marks a message that came back from the pool, since a new one has had no data
        // set.
        withStorage += message->HasStorage() ? 1 : 0;
        // A pooled message must not bring its old delegate along, or a later send could run it.
        EXPECT_FALSE(message->Context);
    }
    EXPECT_EQ(withStorage, 8);
}

TEST(EndianTest, ReversesTheBytesOfEachWidth) {
    EXPECT_EQ(Endian::ReverseBytes(uint16_t{0x1234}), 0x3412);
    EXPECT_EQ(Endian::ReverseBytes(uint32_t{0x12345678}), 0x78563412u);
    EXPECT_EQ(Endian::ReverseBytes(uint64_t{0x0102030405060708}), 0x0807060504030201u);
}

TEST(NetworkInfoTest, TheFirstInterfaceWithAnAddressGivesIt) {
    // Interfaces with an empty or all-zero address are passed over, and the first one left wins
    // over later ones. Each byte gives two upper-case digits, so 0x07 becomes "07".
    EXPECT_EQ(
        Game::FirstHardwareAddress({{}, {0, 0, 0, 0, 0, 0}, {0x02, 0xAB, 0, 0x10, 0xFF, 0x07}, {1, 2, 3, 4, 5, 6}}),
        "02AB0010FF07");
    EXPECT_EQ(Game::FirstHardwareAddress({{}, {0, 0, 0, 0, 0, 0}}), "");
    const std::string own = NetworkInfo::GetMacAddress();
    // The address depends on the machine, so only the whole number of digit pairs is checked; an
    // empty string passes as well.
    EXPECT_EQ(own.size() % 2, 0u);
}

}  // namespace
}  // namespace Corvane
