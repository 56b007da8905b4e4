// The sample game's server: the start-up query and the asset files over HTTP, and the game's socket, where twenty
// figures walk. It listens on loopback only, and ends on SIGINT or SIGTERM.
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>
#include <asio.hpp>
#include <fmt/format.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

namespace Sample {
namespace {

using asio::ip::tcp;
using Bytes = std::vector<uint8_t>;

constexpr size_t kKeyLength = 256;
constexpr uint32_t kLargestBody = 64 * 1024;
constexpr int kFigureCount = 20;
constexpr double kFigureSpeed = 1.5;  ///< Units a second at which the figures walk their circles.
constexpr auto kTick = std::chrono::milliseconds(100);

/// The message numbers of the game's protocol; each body starts with its number, little-endian.
enum Message : uint16_t {
    kLogin = 1,     ///< Client: the player's name.
    kWelcome = 2,   ///< Server: the number of figures, then a greeting.
    kFigures = 3,   ///< Server: a count, then x, z and heading (radians) of each figure as floats.
    kPosition = 4,  ///< Client: the player's x and z.
    kHandshake = 0xFFFF,
};

std::atomic<bool> stopping = false;

void Append(Bytes& bytes, const void* data, size_t size) {
    const auto* begin = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), begin, begin + size);
}

template <class T>
void AppendValue(Bytes& bytes, T value) {
    Append(bytes, &value, sizeof value);
}

/// A client of the game's socket, read on its own thread.
class Session {
public:
    explicit Session(tcp::socket socket) : socket(std::move(socket)) {}

    /// Reads messages until the client goes or the server stops.
    void Serve() {
        try {
            while (!stopping) {
                Bytes body = ReadFrame();
                if (body.size() < 2) {
                    continue;
                }
                const uint16_t number = static_cast<uint16_t>(body[0] | body[1] << 8);
                if (number == kHandshake) {
                    Accept(body);
                    continue;
                }
                Scramble(body);
                Handle(static_cast<uint16_t>(body[0] | body[1] << 8), body);
            }
        } catch (const std::exception& error) {
            std::cout << "sample server: a client left: " << error.what() << std::endl;
        }
        Close();
    }

    bool LoggedIn() const { return loggedIn; }

    /// Sends a message, scrambled once the client has sent its key.
    void Send(Bytes body) {
        Scramble(body);
        Bytes frame;
        AppendValue(frame, static_cast<uint32_t>(body.size()));
        Append(frame, body.data(), body.size());
        const std::scoped_lock lock(writing);
        asio::error_code error;
        asio::write(socket, asio::buffer(frame), error);
    }

    void Close() {
        asio::error_code ignored;
        socket.shutdown(tcp::socket::shutdown_both, ignored);
    }

private:
    Bytes ReadFrame() {
        uint32_t length = 0;
        asio::read(socket, asio::buffer(&length, sizeof length));
        if (length > kLargestBody) {
            throw std::runtime_error("a message of " + std::to_string(length) + " bytes is too long");
        }
        Bytes body(length);
        asio::read(socket, asio::buffer(body));
        return body;
    }

    void Accept(const Bytes& body) {
        if (body.size() != 4 + kKeyLength) {
            throw std::runtime_error("a handshake of " + std::to_string(body.size()) + " bytes");
        }
        key.assign(body.begin() + 4, body.end());
    }

    void Scramble(Bytes& body) const {
        for (size_t i = 0; !key.empty() && i < body.size(); ++i) {
            body[i] ^= key[i % kKeyLength];
        }
    }

    void Handle(uint16_t number, const Bytes& body) {
        if (number == kLogin) {
            const std::string name(body.begin() + 2, body.end());
            std::cout << "sample server: " << name << " logged in" << std::endl;
            Bytes welcome;
            AppendValue(welcome, static_cast<uint16_t>(kWelcome));
            AppendValue(welcome, static_cast<uint16_t>(kFigureCount));
            const std::string greeting = "欢迎 Welcome, " + name;
            Append(welcome, greeting.data(), greeting.size());
            Send(std::move(welcome));
            loggedIn = true;
        } else if (number == kPosition && body.size() == 10) {
            std::memcpy(&player, body.data() + 2, sizeof player);
        }
    }

    tcp::socket socket;
    std::mutex writing;
    Bytes key;
    std::atomic<bool> loggedIn = false;
    float player[2] = {};
};

/// Figures that walk in circles around the valley's middle.
Bytes FiguresAt(double seconds) {
    Bytes body;
    AppendValue(body, static_cast<uint16_t>(kFigures));
    AppendValue(body, static_cast<uint16_t>(kFigureCount));
    for (int i = 0; i < kFigureCount; ++i) {
        const double radius = 6.0 + (i % 5) * 3.0;
        const double turnRate = (i % 2 ? 1.0 : -1.0) * kFigureSpeed / radius;
        const double angle = i * 2.0 * M_PI / kFigureCount + seconds * turnRate;
        AppendValue(body, static_cast<float>(radius * std::cos(angle)));
        AppendValue(body, static_cast<float>(radius * std::sin(angle)));
        // Facing the way it walks: a heading turns the figure from +z towards +x.
        AppendValue(body, static_cast<float>(std::atan2(-std::sin(angle) * turnRate, std::cos(angle) * turnRate)));
    }
    return body;
}

