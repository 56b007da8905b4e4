/*
 * Drives web requests against an HTTP server running inside the test process and checks what the
 * completed request reports. The base fixture registers small routes and starts the server; a test
 * builds a request, and Finish() sends it and steps engine frames until the completion callback
 * has run. The streaming tests add a 24 MiB body whose bytes follow from their offset, so the
 * receiving handler can check order and completeness without keeping the data. Handlers run on the
 * server's threads, so whatever they capture has to outlive them: the server is stopped before
 * such state goes away.
 */
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "engine/web/WebRequest.h"
#include "engine/web/WebTransfers.h"
#include "support/EngineTest.h"
#include "support/HttpServer.h"

namespace Engine {
namespace {

using testing::ElementsAre;

/// The content type without its parameters.
std::string ContentKind(const httplib::Request& got) {
    // A header such as "multipart/form-data; boundary=x" gives "multipart/form-data". Without a
    // semicolon find() returns npos and substr() keeps the whole value; a missing header gives an
    // empty string.
    const std::string type = got.get_header_value("Content-Type");
    return type.substr(0, type.find(';'));
}

class WebRequestTest : public Testing::EngineTest {
protected:
    WebRequestTest() {
        http.server.Get("/hello", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("X-Greeting", "warm");
            response.set_content("hi there", "text/plain");
        });
        http.server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("no such page", "text/plain");
        });
        http.server.Get("/moved",
                        [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/hello"); });
        http.server.Get("/to-file", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("file:///etc/hostname");
        });
        // Tells what arrived: the method, the content type's start and the body, or the form's parts.
        const auto echo = [](const httplib::Request& got, httplib::Response& response) {
            std::string text = got.method + " " + ContentKind(got) + " ";
            // The parts come sorted by name, not in the order they were added, because httplib
            // keeps them in a multimap. A plain field reads "who=me;", and a file has its name
            // appended, as in "@report.csv;".
            for (const auto& [name, file] : got.files) {
                text += name + "=" + file.content + (file.filename.empty() ? "" : "@" + file.filename) + ";";
            }
            if (got.files.empty()) {
                text += got.body;
            }
            response.set_content(text, "text/plain");
        };
        http.server.Post("/echo", echo);
        http.server.Put("/echo", echo);
        http.Start();
    }

    /// Sends the request and steps frames until its completion has come.
    std::shared_ptr<WebRequest> Finish(std::shared_ptr<WebRequest> request) {
        int completions = 0;
        request->Send([&](WebRequest&) { ++completions; });
        EXPECT_TRUE(StepUntil([&] { return completions > 0; }));
        // Two further frames give a repeated completion the chance to show up before the count is
        // checked.
        runtime.StepFrames(2);
        EXPECT_EQ(completions, 1);
        return request;
    }

    // As a base class member it is destroyed after the members of a derived fixture, so a derived
    // class whose handlers use its own members has to stop the server in its own destructor.
    Testing::HttpServer http;
};

TEST_F(WebRequestTest, GetGivesTheBodyStatusAndHeaders) {
    const auto request = Finish(WebRequest::Get(http.Url("/hello")));

    EXPECT_EQ(request->Result(), WebResult::Success);
    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(request->Text(), "hi there");
    // The route sets "X-Greeting", so this lookup also requires that header names are matched
    // without regard to case.
    EXPECT_EQ(request->ResponseHeader("x-greeting"), "warm");
    EXPECT_EQ(request->ContentLength(), 8u);
    EXPECT_EQ(request->DownloadProgress(), 1.0f);
    EXPECT_EQ(request->Error(), "");
}

TEST_F(WebRequestTest, BodiesArriveAsSent) {
    WebForm form;
    form.AddField("who", "me");
    form.AddFile("report", ToBytes("a,b\n1,2"), "report.csv", "text/csv");
    // The length is passed because the first byte is NUL: built from the bare literal, the string
    // would be empty.
    const std::string binary("\x00\x01\xff", 3);
    // Pairs a request with the exact text the echo route must answer. In the first case the space
    // becomes %20 and the ampersand inside the value %26, so it can't be read as the separator
    // before "n=1". In the last, "report" precedes "who" although it was added second.
    const struct {
        std::shared_ptr<WebRequest> request;
        std::string arrived;
    } cases[] = {
        {WebRequest::Post(http.Url("/echo"), {{"name", "a b&c"}, {"n", "1"}}),
         "POST application/x-www-form-urlencoded name=a%20b%26c&n=1"},
        {WebRequest::Post(http.Url("/echo"), "{\"a\":1}", "application/json"), "POST application/json {\"a\":1}"},
        {WebRequest::Put(http.Url("/echo"), ToBytes(binary)), "PUT application/octet-stream " + binary},
        {WebRequest::Post(http.Url("/echo"), form), "POST multipart/form-data report=a,b\n1,2@report.csv;who=me;"},
    };
    for (const auto& [request, arrived] : cases) {
        EXPECT_EQ(Finish(request)->Text(), arrived);
        EXPECT_EQ(request->Result(), WebResult::Success);
    }
}

