#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/engine/SRPScheduler.h"
#include "engine/base/Event.h"
#include "net/EngineEvents.h"
#include "net/MessageBuffers.h"
#include "net/Transport.h"

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace SrpEngine::Modules {

/// The connection to the game server, made and driven by the scripts: resolves, connects, frames and queues the
/// outgoing messages in groups, cuts the received stream into bodies and delivers them on the main thread, a
/// bounded share of the backlog each frame. Every operation is for the main thread; socket completions come on the
/// network thread and reach the main thread only through the engine scheduler. The client stays alive while it is
/// registered for delivery, that is until Clear or a restart.
class NetClient : public std::enable_shared_from_this<NetClient> {
public:
    static void Describe(Engine::TypeBuilder<NetClient>& type);

    using ConnectDelegate = std::function<void(bool isCompleted)>;
    using DisconnectDelegate = std::function<void()>;

    /// The body is message[0, length); the view is good only during the call.
    using ReceiveDelegate = std::function<void(Engine::ByteView message, int32_t length)>;
    using CountWarning = std::function<void(int32_t count)>;

    /// The longest body accepted, unless the setting "net.maxBodyLength" says otherwise.
    static constexpr int64_t kDefaultMaxBodyLength = 64 << 20;

    /// Made and registered for per-frame delivery.
    static std::shared_ptr<NetClient> Create();
    ~NetClient();

    /// Takes effect now, dropping the bytes not yet cut; while a receive is outstanding, at the next receive
    /// request, keeping them.
    void SetReadLength(int32_t length);

    /// Resolves and connects; `completeDelegate` hears the outcome on the main thread. A client connects at most
    /// once: a second call, or one while resolving, is answered false at once.
    void Connect(std::string host, int32_t port, ConnectDelegate completeDelegate);

    /// Times in milliseconds.
    void SetKeepAlive(uint32_t onOff, uint32_t keepAliveTime, uint32_t keepAliveInterval);
    int32_t ReceiveTimeout() const;
    void SetReceiveTimeout(int32_t milliseconds);
    int32_t SendTimeout() const;
    void SetSendTimeout(int32_t milliseconds);

    /// Frames a copy of `data` and queues it.
    void SendMsg(Engine::ByteView data);

    /// Asks for the next chunk; ignored while one is outstanding.
    void StartReceive();

    /// Sends the rest of the group in flight and the queue, waiting at most SendTimeout (2 s when unset), then shuts
    /// the connection down and tells the disconnect handlers.
    void Disconnect();

    /// Removes every handler and the frame registration; the connection stays.
    void Clear();

    /// Messages not yet sent in the queued groups; the group in flight is not counted.
    int32_t WriteMessageCount() const;
    int32_t ReadMessageCount() const { return readMessage.MessageCount(); }
    bool IsConnected() const;

    void PrintWriteQueueDebugLog() const;
    void PrintReadQueueDebugLog() const;

    /// The per-frame delivery step.
    void DeliverMessages();

    Engine::Event<> DisconnectEvent;
    Engine::Event<Engine::ByteView, int32_t> ReceiveEvent;
    CountWarning OnWriteCountWarningEvent;
    CountWarning OnReadCountWarningEvent;

    int32_t sendMsgCountPerFrame = 20;
    int32_t minReadMsgCountPerFrame = 10;
    int32_t maxReadMsgCountPerFrame = 200;

    std::string Host() const;
    int32_t Port() const;
    int32_t ReadLength() const { return readLength; }

    struct Link;

private:
    struct PassKey {};

public:
    explicit NetClient(PassKey);

private:
    static void SendCurrent(const std::shared_ptr<Link>& link, const std::weak_ptr<NetClient>& client);
    static void SendCompleted(const std::shared_ptr<Link>& link, const std::weak_ptr<NetClient>& client,
                              const Game::Transport::Outcome& outcome);
    /// Network thread: the connect is done; `report` tells the main thread.
    static void ConnectCallback(const std::shared_ptr<Link>& link, const std::function<void(bool)>& report,
                                const Game::Transport::Outcome& outcome);
    /// Network thread: a receive is done; the main thread cuts the bytes or closes.
    static void ReceiveCallback(const std::shared_ptr<Link>& link, const std::weak_ptr<NetClient>& client,
                                const Game::Transport::Outcome& outcome);

    void Flush();
    void GroupSent();
    void ProcessReadBuffer(int32_t length);
    void ReceiveCompleted(int32_t length);
    void CloseAndTell(std::string reason, bool closed = true);
    void TellDisconnect();
    void Raise(EngineEventID id, std::string reason) const;
    void CallWarning(const CountWarning& warning, int32_t count) const;

    std::shared_ptr<Link> link;
    int32_t readLength = 0x100000;
    std::optional<int32_t> pendingReadLength;
    NetBuffer readBuffer{2 * 0x100000};
    Engine::Bytes messageBuffer = Engine::Bytes(0x4000);
    std::deque<std::unique_ptr<WriteMessageGroup>> writeQueue;
    bool writing = false;
    bool resolving = false;
    bool receiving = false;
    bool tellingDisconnect = false;  ///< A handler that closes again is not told again from inside the telling.
    ReadMessage readMessage;
    SRPScheduler::ListenerHandle handle;
    Engine::Subscription disposing;
    int64_t maxBodyLength = kDefaultMaxBodyLength;
};

}  // namespace SrpEngine::Modules
