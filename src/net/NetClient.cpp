/*
 * Runs one socket connection that carries length-prefixed messages, with the work split between
 * the main thread and the network thread. SendMsg collects messages into groups; Flush hands one
 * group at a time to the shared Link, SendCurrent and SendCompleted push its bytes out, and
 * GroupSent returns to the main thread to start the next. Incoming bytes pass from StartReceive
 * through ReceiveCallback to ReceiveCompleted, where ProcessReadBuffer cuts them into bodies that
 * DeliverMessages hands out in portions from a frame listener. Network callbacks hold the client
 * weakly and reach its state through tasks posted to the scheduler.
 */
#include "net/NetClient.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/device/Settings.h"
#include "engine/object/TypeBuilder.h"
#include "net/ClosingLink.h"
#include "net/LiveClients.h"
#include "net/NetClientExtensions.h"
#include "net/Transport.h"

namespace SrpEngine::Modules {

using Engine::ByteView;
using Game::Transport;

namespace {

// Used by Disconnect when the send timeout is 0 or negative.
constexpr auto kDefaultDisconnectWait = std::chrono::milliseconds(2000);

// Each byte is widened before its shift, so a top byte of 0x80 or more does not run into a sign
// bit. The bytes 2C 01 00 00 give 300.
uint32_t ReadLength32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

}  // namespace

/// The network thread's share of the client, with the host and port that its events name and the group in flight.
struct NetClient::Link : Game::ClosingLink {
    std::string HostText() const {
        const std::lock_guard guard(lock);
        return host;
    }

    int32_t PortNumber() const {
        const std::lock_guard guard(lock);
        return port;
    }

    void SetAddress(std::string newHost, int32_t newPort) {
        const std::lock_guard guard(lock);
        host = std::move(newHost);
        port = newPort;
    }

    // The address is read under the lock because Connect may replace it on the main thread while a
    // network callback raises an event. With broadcasting off, the host text is not copied at all.
    void RaiseFromPool(EngineEventID id, std::string reason) const {
        if (EngineEvents::BroadcastSocketEvent()) {
            EngineEvents::Broadcast({id, HostText(), PortNumber(), std::move(reason)});
        }
    }

