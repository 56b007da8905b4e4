#include <thread>

#include "core/engine/SRPEngine.h"
#include "net/LoopbackPeer.h"
#include "net/NetClient.h"
#include "net/NetModule.h"
#include "support/EngineTest.h"

namespace SrpEngine::Modules {
namespace {

using Testing::BytesOf;
using testing::ElementsAre;
using Testing::Frame;

class NetClientTest : public Testing::EngineTest {
protected:
    NetClientTest() {
        RegisterNetTypes(types);
        SRPEngine::StartUpEngine();
        SRPEngine::CheckRuntimeInstance();
        client->ReceiveEvent.Add([this](Engine::ByteView body, int32_t length) {
            received.emplace_back(body.begin(), body.begin() + length);
        });
        client->DisconnectEvent.Add([this] { ++disconnects; });
    }

    /// Connects the client to the peer and starts receiving.
    void Connect(Testing::LoopbackPeer& to) {
        std::optional<bool> outcome;
        client->Connect(to.Host(), to.port, [&](bool connected) { outcome = connected; });
        ASSERT_TRUE(to.Accept());
        ASSERT_TRUE(StepUntil([&] { return outcome.has_value(); }));
        ASSERT_TRUE(*outcome);
        client->StartReceive();
    }

    /// What the peer receives while frames are stepped, until it holds `count` bytes.
    std::vector<uint8_t> Receive(Testing::LoopbackPeer& peer, size_t count) {
        std::vector<uint8_t> bytes;
        StepUntil([&] { return !peer.ReadAvailable(bytes) || bytes.size() >= count; });
        return bytes;
    }

    /// Holds the bodies back from delivery until `count` have been cut.
    void Backlog(Testing::LoopbackPeer& from, int count) {
        client->minReadMsgCountPerFrame = 0;
        client->maxReadMsgCountPerFrame = 0;
        std::vector<uint8_t> burst;
        for (int i = 0; i < count; ++i) {
            const auto frame = Frame({static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8)});
            burst.insert(burst.end(), frame.begin(), frame.end());
        }
        from.Send(burst);
        ASSERT_TRUE(StepUntil([&] { return client->ReadMessageCount() == count; }));
        client->minReadMsgCountPerFrame = 10;
        client->maxReadMsgCountPerFrame = 200;
    }