TEST_F(WebRequestTest, FailuresTellTheirKind) {
    // Starting and stopping a second server yields an address where nothing listens any more. The
    // request there gets no HTTP answer at all, hence the response code 0 below, while the 404 is
    // a full answer that keeps its code and text.
    Testing::HttpServer closed;
    closed.Start();
    const std::string closedUrl = closed.Url("/hello");
    closed.Stop();

    const auto missing = Finish(WebRequest::Get(http.Url("/missing")));
    EXPECT_EQ(missing->Result(), WebResult::ProtocolError);
    EXPECT_EQ(missing->ResponseCode(), 404);
    EXPECT_EQ(missing->Text(), "no such page");
    EXPECT_NE(missing->Error(), "");

    const auto refused = Finish(WebRequest::Get(closedUrl));
    EXPECT_EQ(refused->Result(), WebResult::ConnectionError);
    EXPECT_EQ(refused->ResponseCode(), 0);
    EXPECT_NE(refused->Error(), "");
}

TEST_F(WebRequestTest, RedirectsAreFollowedOnlyToHttp) {
    const auto moved = Finish(WebRequest::Get(http.Url("/moved")));
    EXPECT_EQ(moved->Result(), WebResult::Success);
    EXPECT_EQ(moved->Text(), "hi there");

    // libcurl can read file URLs itself, so following this redirect could put a local file's
    // content into Text(). The empty text shows that nothing was read, and the request below
    // requires the same refusal for a URL given directly.
    const auto toFile = Finish(WebRequest::Get(http.Url("/to-file")));
    EXPECT_EQ(toFile->Result(), WebResult::ConnectionError);
    EXPECT_EQ(toFile->Text(), "");

    const auto otherScheme = Finish(WebRequest::Get("file:///etc/hostname"));
    EXPECT_EQ(otherScheme->Result(), WebResult::ConnectionError);
}

TEST_F(WebRequestTest, AStalledAnswerRunsOutOfTime) {
    std::mutex mutex;
    std::condition_variable released;
    bool done = false;
    // The handler holds its answer back until done is set, which happens after Finish() has
    // returned. The completion Finish() waits for can therefore come only from the time limit.
    http.server.Get("/stall", [&](const httplib::Request&, httplib::Response& response) {
        std::unique_lock lock(mutex);
        released.wait(lock, [&] { return done; });
        response.set_content("late", "text/plain");
    });

    const auto request = WebRequest::Get(http.Url("/stall"));
    request->SetTimeout(0.05);
    Finish(request);
    {
        std::lock_guard lock(mutex);
        // Changed under the lock, so the handler can't test done and fall asleep between the
        // change and the notify. The release must also precede http.Stop(), or the handler's
        // thread would still be waiting.
        done = true;
    }
    released.notify_all();
    // The stalled handler uses this test's locals.
    http.Stop();

    EXPECT_EQ(request->Result(), WebResult::ConnectionError);
    EXPECT_EQ(request->Text(), "");
}

/// Notes the announced length and checks that the pieces come in order.
class CountingHandler final : public DownloadHandler {
public:
    void ReceiveContentLength(uint64_t length) override { announced = length; }
    // Returns false once refuseAfter bytes have come, which refuses further data; the piece that
    // reaches the limit is still counted. With refuseAfter at 1 the first non-empty piece is
    // refused.
    bool ReceiveData(ByteView data) override {
        // The announced size is not zero in these tests, so 0 here means that ReceiveContentLength
        // has not been called yet.
        if (announced == 0) {
            lengthCameLate = true;
        }
        for (const uint8_t byte : data) {
            // Expects the byte at offset n to be n % 251, as the /big route writes it. Since 65536
            // % 251 is 25, a lost 64 KiB piece shifts the pattern by 25 and shows. The counter
            // advances inside the comparison, so after a mismatch it stands still just past the
            // wrong byte.
            inOrder = inOrder && byte == static_cast<uint8_t>(received++ % 251);
        }
        thisFrame += data.size();
        return received < refuseAfter;
    }
    void CompleteContent() override { ++completions; }