    std::unique_ptr<WriteMessageGroup> sending;  ///< Owned by the network thread while inFlight.
    std::string host;
    int32_t port = 0;
};

// Runs after each socket send and picks the next step: send the rest of the same message, go on to
// the next message of the group, or end the flight and let the main thread call GroupSent. A
// Closed outcome only ends the flight, with no event and no task.
void NetClient::SendCompleted(const std::shared_ptr<NetClient::Link>& link, const std::weak_ptr<NetClient>& client,
                              const Transport::Outcome& outcome) {
    if (outcome.failure == Transport::Failure::Closed) {
        link->EndFlight(outcome);
        return;
    }
    if (!outcome.Succeeded()) {
        Engine::Log::Error("[NetClient]SendCallback, Socket send: {}", outcome.message);
        link->RaiseFromPool(EngineEventID::SOCKET_CONNECT_ERROR,
                            fmt::format("[NetClient]send error: {}", outcome.message));
        // When EndFlight returns true, nothing is posted from here. Otherwise closing is left to a
        // main-thread task, because CloseAndTell runs the disconnect handlers.
        if (!link->EndFlight(outcome)) {
            SRPScheduler::Instance().PostTask([client] {
                if (const auto self = client.lock()) {
                    self->CloseAndTell({});
                }
            });
        }
        return;
    }
    WriteMessageGroup& group = *link->sending;
    WriteMessage& message = group.GetWriteMessage();
    // A send may take only part of the frame. With a 14-byte frame and 9 bytes taken, ByteSended
    // is 9 and SendCurrent goes on from offset 9 with the remaining 5.
    message.ByteSended += static_cast<int32_t>(outcome.bytes);
    if (message.ByteSended < message.BufferLength()) {
        SendCurrent(link, client);
        return;
    }
    group.Pop();
    if (group.Payload() > 0) {
        SendCurrent(link, client);
        return;
    }
    // The whole group is out. GroupSent is posted only when EndFlight returns false, so the queue
    // does not go on after a true result.
    if (link->EndFlight(outcome)) {
        return;
    }
    SRPScheduler::Instance().PostTask([client] {
        if (const auto self = client.lock()) {
            self->GroupSent();
        }
    });
}

/// Network thread: hands the rest of the current message of the group in flight to the socket.
void NetClient::SendCurrent(const std::shared_ptr<Link>& link, const std::weak_ptr<NetClient>& client) {
    // The callback holds the link strongly and the client weakly. The bytes being sent belong to
    // link->sending, so they outlive a client that is destroyed during the send.
    WriteMessage& message = link->sending->GetWriteMessage();
    const auto sent = static_cast<size_t>(message.ByteSended);
    link->transport->Send(message.Buffer() + sent, static_cast<size_t>(message.BufferLength()) - sent,
                          [link, client](const Transport::Outcome& outcome) { SendCompleted(link, client, outcome); });
}

// Registers the members under the names by which the type is used through the type system. The
// strings are separate from the C++ names: Create, for one, is registered as New, so renaming a
// method here does not rename it there.
void NetClient::Describe(Engine::TypeBuilder<NetClient>& type) {
    type.Named("SrpEngine.Modules.NetClient");
    type.Static<&NetClient::Create>("New");
    type.Method<&NetClient::SetReadLength>("SetReadLength");
    type.Method<&NetClient::Connect>("Connect");
    type.Method<&NetClient::SetKeepAlive>("SetKeepAlive");
    type.Property<&NetClient::ReceiveTimeout, &NetClient::SetReceiveTimeout>("ReceiveTimeout");
    type.Property<&NetClient::SendTimeout, &NetClient::SetSendTimeout>("SendTimeout");
    type.Method<&NetClient::SendMsg>("SendMsg");
    type.Method<&NetClient::StartReceive>("StartReceive");
    type.Method<&NetClient::Disconnect>("Disconnect");
    type.Method<&NetClient::Clear>("Clear");
    type.Property<&NetClient::WriteMessageCount>("WriteMessageCount");
    type.Property<&NetClient::ReadMessageCount>("ReadMessageCount");
    type.Method<&NetClient::PrintWriteQueueDebugLog>("PrintWriteQueueDebugLog");
    type.Method<&NetClient::PrintReadQueueDebugLog>("PrintReadQueueDebugLog");
    type.Event<&NetClient::DisconnectEvent>("DisconnectEvent");
    type.Event<&NetClient::ReceiveEvent>("ReceiveEvent");
    type.Field<&NetClient::sendMsgCountPerFrame>("sendMsgCountPerFrame");
    type.Field<&NetClient::minReadMsgCountPerFrame>("minReadMsgCountPerFrame");
    type.Field<&NetClient::maxReadMsgCountPerFrame>("maxReadMsgCountPerFrame");
    type.Field<&NetClient::OnWriteCountWarningEvent>("OnWriteCountWarningEvent");
    type.Field<&NetClient::OnReadCountWarningEvent>("OnReadCountWarningEvent");

    using Extensions = NetClientExtensions;
    // These functions live in NetClientExtensions but are registered on this same type, next to
    // the client's own methods.
    type.Method<&Extensions::ListenMessage>("ListenMessage");
    type.Method<&Extensions::UnlistenMessage>("UnlistenMessage");
    type.Method<&Extensions::ListenDisconnect>("ListenDisconnect");
    type.Method<&Extensions::UnlistenDisconnect>("UnlistenDisconnect");
    type.Method<&Extensions::SetIsNeedEncryptMsg>("SetIsNeedEncryptMsg");
    type.Method<&Extensions::TrySendEncryptKeyToServer>("TrySendEncryptKeyToServer");
    type.Method<&Extensions::ClearEncryptKey>("ClearEncryptKey");
    type.Method<&Extensions::TrySendEncryptMsg>("TrySendEncryptMsg");
    type.Method<&Extensions::EncryptMsg>("EncryptMsg");
    type.Method<&Extensions::DecryptMsg>("DecryptMsg");
}

// Registration is done here and not in the constructor, because a weak reference to the client
// exists only once a shared_ptr owns it. The frame listener and the Disposing handler hold it
// weakly; LiveClients holds the strong reference, so a client whose creator drops it still lives
// until Clear or Disposing releases it.
std::shared_ptr<NetClient> NetClient::Create() {
    auto client = std::make_shared<NetClient>(PassKey{});
    const std::weak_ptr<NetClient> weak = client;
    client->handle = SRPScheduler::Instance().AddFrameListener([weak] {
        if (const auto self = weak.lock()) {
            self->DeliverMessages();
        }
    });
    // A restart closes the sockets, and the scheduler lets go of the clients.
    client->disposing = SRPScheduler::Instance().Disposing.Add([weak] {
        if (const auto self = weak.lock()) {
            self->link->transport->Close(false);
            Engine::Service<Game::LiveClients>().Release(self.get());
        }
    });
    Engine::Service<Game::LiveClients>().Hold(client);
    return client;
}

NetClient::NetClient(PassKey) : link(std::make_shared<Link>()) {
    // A negative setting becomes 0, and with a bound of 0 ProcessReadBuffer accepts only empty
    // bodies.
    maxBodyLength = std::max<int64_t>(0, Engine::Settings::GetInteger("net.maxBodyLength", kDefaultMaxBodyLength));
    // Positions of the windows are 32-bit, and a frame must fit one with room for its length field.
    maxBodyLength = std::min<int64_t>(maxBodyLength, INT32_MAX / 2 - 4);
}

NetClient::~NetClient() {
    if (link->transport->HasSocket()) {
        link->transport->Close(false);
    }
}

std::string NetClient::Host() const {
    return link->HostText();
}

int32_t NetClient::Port() const {
    return link->PortNumber();
}

bool NetClient::IsConnected() const {
    return link->transport->IsConnected();
}

void NetClient::Raise(EngineEventID id, std::string reason) const {
    link->RaiseFromPool(id, std::move(reason));
}

// While a receive is running, the transport writes into readBuffer, so the window must not be
// replaced; the length is then kept for the next StartReceive. Otherwise a new, empty window of
// twice the length is made at once, for example 0x10000 bytes for a length of 0x8000.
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
    link->SetAddress(host, port);
    // A refused call answers false before Connect returns, while the other results arrive later in
    // a posted task. Callers must cope with both orders.
    if (resolving || link->transport->HasSocket() || port < 0 || port > 0xFFFF) {
        if (completeDelegate) {
            completeDelegate(false);
        }
        return;
    }
    resolving = true;
    // The delegate is called even when the client is gone by then; only the resolving flag needs
    // the client. Going through PostTask keeps both off the network thread.
    const auto report = [client = weak_from_this(), completeDelegate](bool connected) {
        SRPScheduler::Instance().PostTask([client, completeDelegate, connected] {
            if (const auto self = client.lock()) {
                self->resolving = false;
            }
            if (completeDelegate) {
                completeDelegate(connected);
            }
        });
    };
    // The link is captured by shared_ptr, so the address and the transport stay valid through
    // resolving and connecting even if the client is dropped.
    link->ResolveAndOpen(
        host, static_cast<uint16_t>(port), readLength,
        [shared = link, report] {
            shared->RaiseFromPool(EngineEventID::SOCKET_CONNECT_BEGIN, {});
            shared->transport->Connect(
                [shared, report](const Transport::Outcome& outcome) { ConnectCallback(shared, report, outcome); });
        },
        report);
}