class GameSocket {
public:
    explicit GameSocket(uint16_t port) : acceptor(context, {asio::ip::make_address("127.0.0.1"), port}) {}

    uint16_t Port() const { return acceptor.local_endpoint().port(); }

    void Run() {
        std::thread ticker([this] { Tick(); });
        while (!stopping) {
            asio::error_code error;
            tcp::socket socket = acceptor.accept(error);
            if (error) {
                break;
            }
            const std::scoped_lock lock(mutex);
            auto& session = sessions.emplace_back(std::make_shared<Session>(std::move(socket)));
            threads.emplace_back([session] { session->Serve(); });
        }
        ticker.join();
    }

    void Stop() {
        // Closing alone would not wake the thread that waits in accept.
        ::shutdown(acceptor.native_handle(), SHUT_RDWR);
        asio::error_code ignored;
        acceptor.close(ignored);
        const std::scoped_lock lock(mutex);
        for (const auto& session : sessions) {
            session->Close();
        }
    }

    ~GameSocket() {
        for (std::thread& thread : threads) {
            thread.join();
        }
    }

private:
    void Tick() {
        const auto start = std::chrono::steady_clock::now();
        while (!stopping) {
            std::this_thread::sleep_for(kTick);
            const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
            const std::scoped_lock lock(mutex);
            for (const auto& session : sessions) {
                if (session->LoggedIn()) {
                    session->Send(FiguresAt(seconds.count()));
                }
            }
        }
    }

    asio::io_context context;
    tcp::acceptor acceptor;
    std::mutex mutex;
    std::list<std::shared_ptr<Session>> sessions;
    std::vector<std::thread> threads;
};

/// True for a relative path of plain names, which stays inside the folder it is joined to.
bool IsPlainPath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string::npos) {
        return false;
    }
    for (const auto& part : std::filesystem::path(path)) {
        if (part == ".." || part == ".") {
            return false;
        }
    }
    return true;
}

/// Whether the file was there to send.
bool ServeFile(const std::filesystem::path& file, httplib::Response& response) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        response.status = 404;
        return false;
    }
    std::ifstream stream(file, std::ios::binary);
    const std::string contents((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    response.set_content(contents, "application/octet-stream");
    return true;
}

class AssetServer {
public:
    AssetServer(std::filesystem::path bundles, uint16_t port) : bundles(std::move(bundles)) {
        http.Get("/query", [this](const httplib::Request&, httplib::Response& response) { Query(response); });
        // A bundle is asked for as NAME?v=HASH and lies in NAME-HASH; the lists are asked for by name.
        http.Get("/assets/(.+)", [this](const httplib::Request& request, httplib::Response& response) {
            std::string name = request.matches[1];
            if (request.has_param("v")) {
                name += "-" + request.get_param_value("v");
            }
            if (!IsPlainPath(name)) {
                response.status = 400;
                return;
            }
            // Told, so that a run that should find every bundle in its cache can be seen to ask for none.
            if (ServeFile(this->bundles / name, response) && request.has_param("v")) {
                std::cout << fmt::format("sample server: sent the bundle {}\n", name) << std::flush;
            }
        });
        this->port = port ? (http.bind_to_port("127.0.0.1", port) ? port : -1) : http.bind_to_any_port("127.0.0.1");
    }

    int Port() const { return port; }
    void Run() { http.listen_after_bind(); }
    void Stop() { http.stop(); }

private:
    void Query(httplib::Response& response) const {
        const nlohmann::json reply = {{"param_list",
                                       {{"update_url", fmt::format("http://127.0.0.1:{}/fix", port)},
                                        {"update_url2", ""},
                                        {"switch_list", {{"open_fix", false}}}}}};
        response.set_content(reply.dump(), "application/json");
    }

    std::filesystem::path bundles;
    httplib::Server http;
    int port = -1;
};

}  // namespace
}  // namespace Sample

int main(int argc, char** argv) {
    CLI::App app("The sample game's server, on loopback.", "corvane-sample-server");
    std::string bundles;
    uint16_t httpPort = 0;
    uint16_t gamePort = 0;
    app.add_option("--bundles", bundles, "The AssetBundle folder of the package that is downloaded")
        ->required()
        ->check(CLI::ExistingDirectory);
    app.add_option("--http-port", httpPort, "The port of the query and the asset files (default: any free one)");
    app.add_option("--game-port", gamePort, "The port of the game's socket (default: any free one)");
    CLI11_PARSE(app, argc, argv);

    try {
        Sample::AssetServer assets(bundles, httpPort);
        if (assets.Port() < 0) {
            std::cerr << "corvane-sample-server: cannot listen on port " << httpPort << '\n';
            return 1;
        }
        Sample::GameSocket game(gamePort);

        // The signals are taken by one thread, which stops the others.
        sigset_t signals;
        sigemptyset(&signals);
        sigaddset(&signals, SIGINT);
        sigaddset(&signals, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &signals, nullptr);
        std::thread http([&] { assets.Run(); });
        std::thread socket([&] { game.Run(); });
        std::cout << "http " << assets.Port() << "\ngame " << game.Port() << std::endl;

        int signal = 0;
        sigwait(&signals, &signal);
        Sample::stopping = true;
        assets.Stop();
        game.Stop();
        http.join();
        socket.join();
    } catch (const std::exception& error) {
        std::cerr << "corvane-sample-server: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
