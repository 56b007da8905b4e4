// Sends the input to a socket client as the server's stream, over loopback, and lets the client cut, deliver and
// answer it. The first byte sets the client's read length, the second its limits; bodies that begin with 'D' make a
// handler disconnect, with 'C' clear, with 'E' switch scrambling on. The client must neither crash nor hang.
#include <chrono>
#include <thread>

#include "FuzzRuntime.h"
#include "core/engine/SRPEngine.h"
#include "net/LoopbackPeer.h"
#include "net/NetClient.h"
#include "net/NetClientExtensions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace SrpEngine::Modules;
    if (size < 2) {
        return 0;
    }
    Fuzz::FuzzRuntime runtime;
    SrpEngine::SRPEngine::StartUpEngine();
    SrpEngine::SRPEngine::CheckRuntimeInstance();
    Testing::LoopbackPeer peer;
    const auto client = NetClient::Create();
    client->SetReadLength(1 + data[0] * 16);
    client->minReadMsgCountPerFrame = data[1] & 15;
    client->maxReadMsgCountPerFrame = 1 + (data[1] >> 4);
    bool ended = false;
    client->DisconnectEvent.Add([&] { ended = true; });
    NetClientExtensions::ListenMessage(*client, [&](Engine::ByteView body, int32_t) {
        if (body.empty()) {
            return;
        }
        if (body[0] == 'D') {
            client->Disconnect();
        } else if (body[0] == 'C') {
            client->Clear();
        } else if (body[0] == 'E') {
            NetClientExtensions::SetIsNeedEncryptMsg(*client, true);
            NetClientExtensions::TrySendEncryptKeyToServer(*client);
        }
        NetClientExtensions::TrySendEncryptMsg(*client, Engine::Bytes(body.begin(), body.end()));
    });
    bool connected = false;
    client->Connect("127.0.0.1", peer.port, [&](bool ok) {
        connected = ok;
        if (ok) {
            client->StartReceive();
        }
    });
    if (!peer.Accept()) {
        return 0;
    }
    peer.Send(std::vector<uint8_t>(data + 2, data + size));
    peer.Close();

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!ended && std::chrono::steady_clock::now() < deadline) {
        runtime.StepFrame();
        std::this_thread::yield();
    }
    if (!ended && connected) {
        std::abort();
    }
    runtime.StepFrames(3);
    return 0;
}