void NetClient::ConnectCallback(const std::shared_ptr<Link>& link, const std::function<void(bool)>& report,
                                const Transport::Outcome& outcome) {
    if (outcome.failure == Transport::Failure::Closed) {
        return;
    }
    if (!outcome.Succeeded()) {
        Engine::Log::Error("[NetClient]Socket receive: {}", outcome.message);
        report(false);
        return;
    }
    // The success event is raised before the report is posted, so it precedes the task that runs
    // the connect delegate.
    link->RaiseFromPool(EngineEventID::SOCKET_CONNECT_SUCC, {});
    report(true);
}

// The option is applied to an existing socket, so calling this before Connect has made one throws.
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

// Without a socket the message is dropped silently; with a socket that is not connected, the
// client closes and tells its disconnect handlers. Otherwise the data is copied into a group, so
// the caller's bytes are free again on return.
void NetClient::SendMsg(ByteView data) {
    if (!link->transport->HasSocket()) {
        return;
    }
    if (!link->transport->IsConnected()) {
        CloseAndTell("Socket Is Not Connect");
        return;
    }
    std::unique_ptr<WriteMessageGroup> group;
    // Flush takes a group off the queue before sending it, so the group at the back has not
    // started and may still grow.
    if (!writeQueue.empty()) {
        group = std::move(writeQueue.back());
        writeQueue.pop_back();
    } else {
        group = WriteMessageGroup::Alloc();
    }
    // A group takes at least one message, whatever the scripts set: an empty one in the queue has nothing to send.
    if (group->TotalMessageCount() > 0 && group->TotalMessageCount() >= sendMsgCountPerFrame) {
        writeQueue.push_back(std::move(group));
        group = WriteMessageGroup::Alloc();
        // The count passed on leaves out the message now being added, which is stored only below.
        if (writeQueue.size() >= 10 && OnWriteCountWarningEvent) {
            CallWarning(OnWriteCountWarningEvent, WriteMessageCount());
        }
    }
    group->SetData(data);
    writeQueue.push_back(std::move(group));
    // While a group is in flight, GroupSent calls Flush and will reach this message; starting a
    // second group here would overwrite link->sending.
    if (!writing) {
        Flush();
    }
}

