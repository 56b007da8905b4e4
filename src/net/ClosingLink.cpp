#include "net/ClosingLink.h"

#include <utility>

#include "engine/base/Log.h"

namespace Game {

bool ClosingLink::EndFlight(const Transport::Outcome& outcome) {
    const std::lock_guard guard(lock);
    inFlight = false;
    if (!closing) {
        return false;
    }
    if (outcome.Succeeded()) {
        WriteFinalFrames();
    } else {
        Finish(outcome.message);
    }
    return true;
}

void ClosingLink::ResolveAndOpen(std::string host, uint16_t port, int receiveBufferSize, std::function<void()> opened,
                                 std::function<void(bool)> report) {
    transport->Resolve(std::move(host), port,
                       [link = shared_from_this(), receiveBufferSize, opened = std::move(opened),
                        report = std::move(report)](bool found, const std::string& error) {
                           if (!found) {
                               if (error.empty()) {
                                   Engine::Log::Error("[NetClient]Connect failed: can not resolve DNS.");
                               } else {
                                   Engine::Log::Error("[NetClient]Connect failed: {}", error);
                               }
                               report(false);
                               return;
                           }
                           if (const std::string failure = link->transport->Open(receiveBufferSize); !failure.empty()) {
                               Engine::Log::Error("[NetClient]Connect failed: {}", failure);
                               report(false);
                               return;
                           }
                           opened();
                       });
}

std::string ClosingLink::SendLastFrames(Engine::Bytes frames, std::chrono::milliseconds wait) {
    std::unique_lock guard(lock);
    closing = true;
    finished = false;
    finalFrames = std::move(frames);
    if (!inFlight) {
        WriteFinalFrames();
    }
    if (!finishedSignal.wait_for(guard, wait, [&] { return finished; })) {
        return "the last messages were not sent in time";
    }
    return finishError;
}

void ClosingLink::WriteFinalFrames() {
    if (finalFrames.empty()) {
        Finish({});
        return;
    }
    // The closing stops waiting after its time-out, and the client may go before the write ends: the completion
    // keeps the link and the bytes that the write reads.
    auto frames = std::make_shared<Engine::Bytes>(std::exchange(finalFrames, {}));
    transport->Write(frames->data(), frames->size(),
                     [self = shared_from_this(), frames](const Transport::Outcome& outcome) {
                         const std::lock_guard guard(self->lock);
                         self->Finish(outcome.Succeeded() ? std::string() : outcome.message);
                     });
}

void ClosingLink::Finish(std::string error) {
    finished = true;
    finishError = std::move(error);
    finishedSignal.notify_all();
}

}  // namespace Game
