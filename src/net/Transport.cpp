#include "net/Transport.h"

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

#include <asio.hpp>
#include <fmt/format.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <netpacket/packet.h>
#include <sys/socket.h>

#include "core/engine/SRPScheduler.h"
#include "engine/base/Service.h"
#include "net/EngineEvents.h"

namespace Game {

namespace {

/// The thread on which every socket operation runs and completes, a service. Handing all of them to one thread
/// keeps each socket object to one thread at a time.
class NetThread {
public:
    NetThread() : work(asio::make_work_guard(io)) {
        // Completions post to the scheduler and broadcast on the event bus, so both must outlive this thread.
        SrpEngine::Modules::SRPScheduler::Instance();
        Engine::Service<SrpEngine::Modules::EngineEvents>();
        thread = std::thread([this] { io.run(); });
    }

    ~NetThread() {
        {
            const std::lock_guard guard(lock);
            for (const auto& weak : live) {
                if (const auto transport = weak.lock()) {
                    transport->Close(false);
                }
            }
        }
        work.reset();
        thread.join();
    }

    void Track(const std::shared_ptr<Transport>& transport) {
        const std::lock_guard guard(lock);
        std::erase_if(live, [](const std::weak_ptr<Transport>& weak) { return weak.expired(); });
        live.push_back(transport);
    }

    asio::io_context io;

private:
    asio::executor_work_guard<asio::io_context::executor_type> work;
    std::thread thread;
    std::mutex lock;
    std::vector<std::weak_ptr<Transport>> live;
};

}  // namespace

void StartNetThread() {
    Engine::Service<NetThread>();
}

namespace {

Transport::Outcome OutcomeOf(const asio::error_code& error, size_t bytes) {
    if (!error) {
        return {Transport::Failure::None, {}, bytes};
    }
    const bool closed = error == asio::error::operation_aborted || error == asio::error::bad_descriptor;
    return {closed ? Transport::Failure::Closed : Transport::Failure::Other, error.message(), bytes};
}

int WholeSeconds(uint32_t milliseconds) {
    return static_cast<int>(std::max<uint64_t>(1, (static_cast<uint64_t>(milliseconds) + 999) / 1000));
}

}  // namespace

struct Transport::Socket {
    explicit Socket(asio::io_context& io) : io(io), stream(io), resolver(io) {}