// Exceptions stop here because SendMsg calls this before it has stored its message; one that
// passed through would lose that message.
void NetClient::CallWarning(const CountWarning& warning, int32_t count) const {
    try {
        warning(count);
    } catch (const std::exception& exception) {
        Engine::Log::Error("{}", exception.what());
    }
}

// Starts the next queued group, or clears writing when there is none, which lets the next SendMsg
// start one itself. Call it only when no group is in flight.
void NetClient::Flush() {
    if (writeQueue.empty()) {
        writing = false;
        return;
    }
    std::unique_ptr<WriteMessageGroup> group = std::move(writeQueue.front());
    writeQueue.pop_front();
    if (!link->transport->IsConnected()) {
        writing = false;
        const std::string reason = "[NetClient]send error: Socket is not connected";
        Engine::Log::Error("[NetClient]Socket send error: Socket is not connected");
        Raise(EngineEventID::SOCKET_CONNECT_CLOSE, reason);
        Raise(EngineEventID::SOCKET_CONNECT_ERROR, reason);
        // The close event has just been raised with its reason, so CloseAndTell is told not to
        // raise it again.
        CloseAndTell({}, false);
        return;
    }
    const WriteMessage& message = group->GetWriteMessage();
    if (EngineEvents::BroadcastSocketEvent()) {
        // The body starts after the 4-byte length field. The event is built here, while the group
        // still belongs to the main thread, and it describes just the first message of the group.
        const ByteView body(message.Buffer() + message.ByteSended + 4, message.Length());
        EngineEvents::Broadcast(
            {EngineEventID::SOCKET_SEND_MESSAGE, MessageNumberOf(body), message.BufferLength() - message.ByteSended});
    }
    writing = true;
    {
        // The group and the flag change under one lock, so a thread that holds the lock does not
        // see inFlight set without its group.
        const std::lock_guard guard(link->lock);
        link->sending = std::move(group);
        link->inFlight = true;
    }
    // Only the first send of a group starts here; SendCompleted issues the following ones.
    SendCurrent(link, weak_from_this());
}

void NetClient::GroupSent() {
    // Frees the group first, so that its messages are back in the pool and link->sending is empty
    // before Flush starts another.
    WriteMessageGroup::Free(std::move(link->sending));
    Flush();
}

// Counts queued messages only: the group in flight has left writeQueue and is not included.
int32_t NetClient::WriteMessageCount() const {
    int32_t count = 0;
    for (const auto& group : writeQueue) {
        count += group->Payload();
    }
    return count;
}

