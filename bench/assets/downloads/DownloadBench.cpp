/*
 * Times four 50 MB downloads at once from one loopback server in three ways: through the engine's
 * web requests and download handlers, through a libcurl loop that feeds a writer thread, and
 * through the same loop with the bytes dropped. The engine's path is driven by stepping frames
 * until each handler has reported. In the libcurl path, `Receive` fills a buffer on the receiving
 * thread, `Flush` swaps it for an empty one, and the writer thread saves it and puts it back for
 * reuse. Files may be closed only after a last flush and a drain, since queued pieces still point
 * at them.
 */
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include <curl/curl.h>

#include "assets/downloads/DownloadBufferMgr.h"
#include "assets/downloads/DownloadHandlerBundle.h"
#include "engine/base/Log.h"
#include "engine/device/Application.h"
#include "engine/scene/Runtime.h"
#include "engine/web/WebRequest.h"
#include "support/Goal.h"
#include "support/HttpServer.h"
#include "support/TempFolder.h"

namespace Game {
namespace {

constexpr int kDownloads = 4;
// 52,428,800 bytes, which fits the `int32_t` that the handler takes as its expected size.
constexpr size_t kBodySize = 50u << 20;
constexpr size_t kServedPiece = 256u << 10;
constexpr int32_t kBufferSize = 4 << 20;

/// Serves 50 MB bodies from loopback in pieces of one shared block, so that the server holds no whole body.
class BodyServer {
public:
    BodyServer() : block(kServedPiece) {
        for (size_t i = 0; i < block.size(); ++i) {
            // The values run from 0 to 250 and repeat every 251 bytes: index 9 gives 279 % 251 =
            // 28.
            block[i] = static_cast<char>(i * 31 % 251);
        }
        server.server.Get("/body", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(kBodySize, "application/octet-stream",
                                          [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                              // The server asks again until the whole length is
                                              // sent, so a full body takes 200 pieces of 256 KB.
                                              // Every piece starts at the block's beginning
                                              // whatever the offset, and the minimum keeps the
                                              // last one from overrunning the body.
                                              const size_t piece = std::min(length, block.size());
                                              static_cast<void>(offset);
                                              return sink.write(block.data(), piece);
                                          });
        });
        server.Start();
    }

    std::string Url() const { return server.Url("/body"); }

private:
    std::vector<char> block;
    // Declared after `block`, so it is destroyed first, while the bytes that its handler reads
    // still exist.
    Testing::HttpServer server;
};

BodyServer& Server() {
    // Built on the first call. The language makes that initialization thread-safe, which matters
    // because `Download` calls this from its receiving thread.
    static BodyServer server;
    return server;
}

void ThroughTheBuffers(benchmark::State& state) {
    Testing::TempFolder folder;
    Engine::Runtime runtime{{.frameStep = 0.02}};
    Engine::Service<Engine::Console>().enabled = false;
    std::filesystem::create_directories(folder / "package");
    Engine::Application::SetFolders(folder / "package", folder / "data");
    for (int i = 0; i < kDownloads; ++i) {
        DownloadBufferMgr::CreateBuffer(kBufferSize);
    }
    for (auto _ : state) {
        int done = 0;
        std::vector<std::shared_ptr<Engine::WebRequest>> requests;
        std::vector<std::shared_ptr<DownloadHandlerBundle>> handlers;
        for (int i = 0; i < kDownloads; ++i) {
            // A failure adds 1000, so it ends the wait below instead of leaving it short of four
            // for good, and the total still tells it from success: three successes and a failure
            // make 1003.
            auto handler = std::make_shared<DownloadHandlerBundle>(
                (folder / fmt::format("ours{}.bin", i)).string(), static_cast<int32_t>(kBodySize),
                [&done](bool success, int32_t) { done += success ? 1 : 1000; }, i);
            auto request = Engine::WebRequest::Get(Server().Url());
            request->SetDownloadHandler(handler);
            // The lambda holds its own reference to the handler, so moving the local pointer into
            // the vector below does not affect it.
            request->Send([handler](Engine::WebRequest&) { handler->OnDestroy(); });
            requests.push_back(std::move(request));
            handlers.push_back(std::move(handler));
        }
        while (done < kDownloads) {
            runtime.StepFrame();
            DownloadBufferMgr::Update();
        }
        if (done != kDownloads) {
            state.SkipWithError("a download failed");
        }
        std::filesystem::remove_all(folder / "data");
    }
}

constexpr size_t kWriterBuffer = 512u << 10;

/// Takes full buffers from the receiving thread and writes them to their files on a thread of its own.
class Writer {
public:
    // The file is borrowed: the writer never closes it, and whoever pushes a piece must keep the
    // file open until that piece is written.
    struct Piece {
        std::FILE* file;
        std::vector<char> bytes;
    };

    Writer() : thread([this] { Run(); }) {}