    std::shared_ptr<NetClient> client = NetClient::Create();
    std::vector<std::vector<uint8_t>> received;
    int disconnects = 0;
};

TEST_F(NetClientTest, MessagesGoOutFramedInTheOrderSent) {
    Testing::LoopbackPeer peer;
    Connect(peer);

    client->SendMsg(Engine::ToBytes(""));
    client->SendMsg(Engine::ToBytes("hello"));
    for (int i = 0; i < 45; ++i) {
        client->SendMsg(Engine::ToBytes(std::string(1, static_cast<char>('a' + i % 26))));
    }

    std::vector<uint8_t> expected{0, 0, 0, 0, 5, 0, 0, 0, 'h', 'e', 'l', 'l', 'o'};
    for (int i = 0; i < 45; ++i) {
        const auto frame = Frame({static_cast<uint8_t>('a' + i % 26)});
        expected.insert(expected.end(), frame.begin(), frame.end());
    }
    EXPECT_EQ(Receive(peer, expected.size()), expected);
}

TEST_F(NetClientTest, AGroupTakesAtLeastOneMessageWhateverSizeTheScriptsSet) {
    Testing::LoopbackPeer peer;
    Connect(peer);
    std::vector<uint8_t> expected;
    for (const int perGroup : {0, -3}) {
        client->sendMsgCountPerFrame = perGroup;
        for (int i = 0; i < 4; ++i) {
            const std::vector<uint8_t> body{static_cast<uint8_t>(perGroup), static_cast<uint8_t>(i)};
            client->SendMsg(body);
            const auto frame = Frame(body);
            expected.insert(expected.end(), frame.begin(), frame.end());
        }
        runtime.StepFrames(2);
    }
    EXPECT_EQ(Receive(peer, expected.size()), expected);
}

TEST_F(NetClientTest, FramesSplitAtEveryByteArriveWholeAndInOrder) {
    Testing::LoopbackPeer peer;
    Connect(peer);
    std::vector<uint8_t> stream;
    for (const auto& body : {BytesOf("first"), BytesOf(""), BytesOf(std::string(300, 'z'))}) {
        const auto frame = Frame(body);
        stream.insert(stream.end(), frame.begin(), frame.end());
    }

    // Each receive takes one byte, from the request after the one outstanding, which a first frame completes.
    client->SetReadLength(1);
    peer.Send(Frame(BytesOf("ahead")));
    ASSERT_TRUE(StepUntil([&] { return received.size() == 1; }));
    peer.Send(stream);

    ASSERT_TRUE(StepUntil([&] { return received.size() == 4; }));
    EXPECT_EQ(received[1], BytesOf("first"));
    EXPECT_TRUE(received[2].empty());
    EXPECT_EQ(received[3], BytesOf(std::string(300, 'z')));
    EXPECT_EQ(client->ReadLength(), 1);
}

TEST_F(NetClientTest, EachFrameDeliversABoundedShareOfTheBacklog) {
    Testing::LoopbackPeer peer;
    Connect(peer);
    // Backlog, then the deliveries of one frame.
    const std::pair<int, size_t> cases[] = {{7, 7}, {49, 10}, {50, 10}, {999, 199}, {1000, 200}, {5000, 200}};
    for (const auto& [backlog, delivered] : cases) {
        received.clear();
        Backlog(peer, backlog);
        runtime.StepFrame();
        EXPECT_EQ(received.size(), delivered) << "of " << backlog;
        ASSERT_TRUE(StepUntil([&] { return client->ReadMessageCount() == 0; }));
    }
    // In arrival order throughout.
    for (size_t i = 0; i < received.size(); ++i) {
        ASSERT_EQ(received[i], (std::vector<uint8_t>{static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8)}));
    }
}

TEST_F(NetClientTest, ALongBacklogWarnsWithWhatIsStillWaiting) {
    Testing::LoopbackPeer peer;
    Connect(peer);
    std::vector<int32_t> warnings;
    client->OnReadCountWarningEvent = [&](int32_t waiting) { warnings.push_back(waiting); };

    Backlog(peer, 2000);
    runtime.StepFrame();
    EXPECT_TRUE(warnings.empty());

    ASSERT_TRUE(StepUntil([&] { return client->ReadMessageCount() == 0; }));
    Backlog(peer, 2001);
    runtime.StepFrame();
    EXPECT_THAT(warnings, ElementsAre(1801));
}

TEST_F(NetClientTest, ALongSendQueueWarnsBeforeTheEleventhGroupTakesItsMessage) {
    Testing::LoopbackPeer peer;
    Connect(peer);
    std::vector<int32_t> warnings;
    client->OnWriteCountWarningEvent = [&](int32_t waiting) { warnings.push_back(waiting); };

    // The first message is in flight until a frame hands its completion over.
    for (int i = 0; i < 201; ++i) {
        client->SendMsg(Engine::ToBytes("m"));
    }
    EXPECT_TRUE(warnings.empty());
    client->SendMsg(Engine::ToBytes("m"));

    EXPECT_THAT(warnings, ElementsAre(200));
    EXPECT_EQ(client->WriteMessageCount(), 201);
    EXPECT_EQ(Receive(peer, 202 * 5).size(), 202u * 5);
}