// Starts one receive, and does nothing if one is already running. ReceiveCompleted calls it again
// after each chunk, so a single call keeps the reading going while the connection lasts.
void NetClient::StartReceive() {
    if (receiving) {
        return;
    }
    if (!link->transport->IsConnected()) {
        const std::string reason = "[NetClient]Socket receive: Socket is not connected";
        Engine::Log::Error("{}", reason);
        Raise(EngineEventID::SOCKET_CONNECT_CLOSE, reason);
        Raise(EngineEventID::SOCKET_CONNECT_ERROR, reason);
        CloseAndTell({}, false);
        return;
    }
    if (pendingReadLength) {
        // A length changed during the last receive: a window of the new size that keeps the bytes held.
        readLength = *std::exchange(pendingReadLength, std::nullopt);
        const int32_t held = readBuffer.Payload();
        // The window must hold the kept bytes plus one full read. With a new length of 100 and 250
        // bytes held, twice the length is only 200, so 350 is taken, and Prepare below then fits
        // without growing.
        NetBuffer resized(static_cast<int32_t>(std::min<int64_t>(
            std::max<int64_t>(2 * static_cast<int64_t>(readLength), held + static_cast<int64_t>(readLength)),
            INT32_MAX)));
        const int32_t at = resized.Prepare(held);
        std::copy_n(readBuffer.Buffer() + readBuffer.DataStart(), held, resized.Buffer() + at);
        resized.Submit(held);
        readBuffer = std::move(resized);
    }
    // Prepare may move the window, so it has to come before the pointer is taken. From here until
    // ReceiveCompleted the buffer must stay where it is, which the receiving flag guards.
    const int32_t position = readBuffer.Prepare(readLength);
    receiving = true;
    link->transport->Receive(readBuffer.Buffer() + position, static_cast<size_t>(readLength),
                             [shared = link, client = weak_from_this()](const Transport::Outcome& outcome) {
                                 ReceiveCallback(shared, client, outcome);
                             });
}

void NetClient::ReceiveCallback(const std::shared_ptr<Link>& link, const std::weak_ptr<NetClient>& client,
                                const Transport::Outcome& outcome) {
    if (outcome.failure == Transport::Failure::Closed) {
        return;
    }
    // Only a receive that brought bytes goes on to parsing. A successful one with 0 bytes takes
    // the same way as a failure: an error event, then closing on the main thread.
    if (outcome.Succeeded() && outcome.bytes > 0) {
        SRPScheduler::Instance().PostTask([client, length = static_cast<int32_t>(outcome.bytes)] {
            if (const auto self = client.lock()) {
                self->ReceiveCompleted(length);
            }
        });
        return;
    }
    if (outcome.Succeeded()) {
        link->RaiseFromPool(EngineEventID::SOCKET_CONNECT_ERROR, "Socket receive: length小于0");
    } else {
        Engine::Log::Error("Socket receive: {}", outcome.message);
        link->RaiseFromPool(EngineEventID::SOCKET_CONNECT_ERROR, fmt::format("Socket receive: {}", outcome.message));
    }
    SRPScheduler::Instance().PostTask([client] {
        if (const auto self = client.lock()) {
            self->receiving = false;
            self->CloseAndTell({});
        }
    });
}

void NetClient::ReceiveCompleted(int32_t length) {
    // Must be cleared before StartReceive, which would otherwise return at once. The connection is
    // checked again after parsing because an oversized body closes the socket there.
    receiving = false;
    ProcessReadBuffer(length);
    if (link->transport->IsConnected()) {
        StartReceive();
    }
}

