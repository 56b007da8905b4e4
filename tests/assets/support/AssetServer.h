#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Files.h"
#include "support/HttpServer.h"

namespace Testing {

/// The asset server on loopback: answers "<name>?v=<hash>" with the file "<name>-<hash>" of its folder, and a name
/// without such a file with the file of that plain name. A test can make it fail a path a number of times first.
class AssetServer {
public:
    explicit AssetServer(Engine::Path root) : root(std::move(root)) {
        http.server.Get(R"(/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
            Serve(request, response);
        });
        http.Start();
    }

    ~AssetServer() {
        {
            const std::lock_guard guard(lock);
            stopping = true;
        }
        released.notify_all();
        http.Stop();
    }

    /// The base address that the client downloads from.
    std::string Url() const { return http.Url(""); }

    /// Answers with this status for the next `times` requests of the path.
    void FailWith(std::string path, int status, int times) {
        const std::lock_guard guard(lock);
        failures.push_back({std::move(path), status, times});
    }

    /// The next request of the path sends half its body and closes.
    void CutNext(std::string path) { FailWith(std::move(path), kCut, 1); }

    /// Requests of the path receive nothing until the server stops.
    void Stall(std::string path) { FailWith(std::move(path), kStall, 1000); }

    int Requests() const { return requests.load(); }
    int RequestsOf(const std::string& path) {
        const std::lock_guard guard(lock);
        return static_cast<int>(std::count(seen.begin(), seen.end(), path));
    }

private:
    static constexpr int kCut = -1;
    static constexpr int kStall = -2;

    struct Failure {
        std::string path;
        int status;
        int times;
    };

    void Serve(const httplib::Request& request, httplib::Response& response) {
        ++requests;
        const std::string path = request.matches[1];
        int failure = 0;
        {
            const std::lock_guard guard(lock);
            seen.push_back(path);
            for (Failure& planned : failures) {
                if (planned.path == path && planned.times > 0) {
                    --planned.times;
                    failure = planned.status;
                    break;
                }
            }
        }
        if (failure == kStall) {
            std::unique_lock guard(lock);
            released.wait_for(guard, std::chrono::seconds(30), [this] { return stopping; });
            response.status = 503;
            return;
        }
        if (failure > 0) {
            response.status = failure;
            return;
        }
        const std::string version = request.has_param("v") ? request.get_param_value("v") : "";
        Engine::Path file = root / (path + "-" + version);
        if (!Engine::Files::IsFile(file)) {
            file = root / path;
        }
        if (path.find("..") != std::string::npos || !Engine::Files::IsFile(file)) {
            response.status = 404;
            return;
        }
        std::string body = Engine::Files::ReadText(file);
        if (failure == kCut) {
            // Announces the whole length and closes after half of it.
            const size_t length = body.size();
            response.set_content_provider(length, "application/octet-stream",
                                          [body, length](size_t offset, size_t, httplib::DataSink& sink) {
                                              if (offset >= length / 2) {
                                                  return false;
                                              }
                                              sink.write(body.data(), length / 2);
                                              return true;
                                          });
            return;
        }
        response.set_content(body, "application/octet-stream");
    }

    Engine::Path root;
    HttpServer http;
    std::mutex lock;
    std::condition_variable released;
    bool stopping = false;
    std::vector<Failure> failures;
    std::vector<std::string> seen;
    std::atomic<int> requests = 0;
};

}  // namespace Testing