    uint64_t announced = 0;
    uint64_t received = 0;
    // Set back to 0 by the test before a frame, so it holds the bytes delivered within that frame.
    uint64_t thisFrame = 0;
    uint64_t refuseAfter = UINT64_MAX;
    bool lengthCameLate = false;
    bool inOrder = true;
    int completions = 0;
};

class WebStreamTest : public WebRequestTest {
protected:
    static constexpr size_t kSize = 24 << 20;

    WebStreamTest() {
        http.server.Get("/big", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(kSize, "application/octet-stream",
                                          [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                              // Sends at most 64 KiB a call; httplib calls again
                                              // with the advanced offset until kSize bytes are
                                              // out.
                                              std::string piece(std::min<size_t>(length, 1 << 16), '\0');
                                              for (size_t i = 0; i < piece.size(); ++i) {
                                                  piece[i] = static_cast<char>((offset + i) % 251);
                                              }
                                              sink.write(piece.data(), piece.size());
                                              // Counted after the write, which blocks while the
                                              // socket takes no more, so the number shows how far
                                              // the client has let the server run.
                                              produced += piece.size();
                                              return true;
                                          });
        });
    }

    // The server's threads use this fixture's members: they must end first.
    ~WebStreamTest() override { http.Stop(); }

    // Atomic because the server's thread adds to it while the test's thread polls it.
    std::atomic<size_t> produced = 0;
};

TEST_F(WebStreamTest, AStreamArrivesWholeAndTheBacklogStaysBounded) {
    const auto handler = std::make_shared<CountingHandler>();
    const auto request = WebRequest::Get(http.Url("/big"));
    request->SetDownloadHandler(handler);
    bool completed = false;
    request->Send([&](WebRequest&) { completed = true; });

    uint64_t largestFrame = 0;
    while (!completed) {
        // Give the transfer thread time to run ahead of a main thread that is busy elsewhere.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        // Waits for the server to get four backlogs ahead of the handler. A transfer that honours
        // its bound may hold the server short of that, and then the deadline ends the wait; min()
        // ends it once the whole body has been produced.
        while (produced < std::min(kSize, handler->received + 4 * WebTransfers::kMaxBacklog) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
        }
        handler->thisFrame = 0;
        runtime.StepFrame();
        largestFrame = std::max(largestFrame, handler->thisFrame);
    }

    EXPECT_EQ(request->Result(), WebResult::Success);
    EXPECT_EQ(handler->announced, kSize);
    EXPECT_FALSE(handler->lengthCameLate);
    EXPECT_EQ(handler->received, kSize);
    EXPECT_TRUE(handler->inOrder);
    EXPECT_EQ(handler->completions, 1);
    // libcurl hands over at most CURL_MAX_WRITE_SIZE bytes at a time, so a limit checked between
    // pieces can be overshot by one such piece.
    EXPECT_LE(largestFrame, WebTransfers::kMaxBacklog + CURL_MAX_WRITE_SIZE);
    EXPECT_EQ(request->Text(), "");
}

TEST_F(WebStreamTest, AHandlerThatRefusesStopsTheTransfer) {
    const auto handler = std::make_shared<CountingHandler>();
    handler->refuseAfter = 1;
    const auto request = WebRequest::Get(http.Url("/big"));
    request->SetDownloadHandler(handler);

    Finish(request);

    EXPECT_EQ(request->Result(), WebResult::DataProcessingError);
    EXPECT_LT(handler->received, kSize);
    // Content is completed once even when the handler itself broke off the transfer.
    EXPECT_EQ(handler->completions, 1);
}

TEST_F(WebStreamTest, AnAbortedTransferCompletesAsAConnectionError) {
    const auto request = WebRequest::Get(http.Url("/big"));
    int completions = 0;
    request->Send([&](WebRequest&) { ++completions; });
    // Aborts before any frame has been stepped; the completion still has to arrive through the
    // frames that follow.
    request->Abort();
    ASSERT_TRUE(StepUntil([&] { return completions > 0; }));

    EXPECT_EQ(request->Result(), WebResult::ConnectionError);
    EXPECT_EQ(request->Error(), "Request aborted");
}

}  // namespace
}  // namespace Engine
