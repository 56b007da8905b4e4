#include "net/FrameworkNetClient.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "core/scheduling/Scheduler.h"
#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/device/Settings.h"
#include "net/ClosingLink.h"
#include "net/NetClient.h"
#include "net/Transport.h"

namespace Corvane {

using Engine::ByteView;
using Game::Transport;

namespace {

constexpr auto kDefaultDisconnectWait = std::chrono::milliseconds(2000);

struct MessagePool {
    std::vector<std::unique_ptr<WriteMessage>> messages;
};

}  // namespace

std::unique_ptr<WriteMessage> WriteMessage::Alloc() {
    auto& pool = Engine::Service<MessagePool>().messages;
    if (pool.empty()) {
        return std::make_unique<WriteMessage>();
    }
    auto message = std::move(pool.back());
    pool.pop_back();
    return message;
}

void WriteMessage::Free(std::unique_ptr<WriteMessage> message) {
    if (!message) {
        return;
    }
    message->ByteSended = 0;
    message->Context = nullptr;
    auto& pool = Engine::Service<MessagePool>().messages;
    if (pool.size() < PoolCount) {
        pool.push_back(std::move(message));
    }
}

/// The network thread's share of the client, with the message in flight.
struct NetClient::Link : Game::ClosingLink {
    std::unique_ptr<WriteMessage> sending;  ///< Owned by the network thread while inFlight.
};

std::shared_ptr<NetClient> NetClient::Create() {
    return std::make_shared<NetClient>(PassKey{});
}

NetClient::NetClient(PassKey) : link(std::make_shared<Link>()) {
    // Made now, so that the framework scheduler's lists outlive the network thread that posts to them.
    Scheduler::RemoveFrameListener(Scheduler::AddFrameListener([] {}));
    maxBodyLength = std::min<int64_t>(
        std::max<int64_t>(
            0, Engine::Settings::GetInteger("net.maxBodyLength", SrpEngine::Modules::NetClient::kDefaultMaxBodyLength)),
        INT32_MAX / 2 - 4);
}

NetClient::~NetClient() {
    if (link->transport->HasSocket()) {
        link->transport->Close(false);
    }
}

bool NetClient::IsConnected() const {
    return link->transport->IsConnected();
}

void NetClient::SetReadLength(int32_t length) {
    if (length <= 0) {
        Engine::Throw("A read length must be above 0, not {}", length);
    }
    if (receiving) {
        pendingReadLength = length;
        return;
    }
    readLength = length;
    readBuffer = NetBuffer(static_cast<int32_t>(std::min<int64_t>(2 * static_cast<int64_t>(length), INT32_MAX)));
}

void NetClient::Connect(std::string host, int32_t port, ConnectDelegate completeDelegate) {
    if (resolving || link->transport->HasSocket() || port < 0 || port > 0xFFFF) {
        if (completeDelegate) {
            completeDelegate(false);
        }
        return;
    }
    resolving = true;
    const auto report = [client = weak_from_this(), completeDelegate](bool connected) {
        Scheduler::PostTask([client, completeDelegate, connected] {
            if (const auto self = client.lock()) {
                self->resolving = false;
            }
            if (completeDelegate) {
                completeDelegate(connected);
            }
        });
    };
    // The framework client leaves the receive-buffer size to the system.
    link->ResolveAndOpen(
        std::move(host), static_cast<uint16_t>(port), 0,
        [transport = link->transport, report] {
            transport->Connect([report](const Transport::Outcome& outcome) { ConnectCallback(report, outcome); });
        },
        report);
}

void NetClient::ConnectCallback(const std::function<void(bool)>& report, const Transport::Outcome& outcome) {
    if (outcome.failure == Transport::Failure::Closed) {
        return;
    }
    if (!outcome.Succeeded()) {
        Engine::Log::Error("[NetClient]Socket receive: {}", outcome.message);
    }
    report(outcome.Succeeded());
}

void NetClient::SetKeepAlive(uint32_t onOff, uint32_t keepAliveTime, uint32_t keepAliveInterval) {
    if (!link->transport->HasSocket()) {
        Engine::Throw("[NetClient]The socket does not exist before Connect");
    }
    link->transport->SetKeepAlive(onOff != 0, keepAliveTime, keepAliveInterval);
}

int32_t NetClient::ReceiveTimeout() const {
    return link->transport->ReceiveTimeout();
}

void NetClient::SetReceiveTimeout(int32_t milliseconds) {
    link->transport->SetReceiveTimeout(milliseconds);
}

int32_t NetClient::SendTimeout() const {
    return link->transport->SendTimeout();
}

void NetClient::SetSendTimeout(int32_t milliseconds) {
    link->transport->SetSendTimeout(milliseconds);
}

void NetClient::SendMsg(ByteView data, SendDelegate sendDelegate) {
    if (!link->transport->HasSocket()) {
        return;
    }
    if (!link->transport->IsConnected()) {
        CloseAndTell();
        return;
    }
    auto message = WriteMessage::Alloc();
    message->SetData(data);
    message->ByteSended = 0;
    message->Context = std::move(sendDelegate);
    writeQueue.push_back(std::move(message));
    if (!writing) {
        Flush();
    }
}

namespace {

using SendEnd = std::function<void(const std::weak_ptr<NetClient>&)>;

/// Network thread: sends the rest of the message in flight; `sent` or `failed` runs when it has gone or cannot.
void SendRest(const std::shared_ptr<NetClient::Link>& link, const std::weak_ptr<NetClient>& client, const SendEnd& sent,
              const SendEnd& failed);

}  // namespace

void NetClient::Flush() {
    if (writeQueue.empty()) {
        writing = false;
        return;
    }
    if (!link->transport->IsConnected()) {
        writeQueue.pop_front();
        Engine::Log::Error("[NetClient]Socket send error: Socket is not connected");
        writing = false;
        CloseAndTell();
        return;
    }
    writing = true;
    {
        const std::lock_guard guard(link->lock);
        link->sending = std::move(writeQueue.front());
        link->inFlight = true;
    }
    writeQueue.pop_front();
    const SendEnd sent = [](const std::weak_ptr<NetClient>& client) {
        Scheduler::PostTask([client] {
            const auto self = client.lock();
            if (!self) {
                return;
            }
            auto message = std::move(self->link->sending);
            const SendDelegate delegate = message ? std::move(message->Context) : nullptr;
            WriteMessage::Free(std::move(message));
            try {
                if (delegate) {
                    delegate();
                }
            } catch (const std::exception& exception) {
                Engine::Log::Exception(exception);
            }
            self->Flush();
        });
    };
    // A failed send ends the connection: the closing task closes and tells, and sends none of the queue.
    const SendEnd failed = [](const std::weak_ptr<NetClient>& client) {
        Scheduler::PostTask([client] {
            if (const auto self = client.lock()) {
                self->CloseAndTell();
            }
        });
    };
    SendRest(link, weak_from_this(), sent, failed);
}

namespace {

void SendRest(const std::shared_ptr<NetClient::Link>& link, const std::weak_ptr<NetClient>& client, const SendEnd& sent,
              const SendEnd& failed) {
    const WriteMessage& message = *link->sending;
    const auto offset = static_cast<size_t>(message.ByteSended);
    link->transport->Send(message.Buffer() + offset, static_cast<size_t>(message.BufferLength()) - offset,
                          [link, client, sent, failed](const Transport::Outcome& outcome) {
                              if (outcome.failure == Transport::Failure::Closed) {
                                  link->EndFlight(outcome);
                                  return;
                              }
                              if (!outcome.Succeeded()) {
                                  Engine::Log::Error("[NetClient]SendCallback, Socket send: {}", outcome.message);
                                  if (!link->EndFlight(outcome)) {
                                      failed(client);
                                  }
                                  return;
                              }
                              WriteMessage& current = *link->sending;
                              current.ByteSended += static_cast<int32_t>(outcome.bytes);
                              if (current.ByteSended < current.BufferLength()) {
                                  SendRest(link, client, sent, failed);
                                  return;
                              }
                              if (!link->EndFlight(outcome)) {
                                  sent(client);
                              }
                          });
}

}  // namespace

void NetClient::StartReceive() {
    if (receiving) {
        return;
    }
    if (!link->transport->IsConnected()) {
        Engine::Log::Error("[NetClient]Socket receive: Socket is not connected");
        CloseAndTell();
        return;
    }
    if (pendingReadLength) {
        readLength = *std::exchange(pendingReadLength, std::nullopt);
        const int32_t held = readBuffer.Payload();
        NetBuffer resized(static_cast<int32_t>(std::min<int64_t>(
            std::max<int64_t>(2 * static_cast<int64_t>(readLength), held + static_cast<int64_t>(readLength)),
            INT32_MAX)));
        std::copy_n(readBuffer.Buffer() + readBuffer.DataStart(), held, resized.Buffer() + resized.Prepare(held));
        resized.Submit(held);
        readBuffer = std::move(resized);
    }
    const int32_t position = readBuffer.Prepare(readLength);
    receiving = true;
    link->transport->Receive(
        readBuffer.Buffer() + position, static_cast<size_t>(readLength),
        [client = weak_from_this()](const Transport::Outcome& outcome) { ReceiveCallback(client, outcome); });
}

void NetClient::ReceiveCallback(const std::weak_ptr<NetClient>& client, const Transport::Outcome& outcome) {
    if (outcome.failure == Transport::Failure::Closed) {
        return;
    }
    if (!outcome.Succeeded()) {
        Engine::Log::Error("Socket receive: {}", outcome.message);
    }
    const auto length = static_cast<int32_t>(outcome.bytes);
    Scheduler::PostTask([client, length] {
        const auto self = client.lock();
        if (!self) {
            return;
        }
        self->receiving = false;
        if (length <= 0) {
            self->CloseAndTell();
            return;
        }
        self->ProcessReadBuffer(length);
        if (self->IsConnected()) {
            self->StartReceive();
        }
    });
}

void NetClient::ProcessReadBuffer(int32_t length) {
    if (!readBuffer.Submit(length)) {
        Engine::Log::Error("[NetClient]ProcessReadBuffer, NetClient receive buffer submit out of range.");
    }
    const std::shared_ptr<NetClient> keep = shared_from_this();
    while (readBuffer.Payload() >= 4) {
        const uint8_t* start = readBuffer.Buffer() + readBuffer.DataStart();
        const uint32_t bodyLength = static_cast<uint32_t>(start[0]) | static_cast<uint32_t>(start[1]) << 8 |
                                    static_cast<uint32_t>(start[2]) << 16 | static_cast<uint32_t>(start[3]) << 24;
        if (bodyLength > maxBodyLength) {
            Engine::Log::Error("[NetClient]ProcessReadBuffer, a body of {} bytes passes the bound of {}", bodyLength,
                               maxBodyLength);
            readBuffer.Consume(readBuffer.Payload());
            CloseAndTell();
            return;
        }
        if (static_cast<int64_t>(readBuffer.Payload()) < static_cast<int64_t>(bodyLength) + 4) {
            return;
        }
        if (messageBuffer.size() < bodyLength) {
            messageBuffer = Engine::Bytes(bodyLength);
        }
        std::copy_n(start + 4, bodyLength, messageBuffer.data());
        readBuffer.Consume(static_cast<int32_t>(bodyLength) + 4);
        const ByteView body(messageBuffer.data(), bodyLength);
        ReceiveEvent.ForEach(Engine::Walk::Snapshot, [&](const auto& handler) {
            try {
                handler(body, bodyLength);
            } catch (const std::exception& exception) {
                Engine::Log::Error("[NetClient]ProcessReadBuffer, Exception, {}", exception.what());
            }
        });
    }
}

void NetClient::Disconnect() {
    if (!link->transport->HasSocket() || !link->transport->IsConnected()) {
        return;
    }
    Engine::Bytes frames;
    for (const auto& message : writeQueue) {
        frames.insert(frames.end(), message->Buffer(), message->Buffer() + message->BufferLength());
    }
    writeQueue.clear();
    const int32_t timeout = link->transport->SendTimeout();
    const auto wait = timeout > 0 ? std::chrono::milliseconds(timeout) : kDefaultDisconnectWait;
    const std::string error = link->SendLastFrames(std::move(frames), wait);
    if (!error.empty()) {
        Engine::Log::Error("[NetClient]Socket disconnect: {}", error);
    }
    link->transport->Close(true);
    TellDisconnect();
}

void NetClient::CloseAndTell() {
    link->transport->Close(false);
    TellDisconnect();
}

void NetClient::TellDisconnect() {
    // A handler that sends or receives finds the socket closed and closes again; telling it again would recurse
    // without end.
    if (tellingDisconnect) {
        return;
    }
    const std::shared_ptr<NetClient> keep = shared_from_this();
    tellingDisconnect = true;
    DisconnectEvent.RaiseGuarded();
    tellingDisconnect = false;
}

void NetClient::Clear() {
    DisconnectEvent.Clear();
    ReceiveEvent.Clear();
}

uint16_t Endian::ReverseBytes(uint16_t value) {
    return static_cast<uint16_t>((value >> 8) | (value << 8));
}

uint32_t Endian::ReverseBytes(uint32_t value) {
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

uint64_t Endian::ReverseBytes(uint64_t value) {
    return (static_cast<uint64_t>(ReverseBytes(static_cast<uint32_t>(value))) << 32) |
           ReverseBytes(static_cast<uint32_t>(value >> 32));
}

std::string NetworkInfo::GetMacAddress() {
    return Game::FirstHardwareAddress();
}

}  // namespace Corvane