    // `Run` returns only once the queue is empty, so pieces pushed before this point are still
    // written before the join ends.
    ~Writer() {
        {
            const std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_one();
        thread.join();
    }

    void Push(Piece piece) {
        {
            const std::lock_guard lock(mutex);
            queue.push_back(std::move(piece));
        }
        wake.notify_one();
    }

    /// An empty buffer of the writer's size, reused where one has come back.
    std::vector<char> Take() {
        const std::lock_guard lock(mutex);
        if (spare.empty()) {
            std::vector<char> fresh;
            // Reserving the full size up front lets `Receive` fill the buffer without a
            // reallocation.
            fresh.reserve(kWriterBuffer);
            return fresh;
        }
        std::vector<char> buffer = std::move(spare.back());
        spare.pop_back();
        return buffer;
    }

    /// Waits until everything pushed is on disk.
    void Drain() {
        std::unique_lock lock(mutex);
        // An empty queue is not enough: the last piece leaves the queue before it is written, and
        // `writing` covers that gap.
        drained.wait(lock, [this] { return queue.empty() && !writing; });
    }

private:
    void Run() {
        std::unique_lock lock(mutex);
        while (true) {
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            // The queue is tested rather than `stopping`, so a stop request takes effect only
            // after the remaining pieces are done.
            if (queue.empty()) {
                return;
            }
            Piece piece = std::move(queue.front());
            queue.pop_front();
            writing = true;
            // The write runs unlocked so that the receiving thread can push and take buffers
            // meanwhile.
            lock.unlock();
            std::fwrite(piece.bytes.data(), 1, piece.bytes.size(), piece.file);
            // Clearing keeps the capacity, which is what makes the returned buffer worth reusing.
            piece.bytes.clear();
            lock.lock();
            writing = false;
            spare.push_back(std::move(piece.bytes));
            if (queue.empty()) {
                drained.notify_all();
            }
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable drained;
    std::deque<Piece> queue;
    std::vector<std::vector<char>> spare;
    bool writing = false;
    bool stopping = false;
    // Declared last, so that the mutex, conditions, queue and flags are all constructed before
    // `Run` starts using them.
    std::thread thread;
};

/// One download's end of the receiving thread: bytes gather in a buffer that goes to the writer when full.
struct Receiver {
    Writer* writer;
    std::FILE* file;
    std::vector<char> buffer;

    // Static because libcurl calls a plain function pointer; the object arrives through
    // `CURLOPT_WRITEDATA`. libcurl takes any return value other than the full length as a write
    // error and ends the transfer.
    static size_t Receive(char* data, size_t size, size_t count, void* self) {
        auto& receiver = *static_cast<Receiver*>(self);
        const size_t length = size * count;
        for (size_t done = 0; done < length;) {
            // Never goes past the buffer's end. With 520,000 bytes held and 16,384 arriving, the
            // first 4,288 fill it to 524,288 and it is flushed, then the other 12,096 start the
            // next buffer.
            const size_t piece = std::min(length - done, kWriterBuffer - receiver.buffer.size());
            receiver.buffer.insert(receiver.buffer.end(), data + done, data + done + piece);
            done += piece;
            if (receiver.buffer.size() == kWriterBuffer) {
                receiver.Flush();
            }
        }
        return length;
    }

    void Flush() { writer->Push({file, std::exchange(buffer, writer->Take())}); }
};

size_t Discard(char* /*data*/, size_t size, size_t count, void* /*nothing*/) {
    return size * count;
}

/// Runs the four downloads with libcurl on a thread of its own, handing each easy handle `receive` and `data`.
void Download(const std::vector<std::pair<curl_write_callback, void*>>& sinks) {
    std::thread receiving([&sinks] {
        CURLM* multi = curl_multi_init();
        std::vector<CURL*> easies;
        for (const auto& [receive, data] : sinks) {
            CURL* easy = curl_easy_init();
            // libcurl copies the string, so the temporary may go at the end of the statement.
            curl_easy_setopt(easy, CURLOPT_URL, Server().Url().c_str());
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, receive);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, data);
            curl_multi_add_handle(multi, easy);
            easies.push_back(easy);
        }
        int running = static_cast<int>(easies.size());
        while (running > 0) {
            curl_multi_perform(multi, &running);
            // Sleeps until a socket has something to do, for at most 100 ms, rather than spinning
            // on `curl_multi_perform`.
            curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        }
        for (CURL* easy : easies) {
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
        }
        curl_multi_cleanup(multi);
    });
    receiving.join();
}

/// What a careful hand-written downloader does: libcurl on its own thread, feeding a writer thread 512 KB at a time.
void LibcurlThroughAWriter(benchmark::State& state) {
    Testing::TempFolder folder;
    Writer writer;
    for (auto _ : state) {
        std::vector<Receiver> receivers;
        for (int i = 0; i < kDownloads; ++i) {
            receivers.push_back(
                {&writer, std::fopen((folder / fmt::format("bare{}.bin", i)).c_str(), "wb"), writer.Take()});
        }
        std::vector<std::pair<curl_write_callback, void*>> sinks;
        // Pointers are taken only once `receivers` is complete, since a `push_back` that
        // reallocates would move the elements.
        for (Receiver& receiver : receivers) {
            sinks.emplace_back(&Receiver::Receive, &receiver);
        }
        Download(sinks);
        for (Receiver& receiver : receivers) {
            // Pushes whatever is left below a full buffer. A complete body is exactly 100 buffers,
            // so here the piece is empty and writes nothing.
            receiver.Flush();
        }
        writer.Drain();
        for (Receiver& receiver : receivers) {
            std::fclose(receiver.file);
        }
    }
}

/// The network's floor: libcurl receiving the same bodies into nothing.
void LibcurlIntoNothing(benchmark::State& state) {
    for (auto _ : state) {
        Download(std::vector<std::pair<curl_write_callback, void*>>(kDownloads, {&Discard, nullptr}));
    }
}

const Bench::Goal kDownloadGoal(
    "Four 50 MB downloads through the download buffers, against libcurl feeding a writer thread", &ThroughTheBuffers,
    &LibcurlThroughAWriter, 1.3);
// Shown beside the goal for reference: what the loopback network gives when nothing is kept.
const Bench::Measured kNetworkFloor("Four 50 MB downloads: libcurl into nothing, the network's floor",
                                    &LibcurlIntoNothing);

}  // namespace
}  // namespace Game
