#pragma once

#include <string>
#include <thread>

// The library was built with these; its classes differ without them.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <httplib.h>

namespace Testing {

/// An HTTP server on a free loopback port, serving from its own thread. Add routes to `server` before Start.
class HttpServer {
public:
    HttpServer() = default;
    HttpServer(const HttpServer&) = delete;
    ~HttpServer() { Stop(); }

    void Start() {
        // A connection kept open would hold Stop for the keep-alive time.
        server.set_keep_alive_max_count(1);
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // A stop before the server runs would be lost, and Stop would wait for ever.
        while (!server.is_running()) {
            std::this_thread::yield();
        }
    }

    void Stop() {
        server.stop();
        if (thread.joinable()) {
            thread.join();
        }
    }

    std::string Url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(port) + std::string(path);
    }

    httplib::Server server;
    int port = 0;

private:
    std::thread thread;
};

}  // namespace Testing
