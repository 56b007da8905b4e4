// Sends the input to the framework's socket client as the server's stream, over loopback, and lets the client cut
// and deliver its frames and answer each one. The first byte sets the client's read length; bodies that begin with
// 'D' make a handler disconnect, with 'C' clear the handlers, with 'R' set a new read length from their next byte.
// The client must neither crash nor hang.
#include <chrono>
#include <optional>
#include <thread>

#include "FuzzRuntime.h"
#include "core/scheduling/Scheduler.h"
#include "net/FrameworkNetClient.h"
#include "net/LoopbackPeer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    Fuzz::FuzzRuntime runtime;
    Corvane::Scheduler::CheckInstance();
    Testing::LoopbackPeer peer;
    const auto client = Corvane::NetClient::Create();
    client->SetReadLength(1 + data[0] * 8);
    client->ReceiveEvent.Add([&](Engine::ByteView body, uint32_t length) {
        if (length != body.size()) {
            __builtin_trap();
        }
        if (!body.empty() && body[0] == 'D') {
            client->Disconnect();
        } else if (!body.empty() && body[0] == 'C') {
            client->Clear();
        } else if (body.size() > 1 && body[0] == 'R') {
            client->SetReadLength(1 + body[1]);
        }
        client->SendMsg(body, [] {});
    });
    std::optional<bool> connected;
    client->Connect(peer.Host(), peer.port, [&](bool ok) {
        connected = ok;
        if (ok) {
            client->StartReceive();
        }
    });
    if (!peer.Accept()) {
        return 0;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!connected && std::chrono::steady_clock::now() < deadline) {
        runtime.StepFrame();
        std::this_thread::yield();
    }
    if (!connected.value_or(false)) {
        return 0;
    }
    peer.Send(std::vector<uint8_t>(data + 1, data + size));
    peer.Close();

    // The peer's end of the stream closes the client, whatever the frames asked of it.
    while (client->IsConnected() && std::chrono::steady_clock::now() < deadline) {
        runtime.StepFrame();
        std::this_thread::yield();
    }
    if (client->IsConnected()) {
        std::abort();
    }
    runtime.StepFrames(3);
    return 0;
}
