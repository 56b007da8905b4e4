#include "net/LoopbackPeer.h"
#include "support/PackageTest.h"

namespace Testing {
namespace {

using testing::HasSubstr;

/// Connects, shakes hands, answers every message scrambled, and quits when the server is gone.
constexpr std::string_view kStartup = R"(
    local client = SrpEngine.Modules.NetClient()
    client:SetIsNeedEncryptMsg(true)
    client:ListenMessage(function(body, length)
        print("got " .. body)
        client:TrySendEncryptMsg("echo:" .. body)
    end)
    client:ListenDisconnect(function()
        print("server gone")
        Engine.Application.Quit(5)
    end)
    client:Connect("127.0.0.1", Engine.Settings.GetNumber("server.port"), function(ok)
        print("connected", ok)
        client:StartReceive()
        client:TrySendEncryptKeyToServer()
        client:TrySendEncryptMsg("hello")
    end)
)";

class ProgramTest : public PackageTest {};

std::vector<uint8_t> Scrambled(std::vector<uint8_t> bytes, const std::vector<uint8_t>& key) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] ^= key[i % 256];
    }
    return bytes;
}

TEST_F(ProgramTest, AScriptTalksScrambledToTheServerAndOutlivesIt) {
    LoopbackPeer server;
    AddSource("lua/lib/startup.lua", kStartup);
    const Process::Result packed = Pack();
    ASSERT_EQ(packed.exitCode, 0) << packed.output;
    Process client(ClientCommand({"--frames", "1000000", "--set", fmt::format("server.port={}", server.port)}));

    ASSERT_TRUE(server.Accept());
    const auto handshake = server.Read(264);
    ASSERT_EQ(handshake.size(), 264u);
    EXPECT_EQ(std::vector(handshake.begin(), handshake.begin() + 8),
              (std::vector<uint8_t>{0x04, 0x01, 0, 0, 0xFF, 0xFF, 0, 0}));
    const std::vector<uint8_t> key(handshake.begin() + 8, handshake.end());
    EXPECT_EQ(server.Read(9), Frame(Scrambled(BytesOf("hello"), key)));

    server.Send(Frame(Scrambled(BytesOf("ping"), key)));
    EXPECT_EQ(server.Read(13), Frame(Scrambled(BytesOf("echo:ping"), key)));
    server.Reset();

    const Process::Result run = client.Wait();
    EXPECT_EQ(run.exitCode, 5) << run.output;
    EXPECT_THAT(run.output, HasSubstr("connected\ttrue"));
    EXPECT_THAT(run.output, HasSubstr("got ping"));
    EXPECT_THAT(run.output, HasSubstr("server gone"));
}

}  // namespace
}  // namespace Testing
