#pragma once

#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Testing {

/// The server side of a test: one listening socket on loopback and the one connection it accepts, driven by the test
/// with blocking calls that give up after a generous bound.
class LoopbackPeer {
public:
    explicit LoopbackPeer(bool ipv6 = false) : ipv6(ipv6) {
        listener = socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
        sockaddr_storage address{};
        socklen_t length = 0;
        if (ipv6) {
            auto& in6 = reinterpret_cast<sockaddr_in6&>(address);
            in6.sin6_family = AF_INET6;
            in6.sin6_addr = in6addr_loopback;
            length = sizeof in6;
        } else {
            auto& in4 = reinterpret_cast<sockaddr_in&>(address);
            in4.sin_family = AF_INET;
            in4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            length = sizeof in4;
        }
        if (bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(listener, 4) != 0) {
            throw std::runtime_error("cannot listen on loopback");
        }
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(ipv6 ? reinterpret_cast<sockaddr_in6&>(address).sin6_port
                          : reinterpret_cast<sockaddr_in&>(address).sin_port);
    }

    ~LoopbackPeer() {
        Close();
        close(listener);
    }

    std::string Host() const { return ipv6 ? "::1" : "127.0.0.1"; }

    /// False when nobody connected in time.
    bool Accept() {
        if (!Wait(listener, POLLIN)) {
            return false;
        }
        connection = accept(listener, nullptr, nullptr);
        return connection >= 0;
    }

    void Send(const std::vector<uint8_t>& bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                throw std::runtime_error("the peer could not send");
            }
            sent += static_cast<size_t>(n);
        }
    }

    /// Exactly `count` bytes, or what came before the stream ended or the time ran out.
    std::vector<uint8_t> Read(size_t count) {
        std::vector<uint8_t> bytes(count);
        size_t received = 0;
        while (received < count && Wait(connection, POLLIN)) {
            const ssize_t n = recv(connection, bytes.data() + received, count - received, 0);
            if (n <= 0) {
                break;
            }
            received += static_cast<size_t>(n);
        }
        bytes.resize(received);
        return bytes;
    }

    /// Appends what has arrived by now, without waiting; false once the stream has ended.
    bool ReadAvailable(std::vector<uint8_t>& bytes) {
        uint8_t chunk[65536];
        for (;;) {
            const ssize_t n = recv(connection, chunk, sizeof chunk, MSG_DONTWAIT);
            if (n == 0) {
                return false;
            }
            if (n < 0) {
                return true;
            }
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
    }

    /// True when the client has ended the stream and sent nothing more.
    bool ReadsEnd() {
        uint8_t byte = 0;
        return Wait(connection, POLLIN) && recv(connection, &byte, 1, 0) == 0;
    }

    void Close() {
        if (connection >= 0) {
            close(connection);
            connection = -1;
        }
    }

    /// Ends the connection with a reset rather than an orderly close.
    void Reset() {
        const linger hard{1, 0};
        setsockopt(connection, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        Close();
    }

    int port = 0;

private:
    static bool Wait(int descriptor, short events) {
        pollfd entry{descriptor, events, 0};
        return poll(&entry, 1, 20000) == 1;
    }

    bool ipv6;
    int listener = -1;
    int connection = -1;
};

/// A frame: the 4-byte little-endian length and the body.
inline std::vector<uint8_t> Frame(const std::vector<uint8_t>& body) {
    const auto length = static_cast<uint32_t>(body.size());
    std::vector<uint8_t> frame{static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                               static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24)};
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

inline std::vector<uint8_t> BytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

}  // namespace Testing