TEST_F(NetClientTest, AFailingHandlerIsLoggedAndTheNextBodyStillArrives) {
    Testing::LoopbackPeer peer;
    Connect(peer);
    client->ReceiveEvent.Add([](Engine::ByteView body, int32_t) {
        if (body[0] == 'a') {
            throw Engine::Error("handler broke");
        }
    });

    auto stream = Frame(BytesOf("a"));
    const auto second = Frame(BytesOf("b"));
    stream.insert(stream.end(), second.begin(), second.end());
    peer.Send(stream);

    ASSERT_TRUE(StepUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(TakeLogs("[NetClient]ProcessReadBuffer, Exception, handler broke"), 1);
}

TEST_F(NetClientTest, DisconnectSendsTheQueueThenShutsDownAndTellsTheHandlers) {
    Testing::LoopbackPeer peer;
    Connect(peer);
    EngineEvents::SetBroadcastSocketEvent(true);
    std::vector<std::string> closes;
    EngineEvents::AddListener(EngineEventID::SOCKET_CONNECT_CLOSE,
                              [&](const EngineEventData& data) { closes.push_back(data.sParam2); });

    client->sendMsgCountPerFrame = 1;
    for (const char* body : {"one", "two", "three"}) {
        client->SendMsg(Engine::ToBytes(body));
    }
    client->Disconnect();

    EXPECT_EQ(disconnects, 1);
    std::vector<uint8_t> expected;
    for (const char* body : {"one", "two", "three"}) {
        const auto frame = Frame(BytesOf(body));
        expected.insert(expected.end(), frame.begin(), frame.end());
    }
    EXPECT_EQ(peer.Read(expected.size()), expected);
    EXPECT_TRUE(peer.ReadsEnd());
    ASSERT_TRUE(StepUntil([&] { return !closes.empty(); }));
    EXPECT_THAT(closes, ElementsAre("DisConnect"));
}

TEST_F(NetClientTest, DisconnectFinishesTheGroupInFlightBeforeTheQueue) {
    Testing::LoopbackPeer peer;
    Connect(peer);
    // Bodies large enough that the second group of 20 waits in flight for the peer to read.
    std::vector<uint8_t> expected;
    for (int i = 0; i < 26; ++i) {
        const std::vector<uint8_t> body(256 << 10, static_cast<uint8_t>(i));
        client->SendMsg(body);
        const auto frame = Frame(body);
        expected.insert(expected.end(), frame.begin(), frame.end());
    }
    ASSERT_TRUE(StepUntil([&] { return client->WriteMessageCount() == 5; }));

    std::vector<uint8_t> read;
    std::thread reader([&] { read = peer.Read(expected.size()); });
    client->Disconnect();
    reader.join();

    EXPECT_TRUE(read == expected) << "read " << read.size() << " of " << expected.size() << " bytes";
    EXPECT_TRUE(peer.ReadsEnd());
    EXPECT_EQ(disconnects, 1);
}

TEST_F(NetClientTest, DisconnectFromAPeerThatNeverReadsGivesUpAfterTheSendTimeout) {
    Testing::LoopbackPeer peer;
    Connect(peer);
    client->SetSendTimeout(50);
    const Engine::Bytes big(1 << 20, 'x');
    for (int i = 0; i < 64; ++i) {
        client->SendMsg(big);
    }
    client->Disconnect();

    EXPECT_EQ(disconnects, 1);
    EXPECT_FALSE(client->IsConnected());
    EXPECT_EQ(TakeLogs("[NetClient]Socket disconnect"), 1);
}

TEST_F(NetClientTest, ThePeersDeathTellsTheHandlersAndALaterSendTellsThemAgain) {
    Testing::LoopbackPeer peer;
    Connect(peer);
    peer.Send(Frame(BytesOf("last words")));
    peer.Reset();

    ASSERT_TRUE(StepUntil([&] { return disconnects == 1; }));
    EXPECT_FALSE(client->IsConnected());
    client->SendMsg(Engine::ToBytes("anyone?"));
    EXPECT_EQ(disconnects, 2);
    runtime.StepFrames(3);
    EXPECT_EQ(disconnects, 2);
    TakeLogs("Socket receive");
}

TEST_F(NetClientTest, ADisconnectHandlerThatSendsOrReceivesIsToldOncePerClosing) {
    Testing::LoopbackPeer peer;
    Connect(peer);
    // Each of these finds the socket closed and runs the closing sequence again, from inside the one that tells.
    client->DisconnectEvent.Add([this] {
        client->SendMsg(Engine::ToBytes("still there?"));
        client->StartReceive();
    });
    peer.Close();

    ASSERT_TRUE(StepUntil([&] { return disconnects > 0; }));
    runtime.StepFrames(3);
    EXPECT_EQ(disconnects, 1);
    client->SendMsg(Engine::ToBytes("anyone?"));
    EXPECT_EQ(disconnects, 2);
    TakeLogs("[NetClient]Socket receive");
}

TEST_F(NetClientTest, AClientConnectsOnceAndAFailedConnectIsReportedFalse) {
    Testing::LoopbackPeer peer;
    Connect(peer);
    std::optional<bool> second;
    client->Connect(peer.Host(), peer.port, [&](bool connected) { second = connected; });
    EXPECT_EQ(second, false);

    // Nobody listens on a port whose listener is gone.
    int port = 0;
    {
        Testing::LoopbackPeer gone;
        port = gone.port;
    }
    const auto other = NetClient::Create();
    std::optional<bool> refused;
    other->Connect("127.0.0.1", port, [&](bool connected) { refused = connected; });
    std::optional<bool> whileResolving;
    other->Connect("127.0.0.1", port, [&](bool connected) { whileResolving = connected; });
    EXPECT_EQ(whileResolving, false);
    ASSERT_TRUE(StepUntil([&] { return refused.has_value(); }));
    EXPECT_FALSE(*refused);
    EXPECT_EQ(TakeLogs("[NetClient]"), 1);
}

TEST_F(NetClientTest, IPv6WorksLikeIPv4) {
    Testing::LoopbackPeer peer(true);
    Connect(peer);
    client->SendMsg(Engine::ToBytes("six"));
    peer.Send(Frame(BytesOf("back")));

    EXPECT_EQ(Receive(peer, 7), Frame(BytesOf("six")));
    ASSERT_TRUE(StepUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(received[0], BytesOf("back"));
}

TEST_F(NetClientTest, ALengthBeyondTheBoundClosesTheConnectionInsteadOfWaiting) {
    Testing::LoopbackPeer peer;
    Connect(peer);
    auto stream = Frame(BytesOf("kept"));
    stream.insert(stream.end(), {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3});
    peer.Send(stream);

    ASSERT_TRUE(StepUntil([&] { return disconnects == 1; }));
    ASSERT_TRUE(StepUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(received[0], BytesOf("kept"));
    EXPECT_TRUE(peer.ReadsEnd());
    EXPECT_EQ(TakeLogs("passes the bound"), 1);
}

TEST_F(NetClientTest, HandlersMayDisconnectClearOrDropTheClientDuringADelivery) {
    Testing::LoopbackPeer peer;
    Connect(peer);
    client->ReceiveEvent.Add([this](Engine::ByteView body, int32_t) {
        if (body[0] == 'd') {
            client->Disconnect();
        } else if (body[0] == 'c') {
            client->Clear();
            client.reset();
        }
    });
    auto stream = Frame(BytesOf("d"));
    for (const char* body : {"after", "c", "never"}) {
        const auto frame = Frame(BytesOf(body));
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    peer.Send(stream);

    ASSERT_TRUE(StepUntil([&] { return !client; }));
    runtime.StepFrames(3);
    // Bodies already cut are still delivered after the close, until the handlers are cleared.
    EXPECT_THAT(received, ElementsAre(BytesOf("d"), BytesOf("after"), BytesOf("c")));
    EXPECT_EQ(disconnects, 1);
}

TEST_F(NetClientTest, ARestartFromInsideADeliveryEndsItCleanly) {
    Testing::LoopbackPeer peer;
    Connect(peer);
    client->ReceiveEvent.Add([](Engine::ByteView body, int32_t) {
        if (body[0] == 'r') {
            SRPEngine::DisposeEngine();
        }
    });
    auto stream = Frame(BytesOf("r"));
    const auto after = Frame(BytesOf("after"));
    stream.insert(stream.end(), after.begin(), after.end());
    peer.Send(stream);

    ASSERT_TRUE(StepUntil([&] { return !received.empty(); }));
    EXPECT_TRUE(peer.ReadsEnd());
    SRPEngine::StartUpEngine();
    runtime.StepFrames(3);
    EXPECT_EQ(disconnects, 0);
}

TEST_F(NetClientTest, AFrameCutByTheEndOfTheStreamIsDroppedAndTheEndIsTold) {
    Testing::LoopbackPeer peer;
    Connect(peer);
    auto stream = Frame(BytesOf("whole"));
    const auto cut = Frame(BytesOf("cut short"));
    stream.insert(stream.end(), cut.begin(), cut.begin() + 6);
    peer.Send(stream);
    peer.Close();

    ASSERT_TRUE(StepUntil([&] { return disconnects == 1; }));
    runtime.StepFrames(3);
    EXPECT_THAT(received, ElementsAre(BytesOf("whole")));
}

TEST_F(NetClientTest, ARestartClosesTheSocketsAndEndsTheDeliveries) {
    Testing::LoopbackPeer peer;
    Connect(peer);
    const std::weak_ptr<NetClient> weak = client;
    client.reset();

    SRPEngine::DisposeEngine();

    EXPECT_TRUE(peer.ReadsEnd());
    EXPECT_TRUE(weak.expired());
}

TEST_F(NetClientTest, ScriptsDriveTheClient) {
    Testing::LoopbackPeer peer;
    Lua().SetGlobal("port", peer.port);
    RunLua(R"(
        client = SrpEngine.Modules.NetClient()
        client.sendMsgCountPerFrame = 5
        bodies, closed = {}, 0
        client.ReceiveEvent:Add(function(body, length) bodies[#bodies + 1] = body .. ":" .. length end)
        client.DisconnectEvent:Add(function() closed = closed + 1 end)
        client:Connect("127.0.0.1", port, function(ok)
            connected = ok
            client:StartReceive()
            client:SendMsg("ping")
        end)
    )");
    ASSERT_TRUE(peer.Accept());
    EXPECT_EQ(Receive(peer, 8), Frame(BytesOf("ping")));
    peer.Send(Frame(BytesOf("pong")));
    ASSERT_TRUE(StepUntil([&] { return RunLua("return #bodies") == "1"; }));
    EXPECT_EQ(RunLua("return bodies[1]"), "pong:4");
    EXPECT_EQ(RunLua("return client.sendMsgCountPerFrame .. ' ' .. client.ReadMessageCount"), "5 0");
    RunLua(R"(
        client:SetKeepAlive(1, 1500, 999)
        client.ReceiveTimeout = 3000
        client.SendTimeout = 1000
        client.OnWriteCountWarningEvent = function(n) end
        client.OnReadCountWarningEvent = function(n) end
        client.minReadMsgCountPerFrame = 1
        client.maxReadMsgCountPerFrame = 2
        assert(client.ReceiveTimeout == 3000 and client.SendTimeout == 1000 and client.WriteMessageCount == 0)
        client:PrintWriteQueueDebugLog()
        client:PrintReadQueueDebugLog()
        client:SetReadLength(4096)
        local handle = client:ListenDisconnect(function() closed = closed + 10 end)
        client:UnlistenDisconnect(handle)
        client:Disconnect()
    )");
    EXPECT_EQ(RunLua("return closed"), "1");
    EXPECT_EQ(TakeLogs("total write buffer:0"), 1);
    EXPECT_EQ(TakeLogs("total read buffer:0"), 1);
    RunLua("client:Clear() client:Connect('127.0.0.1', port, function(ok) again = ok end)");
    EXPECT_EQ(RunLua("return tostring(again)"), "false");
}

}  // namespace
}  // namespace SrpEngine::Modules
