#include "core/engine/SRPEngine.h"
#include "core/logging/CpuSpans.h"
#include "net/LoopbackPeer.h"
#include "net/NetClientExtensions.h"
#include "net/NetModule.h"
#include "support/EngineTest.h"

namespace SrpEngine::Modules {
namespace {

using Testing::BytesOf;
using Testing::Frame;

/// A script that connects through the extensions and keeps what its two message hooks hear.
constexpr std::string_view kScript = R"(
    client = SrpEngine.Modules.NetClient()
    first, second, closed = {}, {}, 0
    hook = client:ListenMessage(function(body, length) first[#first + 1] = body end)
    client:ListenMessage(function(body, length) second[#second + 1] = body .. ":" .. length end)
    client:ListenDisconnect(function() closed = closed + 1 end)
    client:Connect(host, port, function(ok) client:StartReceive() started = ok end)
)";

class NetClientExtensionsTest : public Testing::EngineTest {
protected:
    NetClientExtensionsTest() {
        RegisterNetTypes(types);
        SRPEngine::StartUpEngine();
        SRPEngine::CheckRuntimeInstance();
        Lua().SetGlobal("host", peer.Host());
        Lua().SetGlobal("port", peer.port);
        RunLua(kScript);
        EXPECT_TRUE(peer.Accept());
        EXPECT_TRUE(StepUntil([&] { return RunLua("return started") == "true"; }));
    }

    /// The next `count` bytes of the stream, or fewer when it ends first; what came with them waits for the next call.
    std::vector<uint8_t> Receive(size_t count) {
        StepUntil([&] { return !peer.ReadAvailable(pending) || pending.size() >= count; });
        const auto end = pending.begin() + static_cast<std::ptrdiff_t>(std::min(count, pending.size()));
        std::vector<uint8_t> bytes(pending.begin(), end);
        pending.erase(pending.begin(), end);
        return bytes;
    }

    static std::vector<uint8_t> Scrambled(std::vector<uint8_t> bytes, const NetClientExtensions::Key& key) {
        for (size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] ^= key[i % 256];
        }
        return bytes;
    }

    Testing::LoopbackPeer peer;
    std::vector<uint8_t> pending;
};

TEST_F(NetClientExtensionsTest, TheHandshakeSendsAFreshKeyInTheClearAndLaterMessagesScrambled) {
    EngineEvents::SetBroadcastSocketEvent(true);
    std::vector<std::pair<int32_t, int32_t>> sends;
    EngineEvents::AddListener(EngineEventID::SOCKET_SEND_MESSAGE,
                              [&](const EngineEventData& data) { sends.emplace_back(data.iParam1, data.iParam2); });
    RunLua(
        "client:SetIsNeedEncryptMsg(true) client:TrySendEncryptKeyToServer() client:TrySendEncryptMsg(string.rep('k', "
        "300))");

    const auto handshake = Receive(264);
    ASSERT_EQ(handshake.size(), 264u);
    EXPECT_EQ(std::vector(handshake.begin(), handshake.begin() + 8),
              (std::vector<uint8_t>{0x04, 0x01, 0, 0, 0xFF, 0xFF, 0, 0}));
    NetClientExtensions::Key key{};
    std::copy(handshake.begin() + 8, handshake.end(), key.begin());
    EXPECT_EQ(key, NetClientExtensions::EncryptKey().value());
    EXPECT_TRUE(std::none_of(key.begin(), key.end(), [](uint8_t byte) { return byte == 255; }));

    // 300 bytes take key bytes 0 to 255 and then 0 to 43; the length stays plain.
    EXPECT_EQ(Receive(304), Frame(Scrambled(std::vector<uint8_t>(300, 'k'), key)));
    ASSERT_TRUE(StepUntil([&] { return !sends.empty(); }));
    EXPECT_EQ(sends[0], std::make_pair(65535, 264));

    RunLua("client:ClearEncryptKey() client:TrySendEncryptKeyToServer()");
    const auto again = Receive(264);
    ASSERT_EQ(again.size(), 264u);
    EXPECT_NE(std::vector(again.begin() + 8, again.end()), std::vector(key.begin(), key.end()));
}

TEST_F(NetClientExtensionsTest, EveryHookHearsThePlainBody) {
    RunLua("client:SetIsNeedEncryptMsg(true) client:TrySendEncryptKeyToServer()");
    ASSERT_EQ(Receive(264).size(), 264u);
    const auto& key = NetClientExtensions::EncryptKey().value();

    struct Spans final : Corvane::CpuSpanRecorder {
        void Begin(std::string_view name, int) override { seen += "+" + std::string(name); }
        void End(std::string_view name, int) override { seen += "-" + std::string(name); }
        std::string seen;
    };
    const auto spans = std::make_shared<Spans>();
    Corvane::CpuSpans::SetRecorder(spans);

    auto stream = Frame(Scrambled(BytesOf(std::string(300, 'p')), key));
    const auto empty = Frame({});
    stream.insert(stream.end(), empty.begin(), empty.end());
    peer.Send(stream);

    ASSERT_TRUE(StepUntil([&] { return RunLua("return #second") == "2"; }));
    // Each hook's call is one span: two hooks, two bodies.
    std::string fourSpans;
    for (int i = 0; i < 4; ++i) {
        fourSpans += "+NetClient_ReceiveMsg-NetClient_ReceiveMsg";
    }
    EXPECT_NE(spans->seen.find(fourSpans), std::string::npos) << spans->seen;
    EXPECT_EQ(RunLua("return first[1] == string.rep('p', 300)"), "true");
    EXPECT_EQ(RunLua("return second[1] == string.rep('p', 300) .. ':300'"), "true");
    EXPECT_EQ(RunLua("return second[2]"), ":0");
}

TEST_F(NetClientExtensionsTest, NothingIsScrambledUntilBothTheFlagAndTheKeyAreThere) {
    // Wanted, but no key yet.
    RunLua("client:SetIsNeedEncryptMsg(true) client:TrySendEncryptMsg('plain')");
    EXPECT_EQ(Receive(9), Frame(BytesOf("plain")));
    peer.Send(Frame(BytesOf("back")));
    ASSERT_TRUE(StepUntil([&] { return RunLua("return #first") == "1"; }));
    EXPECT_EQ(RunLua("return first[1]"), "back");

    // A key, but no longer wanted: no handshake, nothing scrambled.
    RunLua("client:TrySendEncryptKeyToServer() client:SetIsNeedEncryptMsg(false)");
    ASSERT_EQ(Receive(264).size(), 264u);
    RunLua("client:TrySendEncryptKeyToServer() client:TrySendEncryptMsg('again')");
    EXPECT_EQ(Receive(9), Frame(BytesOf("again")));
}

TEST_F(NetClientExtensionsTest, ScramblingInScriptsGivesAChangedCopy) {
    RunLua("client:SetIsNeedEncryptMsg(true) client:TrySendEncryptKeyToServer()");
    EXPECT_EQ(RunLua(R"(
        local text = "some bytes"
        local scrambled = client:EncryptMsg(text, 4)
        assert(text == "some bytes" and scrambled:sub(5) == " bytes" and scrambled ~= text)
        return client:DecryptMsg(scrambled, 4)
    )"),
              "some bytes");
    EXPECT_THAT(LuaError("client:EncryptMsg('abc', 4)"), testing::HasSubstr("beyond"));
    RunLua("client:TrySendEncryptMsg('kept') sent = 'kept'");
    EXPECT_EQ(RunLua("return sent"), "kept");
}

TEST_F(NetClientExtensionsTest, UnlistenedHooksHearNothingAndTheDisconnectHandlerHearsTheEnd) {
    RunLua("client:UnlistenMessage(hook)");
    peer.Send(Frame(BytesOf("one")));
    ASSERT_TRUE(StepUntil([&] { return RunLua("return #second") == "1"; }));
    EXPECT_EQ(RunLua("return #first"), "0");

    peer.Close();
    ASSERT_TRUE(StepUntil([&] { return RunLua("return closed") == "1"; }));
}

}  // namespace
}  // namespace SrpEngine::Modules
