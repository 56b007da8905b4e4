#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Bytes.h"

namespace Game {

/// One TCP stream socket, IPv4 or IPv6, on the network thread: resolution, connect, send and receive complete there.
/// Any thread may start an operation; at most one send and one receive are outstanding at a time. Its owner keeps
/// the buffers of an operation alive and unchanged until the operation completes.
class Transport : public std::enable_shared_from_this<Transport> {
public:
    enum class Failure {
        None,
        Closed,  ///< The socket was closed under the operation.
        Other,
    };

    struct Outcome {
        Failure failure = Failure::None;
        std::string message;  ///< The failure's text.
        size_t bytes = 0;

        bool Succeeded() const { return failure == Failure::None; }
    };

    using Completion = std::function<void(const Outcome& outcome)>;

    /// `found` is false when the name has no address; a failed look-up also reports its text.
    using Resolved = std::function<void(bool found, const std::string& error)>;

    static std::shared_ptr<Transport> Create();
    ~Transport();

    /// Looks the host up and keeps its first address; a literal address resolves to itself.
    void Resolve(std::string host, uint16_t port, Resolved done);

    /// Network thread, after a resolution that found an address: makes the socket of its family and sets its
    /// receive-buffer size (none when 0 or less). Gives the failure's text, or an empty one.
    std::string Open(int receiveBufferSize);

    void Connect(Completion done);

    /// Sends some of the bytes; `bytes` tells how many went.
    void Send(const uint8_t* data, size_t length, Completion done);

    /// Writes all the bytes, or fails.
    void Write(const uint8_t* data, size_t length, Completion done);

    /// Receives up to `length` bytes; 0 bytes means the peer closed the stream.
    void Receive(uint8_t* data, size_t length, Completion done);

    /// Shuts the stream down in both directions first when asked. Outstanding operations end as Closed.
    void Close(bool shutdownFirst);

    bool HasSocket() const { return hasSocket.load(std::memory_order_acquire); }
    bool IsConnected() const { return connected.load(std::memory_order_acquire); }

    /// Times in milliseconds, rounded up to whole seconds for the system.
    void SetKeepAlive(bool on, uint32_t idleMilliseconds, uint32_t intervalMilliseconds);

    /// Milliseconds; 0 is none.
    void SetReceiveTimeout(int milliseconds);
    void SetSendTimeout(int milliseconds);
    int ReceiveTimeout() const { return receiveTimeout; }
    int SendTimeout() const { return sendTimeout; }

    struct Socket;

private:
    Transport();

    std::unique_ptr<Socket> socket;
    std::atomic<bool> hasSocket = false;
    std::atomic<bool> connected = false;
    std::atomic<int> receiveTimeout = 0;
    std::atomic<int> sendTimeout = 0;
};

/// Starts the network thread. A service that holds transports asks for it in its constructor, and so outlives it.
void StartNetThread();

/// The hardware address of the first network interface that has one, in the system's text form; empty when none.
std::string FirstHardwareAddress();

/// The text form of the first of these addresses, in the order the system lists the interfaces, that is not empty;
/// an address of zeros, as loopback has, counts as empty.
std::string FirstHardwareAddress(const std::vector<Engine::Bytes>& addresses);

}  // namespace Game