// Adds the new bytes to the window and cuts off each complete frame. An incomplete frame stays for
// the next receive: of 14 bytes that begin with a length of 6, the first 10 are consumed and the
// last 4, the next length field, wait for their body.
void NetClient::ProcessReadBuffer(int32_t length) {
    if (!readBuffer.Submit(length)) {
        Engine::Log::Error("[NetClient]ProcessReadBuffer, NetClient receive buffer submit out of range.");
    }
    while (readBuffer.Payload() >= 4) {
        const uint8_t* start = readBuffer.Buffer() + readBuffer.DataStart();
        const uint32_t bodyLength = ReadLength32(start);
        // The length comes from the peer and is checked before it is narrowed to int32_t or waited
        // for. Past the bound, the held bytes are dropped and the client closes; bodies already in
        // readMessage stay there for delivery.
        if (bodyLength > maxBodyLength) {
            Engine::Log::Error("[NetClient]ProcessReadBuffer, a body of {} bytes passes the bound of {}", bodyLength,
                               maxBodyLength);
            readBuffer.Consume(readBuffer.Payload());
            CloseAndTell({});
            return;
        }
        if (static_cast<int64_t>(readBuffer.Payload()) < static_cast<int64_t>(bodyLength) + 4) {
            return;
        }
        const auto body = static_cast<int32_t>(bodyLength);
        readMessage.PushBuffer(start, 4, body);
        // Consume only moves positions and leaves the bytes in place, so start can still be read
        // for the event below.
        readBuffer.Consume(body + 4);
        if (EngineEvents::BroadcastSocketEvent()) {
            EngineEvents::Broadcast(
                {EngineEventID::SOCKET_RECV_MESSAGE, MessageNumberOf(ByteView(start + 4, bodyLength)), body});
        }
    }
}

// Runs once per frame and hands out part of the backlog, so that a burst is spread over several
// frames.
void NetClient::DeliverMessages() {
    const int32_t waiting = ReadMessageCount();
    if (waiting == 0) {
        return;
    }
    // A handler may drop the last reference to the client.
    const std::shared_ptr<NetClient> keep = shared_from_this();
    // A fifth of the backlog, kept between the two limits. With a minimum of 5 and a maximum of
    // 50, 10 waiting give 5, 100 give 20 and 1000 give 50; 3 waiting give 3.
    const int32_t fifth = waiting / 5;
    const int32_t count = fifth < minReadMsgCountPerFrame ? std::min(minReadMsgCountPerFrame, waiting)
                                                          : std::min(maxReadMsgCountPerFrame, fifth);
    for (int32_t i = 0; i < count && ReadMessageCount() > 0; ++i) {
        const int32_t length = readMessage.PeekBufferLength();
        if (messageBuffer.size() < static_cast<size_t>(length)) {
            messageBuffer = Engine::Bytes(static_cast<size_t>(length));
        }
        // The body is copied into messageBuffer, which the next message overwrites. A handler that
        // needs the bytes after it returns must copy them.
        readMessage.PopBuffer(messageBuffer.data());
        const ByteView body(messageBuffer.data(), static_cast<size_t>(length));
        ReceiveEvent.ForEach(Engine::Walk::Snapshot, [&](const auto& handler) {
            // Caught for each handler, so one that throws does not keep the body from the others
            // or stop the loop.
            try {
                handler(body, length);
            } catch (const std::exception& exception) {
                Engine::Log::Error("[NetClient]ProcessReadBuffer, Exception, {}", exception.what());
            }
        });
    }
    // The test uses the backlog from before this delivery, the reported count the one after it.
    // With a maximum of 50, 501 waiting trigger the warning and, if no handler changes the queue,
    // 451 are reported.
    if (waiting > 10 * maxReadMsgCountPerFrame && OnReadCountWarningEvent) {
        CallWarning(OnReadCountWarningEvent, ReadMessageCount());
    }
}

// Gathers the unsent queued frames into one block, gives it to the link with a time limit, then
// closes and tells the handlers. If the client is not connected it returns without telling anyone.
// The group in flight is not in writeQueue, so it is not part of the block.
void NetClient::Disconnect() {
    if (!link->transport->HasSocket() || !link->transport->IsConnected()) {
        return;
    }
    Engine::Bytes frames;
    for (const auto& group : writeQueue) {
        for (int32_t i = group->CurIndex(); i < group->TotalMessageCount(); ++i) {
            const WriteMessage& message = group->MessageAt(i);
            frames.insert(frames.end(), message.Buffer(), message.Buffer() + message.BufferLength());
        }
    }
    writeQueue.clear();
    const int32_t timeout = link->transport->SendTimeout();
    const auto wait = timeout > 0 ? std::chrono::milliseconds(timeout) : kDefaultDisconnectWait;
    const std::string error = link->SendLastFrames(std::move(frames), wait);
    // A failure to send the last frames is only logged; closing and telling go ahead regardless.
    if (!error.empty()) {
        Engine::Log::Error("[NetClient]Socket disconnect: {}", error);
    }
    Raise(EngineEventID::SOCKET_CONNECT_CLOSE, "DisConnect");
    link->transport->Close(true);
    TellDisconnect();
}

