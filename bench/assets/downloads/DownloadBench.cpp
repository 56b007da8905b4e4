#include <cstdio>
#include <filesystem>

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
constexpr size_t kBodySize = 50u << 20;
constexpr size_t kServedPiece = 256u << 10;
constexpr int32_t kBufferSize = 4 << 20;

/// Serves 50 MB bodies from loopback in pieces of one shared block, so that the server holds no whole body.
class BodyServer {
public:
    BodyServer() : block(kServedPiece) {
        for (size_t i = 0; i < block.size(); ++i) {
            block[i] = static_cast<char>(i * 31 % 251);
        }
        server.server.Get("/body", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(kBodySize, "application/octet-stream",
                                          [this](size_t offset, size_t length, httplib::DataSink& sink) {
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
    Testing::HttpServer server;
};

BodyServer& Server() {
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
            auto handler = std::make_shared<DownloadHandlerBundle>(
                (folder / fmt::format("ours{}.bin", i)).string(), static_cast<int32_t>(kBodySize),
                [&done](bool success, int32_t) { done += success ? 1 : 1000; }, i);
            auto request = Engine::WebRequest::Get(Server().Url());
            request->SetDownloadHandler(handler);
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

size_t WriteToFile(char* data, size_t size, size_t count, void* file) {
    return std::fwrite(data, size, count, static_cast<std::FILE*>(file)) * size;
}

void BareLibcurl(benchmark::State& state) {
    Testing::TempFolder folder;
    for (auto _ : state) {
        CURLM* multi = curl_multi_init();
        std::vector<CURL*> easies;
        std::vector<std::FILE*> files;
        for (int i = 0; i < kDownloads; ++i) {
            files.push_back(std::fopen((folder / fmt::format("bare{}.bin", i)).c_str(), "wb"));
            CURL* easy = curl_easy_init();
            curl_easy_setopt(easy, CURLOPT_URL, Server().Url().c_str());
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteToFile);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, files.back());
            curl_multi_add_handle(multi, easy);
            easies.push_back(easy);
        }
        int running = kDownloads;
        while (running > 0) {
            curl_multi_perform(multi, &running);
            curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        }
        for (size_t i = 0; i < easies.size(); ++i) {
            curl_multi_remove_handle(multi, easies[i]);
            curl_easy_cleanup(easies[i]);
            std::fclose(files[i]);
        }
        curl_multi_cleanup(multi);
    }
}

const Bench::Goal kDownloadGoal("Four 50 MB downloads through the download buffers, against bare libcurl to files",
                                &ThroughTheBuffers, &BareLibcurl, 1.3);

}  // namespace
}  // namespace Game
