#pragma once

// Private to this folder.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include <curl/curl.h>

#include "engine/base/Event.h"
#include "engine/web/WebRequest.h"

namespace Engine {

/// The transfer thread's record of one request. The thread fills it; the main thread empties it each frame.
struct Transfer {
    explicit Transfer(WebRequest& request);
    ~Transfer();

    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};

    std::mutex mutex;
    std::deque<Bytes> pieces;
    size_t backlog = 0;  ///< Bytes in `pieces`.
    bool paused = false;
    bool refused = false;  ///< The handler refused a piece; the thread stops the transfer.
    bool aborted = false;
    bool statusKnown = false;
    long responseCode = 0;
    int64_t contentLength = -1;
    std::vector<std::pair<std::string, std::string>> responseHeaders;
    bool finished = false;
    CURLcode outcome = CURLE_OK;
};

/// Runs every transfer on one thread over a multi handle, and delivers results while the frame polls transfers.
class WebTransfers {
public:
    /// Bytes that a transfer may hold for the main thread before it pauses.
    static constexpr size_t kMaxBacklog = 1 << 20;

    WebTransfers();
    WebTransfers(const WebTransfers&) = delete;
    WebTransfers& operator=(const WebTransfers&) = delete;
    ~WebTransfers();

    void Start(std::shared_ptr<WebRequest> request);
    void Abort(WebRequest& request);

    /// The library's callbacks, on the transfer thread; `user` is the Transfer.
    static size_t OnData(char* data, size_t size, size_t count, void* user);
    static size_t OnHeader(char* data, size_t size, size_t count, void* user);

private:
    enum class Command { Add, Resume, Stop };

    void Run();
    void Obey(Command command, const std::shared_ptr<Transfer>& transfer);
    void Finish(Transfer& transfer, CURLcode outcome);
    void Tell(Command command, std::shared_ptr<Transfer> transfer);

    void Poll();
    /// Hands the body on; answers whether the transfer is over and all of it delivered.
    bool Deliver(WebRequest& request, Transfer& transfer);
    void Complete(WebRequest& request, Transfer& transfer);

    CURLM* multi = nullptr;
    std::thread thread;

    std::mutex commandMutex;
    std::vector<std::pair<Command, std::shared_ptr<Transfer>>> commands;
    bool stopping = false;

    // The transfer thread's own.
    std::unordered_map<CURL*, std::shared_ptr<Transfer>> running;

    // The main thread's own.
    std::vector<std::shared_ptr<WebRequest>> active;
    Subscription polling;
};

}  // namespace Engine