// Closes without sending what is queued, unlike Disconnect. Callers that have already raised the
// close event pass false for raiseClose.
void NetClient::CloseAndTell(std::string reason, bool raiseClose) {
    if (raiseClose) {
        Raise(EngineEventID::SOCKET_CONNECT_CLOSE, std::move(reason));
    }
    link->transport->Close(false);
    TellDisconnect();
}

void NetClient::TellDisconnect() {
    // A handler that sends or receives finds the socket closed and closes again; telling it again would recurse
    // without end.
    if (tellingDisconnect) {
        return;
    }
    // A handler may call Clear, which can drop the last other reference; without this one,
    // resetting the flag below would write to a destroyed object.
    const std::shared_ptr<NetClient> keep = shared_from_this();
    tellingDisconnect = true;
    DisconnectEvent.ForEach(Engine::Walk::Snapshot, [](const auto& handler) {
        try {
            handler();
        } catch (const std::exception& exception) {
            Engine::Log::Exception(exception);
        }
    });
    tellingDisconnect = false;
}

// Drops the handlers and takes the client out of the scheduler and LiveClients. The socket is not
// closed here but by the destructor, once the last reference goes. The local reference keeps the
// object valid while Release runs, and a second call finds no handle and only clears handlers.
void NetClient::Clear() {
    const std::shared_ptr<NetClient> keep = shared_from_this();
    DisconnectEvent.Clear();
    ReceiveEvent.Clear();
    OnWriteCountWarningEvent = nullptr;
    OnReadCountWarningEvent = nullptr;
    if (handle) {
        SRPScheduler::Instance().RemoveFrameListener(handle);
        handle = {};
        disposing.Reset();
        Engine::Service<Game::LiveClients>().Release(this);
    }
}

namespace {

/// `title` holds the total's place.
void LogCounts(std::string_view title, const std::map<uint16_t, int32_t>& counts) {
    std::vector<std::pair<uint16_t, int32_t>> infos(counts.begin(), counts.end());
    // The map yields ascending numbers and the stable sort keeps that order among equal counts: 3
    // seen twice, 7 five times and 9 twice print as 7, 3, 9 with a total of 9.
    std::stable_sort(infos.begin(), infos.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    int32_t total = 0;
    for (const auto& info : infos) {
        total += info.second;
    }
    std::string line = fmt::vformat(title, fmt::make_format_args(total));
    for (const auto& [number, count] : infos) {
        line += fmt::format("[{}] {}\t", number, count);
    }
    Engine::Log::Error("{}", line);
}

}  // namespace

void NetClient::PrintWriteQueueDebugLog() const {
    std::map<uint16_t, int32_t> counts;
    for (const auto& group : writeQueue) {
        for (int32_t i = 0; i < group->TotalMessageCount(); ++i) {
            const WriteMessage& message = group->MessageAt(i);
            // Skips the 4-byte length field, since the message number is the first two bytes of
            // the body.
            ++counts[MessageNumberOf(ByteView(message.Buffer() + 4, message.Length()))];
        }
    }
    LogCounts("total write buffer:{}\t", counts);
}

void NetClient::PrintReadQueueDebugLog() const {
    std::map<uint16_t, int32_t> counts;
    // Only reads the waiting bodies, so logging does not change what DeliverMessages will hand
    // out.
    readMessage.ForEach([&](ByteView body) { ++counts[MessageNumberOf(body)]; });
    LogCounts("total read buffer:{}\t", counts);
}

}  // namespace SrpEngine::Modules