    asio::io_context& io;
    asio::ip::tcp::socket stream;
    asio::ip::tcp::resolver resolver;
    asio::ip::tcp::endpoint endpoint;
};

Transport::Transport() : socket(std::make_unique<Socket>(Engine::Service<NetThread>().io)) {}

Transport::~Transport() = default;

std::shared_ptr<Transport> Transport::Create() {
    std::shared_ptr<Transport> transport(new Transport());
    Engine::Service<NetThread>().Track(transport);
    return transport;
}

void Transport::Resolve(std::string host, uint16_t port, Resolved done) {
    asio::dispatch(socket->io, [self = shared_from_this(), host = std::move(host), port, done = std::move(done)] {
        self->socket->resolver.async_resolve(
            host, std::to_string(port),
            [self, done](const asio::error_code& error, const asio::ip::tcp::resolver::results_type& results) {
                const bool noAddress = error == asio::error::host_not_found ||
                                       error == asio::error::host_not_found_try_again ||
                                       error == asio::error::no_data || (!error && results.empty());
                if (error || results.empty()) {
                    done(false, noAddress ? std::string() : error.message());
                    return;
                }
                self->socket->endpoint = results.begin()->endpoint();
                done(true, {});
            });
    });
}

std::string Transport::Open(int receiveBufferSize) {
    asio::error_code error;
    socket->stream.open(socket->endpoint.protocol(), error);
    if (error) {
        return error.message();
    }
    hasSocket.store(true, std::memory_order_release);
    if (receiveBufferSize > 0) {
        socket->stream.set_option(asio::socket_base::receive_buffer_size(receiveBufferSize), error);
        if (error) {
            return error.message();
        }
    }
    return {};
}

void Transport::Connect(Completion done) {
    asio::dispatch(socket->io, [self = shared_from_this(), done = std::move(done)] {
        self->socket->stream.async_connect(self->socket->endpoint, [self, done](const asio::error_code& error) {
            if (!error) {
                self->connected.store(true, std::memory_order_release);
            }
            done(OutcomeOf(error, 0));
        });
    });
}

void Transport::Send(const uint8_t* data, size_t length, Completion done) {
    asio::dispatch(socket->io, [self = shared_from_this(), data, length, done = std::move(done)] {
        self->socket->stream.async_write_some(
            asio::buffer(data, length),
            [self, done](const asio::error_code& error, size_t sent) { done(OutcomeOf(error, sent)); });
    });
}

void Transport::Write(const uint8_t* data, size_t length, Completion done) {
    asio::dispatch(socket->io, [self = shared_from_this(), data, length, done = std::move(done)] {
        asio::async_write(self->socket->stream, asio::buffer(data, length),
                          [self, done](const asio::error_code& error, size_t sent) { done(OutcomeOf(error, sent)); });
    });
}

void Transport::Receive(uint8_t* data, size_t length, Completion done) {
    asio::dispatch(socket->io, [self = shared_from_this(), data, length, done = std::move(done)] {
        self->socket->stream.async_read_some(
            asio::buffer(data, length), [self, done](const asio::error_code& error, size_t received) {
                // The end of the stream is a receive of 0 bytes.
                done(error == asio::error::eof ? Outcome{} : OutcomeOf(error, received));
            });
    });
}

void Transport::Close(bool shutdownFirst) {
    connected.store(false, std::memory_order_release);
    asio::dispatch(socket->io, [self = shared_from_this(), shutdownFirst] {
        asio::error_code ignored;
        self->socket->resolver.cancel();
        if (shutdownFirst) {
            self->socket->stream.shutdown(asio::socket_base::shutdown_both, ignored);
        }
        self->socket->stream.close(ignored);
    });
}

void Transport::SetKeepAlive(bool on, uint32_t idleMilliseconds, uint32_t intervalMilliseconds) {
    asio::dispatch(socket->io, [self = shared_from_this(), on, idleMilliseconds, intervalMilliseconds] {
        auto& stream = self->socket->stream;
        if (!stream.is_open()) {
            return;
        }
        const int handle = stream.native_handle();
        const int enabled = on ? 1 : 0;
        const int idle = WholeSeconds(idleMilliseconds);
        const int interval = WholeSeconds(intervalMilliseconds);
        setsockopt(handle, SOL_SOCKET, SO_KEEPALIVE, &enabled, sizeof enabled);
        setsockopt(handle, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
        setsockopt(handle, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    });
}

namespace {

void SetTimeout(Transport::Socket& socket, int option, int milliseconds) {
    if (!socket.stream.is_open()) {
        return;
    }
    timeval value{};
    value.tv_sec = std::max(milliseconds, 0) / 1000;
    value.tv_usec = (std::max(milliseconds, 0) % 1000) * 1000;
    setsockopt(socket.stream.native_handle(), SOL_SOCKET, option, &value, sizeof value);
}

}  // namespace

void Transport::SetReceiveTimeout(int milliseconds) {
    receiveTimeout = milliseconds;
    asio::dispatch(socket->io,
                   [self = shared_from_this(), milliseconds] { SetTimeout(*self->socket, SO_RCVTIMEO, milliseconds); });
}

void Transport::SetSendTimeout(int milliseconds) {
    sendTimeout = milliseconds;
    asio::dispatch(socket->io,
                   [self = shared_from_this(), milliseconds] { SetTimeout(*self->socket, SO_SNDTIMEO, milliseconds); });
}

std::string FirstHardwareAddress() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return {};
    }
    std::vector<Engine::Bytes> addresses;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (entry->ifa_addr && entry->ifa_addr->sa_family == AF_PACKET) {
            const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
            const size_t length = std::min<size_t>(link->sll_halen, sizeof link->sll_addr);
            addresses.emplace_back(link->sll_addr, link->sll_addr + length);
        }
    }
    freeifaddrs(list);
    return FirstHardwareAddress(addresses);
}

std::string FirstHardwareAddress(const std::vector<Engine::Bytes>& addresses) {
    for (const Engine::Bytes& address : addresses) {
        if (std::all_of(address.begin(), address.end(), [](uint8_t byte) { return byte == 0; })) {
            continue;
        }
        std::string text;
        for (const uint8_t byte : address) {
            text += fmt::format("{:02X}", byte);
        }
        return text;
    }
    return {};
}

}  // namespace Game
