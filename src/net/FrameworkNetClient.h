#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Event.h"
#include "net/MessageBuffers.h"
#include "net/Transport.h"

namespace Corvane {

/// The framework's receive window: the same as the engine client's.
using NetBuffer = SrpEngine::Modules::NetBuffer;

/// One outgoing message of the framework client: a framed body and what to tell once it has gone. Pooled, at most
/// eight.
class WriteMessage {
public:
    static constexpr int32_t PoolCount = 8;

    static std::unique_ptr<WriteMessage> Alloc();

    /// Clears the context and pools the message while fewer than PoolCount are pooled.
    static void Free(std::unique_ptr<WriteMessage> message);

    void SetData(Engine::ByteView data) { frame.SetData(data); }
    uint32_t Length() const { return frame.Length(); }
    const uint8_t* Buffer() const { return frame.Buffer(); }
    int32_t BufferLength() const { return frame.BufferLength(); }
    bool HasStorage() const { return frame.HasStorage(); }

    int32_t ByteSended = 0;
    std::function<void()> Context;  ///< The message's send delegate.

private:
    SrpEngine::Modules::WriteMessage frame;
};

/// The framework's simpler connection for the same frame format: one message per send request with a callback per
/// sent message, and every complete frame delivered at once as its chunk is processed, through the framework
/// scheduler. No events, warnings or per-frame bound. For the main thread; it lives as long as its owner keeps it.
class NetClient : public std::enable_shared_from_this<NetClient> {
public:
    using ConnectDelegate = std::function<void(bool isCompleted)>;
    using SendDelegate = std::function<void()>;
    using ReceiveDelegate = std::function<void(Engine::ByteView message, uint32_t length)>;

    static std::shared_ptr<NetClient> Create();
    ~NetClient();

    void SetReadLength(int32_t length);
    void Connect(std::string host, int32_t port, ConnectDelegate completeDelegate);
    void SetKeepAlive(uint32_t onOff, uint32_t keepAliveTime, uint32_t keepAliveInterval);
    int32_t ReceiveTimeout() const;
    void SetReceiveTimeout(int32_t milliseconds);
    int32_t SendTimeout() const;
    void SetSendTimeout(int32_t milliseconds);

    /// `sendDelegate` hears on the main thread that the message has been handed to the socket.
    void SendMsg(Engine::ByteView data, SendDelegate sendDelegate = {});
    void StartReceive();

    /// Sends the message in flight and the queue, waiting at most SendTimeout (2 s when unset), then closes.
    void Disconnect();
    void Clear();
    bool IsConnected() const;

    Engine::Event<> DisconnectEvent;
    Engine::Event<Engine::ByteView, uint32_t> ReceiveEvent;

    struct Link;

private:
    struct PassKey {};

public:
    explicit NetClient(PassKey);

private:
    /// Network thread: the connect is done; `report` tells the main thread.
    static void ConnectCallback(const std::function<void(bool)>& report, const Game::Transport::Outcome& outcome);
    /// Network thread: a receive is done; the main thread cuts the bytes or closes.
    static void ReceiveCallback(const std::weak_ptr<NetClient>& client, const Game::Transport::Outcome& outcome);

    void Flush();
    void ProcessReadBuffer(int32_t length);
    void CloseAndTell();
    void TellDisconnect();

    std::shared_ptr<Link> link;
    int32_t readLength = 0x8000;
    std::optional<int32_t> pendingReadLength;
    NetBuffer readBuffer{2 * 0x8000};
    Engine::Bytes messageBuffer = Engine::Bytes(0x4000);
    std::deque<std::unique_ptr<WriteMessage>> writeQueue;
    bool writing = false;
    bool resolving = false;
    bool receiving = false;
    bool tellingDisconnect = false;  ///< A handler that closes again is not told again from inside the telling.
    int64_t maxBodyLength;
};

/// Byte order reversal.
struct Endian {
    static uint16_t ReverseBytes(uint16_t value);
    static uint32_t ReverseBytes(uint32_t value);
    static uint64_t ReverseBytes(uint64_t value);
};

/// Facts about this machine's network.
struct NetworkInfo {
    /// The hardware address of the first interface that has one, in the system's text form; empty when none does.
    static std::string GetMacAddress();
};

}  // namespace Corvane
