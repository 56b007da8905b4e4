#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "net/Transport.h"

namespace Game {

/// What a socket client shares with the network thread: the socket, whether a send is in flight, and the closing
/// handshake that sends the last frames after it. It lives as long as an operation is outstanding, so a completion
/// never reaches a destroyed client's memory. Both socket clients build on it.
class ClosingLink : public std::enable_shared_from_this<ClosingLink> {
public:
    virtual ~ClosingLink() = default;

    /// Network thread: the send in flight is done or has failed. Gives true when a closing waits for it, which then
    /// goes on to the last frames or ends with the failure.
    bool EndFlight(const Transport::Outcome& outcome);

    /// Looks the host up and opens a socket with a receive buffer of this size (0 leaves it to the system). On the
    /// network thread: `opened` once the socket is ready to connect, or `report(false)` after a failure is logged.
    void ResolveAndOpen(std::string host, uint16_t port, int receiveBufferSize, std::function<void()> opened,
                        std::function<void(bool)> report);

    /// Main thread: sends `frames` after the send in flight and waits at most `wait` for both. Gives the failure's
    /// text, or empty text when all went out.
    std::string SendLastFrames(Engine::Bytes frames, std::chrono::milliseconds wait);

    std::shared_ptr<Transport> transport = Transport::Create();
    mutable std::mutex lock;
    bool inFlight = false;  ///< Under the lock.

private:
    /// Under the lock.
    void WriteFinalFrames();
    void Finish(std::string error);

    std::condition_variable finishedSignal;
    bool closing = false;
    bool finished = false;
    std::string finishError;
    Engine::Bytes finalFrames;
};

}  // namespace Game
