#include <filesystem>

#include "assets/downloads/DownloadBufferMgr.h"
#include "assets/downloads/DownloadHandlerBundle.h"
#include "assets/downloads/DownloadsModule.h"
#include "assets/downloads/ImmediateDebugPanelPainter.h"
#include "engine/base/Files.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/Texture2D.h"
#include "engine/imgui/ImmediateGui.h"
#include "engine/imgui/ImmediateGuiModule.h"
#include "engine/ui/UiModule.h"
#include "engine/web/WebModule.h"
#include "engine/web/WebRequest.h"
#include "support/EngineTest.h"
#include "support/HttpServer.h"

namespace Game {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kMiB = 1 << 20;

/// Bytes whose value tells their offset, so that a file written out of order shows.
std::string Body(size_t size) {
    std::string body(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        body[i] = static_cast<char>(i * 7 % 251);
    }
    return body;
}

Engine::ByteView View(std::string_view text, size_t offset = 0, size_t count = std::string_view::npos) {
    return Engine::AsBytes(text.substr(offset, count));
}

struct Outcome {
    int calls = 0;
    bool success = false;
    int32_t data = 0;
};

class DownloadBufferTest : public Testing::EngineTest {
protected:
    DownloadBufferTest() {
        Engine::RegisterWebTypes(types);
        RegisterDownloadTypes(types);
    }

    DownloadBuffer::CallBack Note(Outcome& outcome) {
        return [&outcome](bool success, int32_t data) {
            ++outcome.calls;
            outcome.success = success;
            outcome.data = data;
        };
    }

    std::string Target(const std::string& name) const { return (folder / "data/downloads" / name).string(); }

    /// Flushes until the callback came or the frames ran out.
    void Drain(const Outcome& outcome, int frames = 200) {
        for (int i = 0; i < frames && outcome.calls == 0; ++i) {
            runtime.StepFrame();
            DownloadBufferMgr::Update();
        }
    }
};

TEST_F(DownloadBufferTest, TakesTheSmallestFreeBufferThatFitsElseTheLargestSmallerOne) {
    struct Case {
        std::vector<int32_t> free;
        int32_t expected;
    };
    const std::vector<Case> cases = {{{kMiB, 4 * kMiB}, 4 * kMiB}, {{kMiB, 2 * kMiB}, 2 * kMiB}, {{}, 0}};
    for (const Case& c : cases) {
        DownloadBufferMgr::DestoryAllBuffer(true);
        for (const int32_t size : c.free) {
            DownloadBufferMgr::CreateBuffer(size);
        }
        EXPECT_EQ(DownloadBufferMgr::GetBuffer(3 * kMiB)->BufferLength(), c.expected);
    }
    EXPECT_EQ(TakeLogs("自动创建一个大小为0的buffer"), 1);
}

TEST_F(DownloadBufferTest, APieceLargerThanTheRingWritesTheOverflowAndKeepsOrder) {
    DownloadBufferMgr::SetIsDebug(true);
    DownloadBufferMgr::CreateBuffer(4096);
    const std::string body = Body(100 + 5000 + 3000);
    Outcome outcome;
    DownloadHandlerBundle handler(Target("big.bin"), static_cast<int32_t>(body.size()), Note(outcome), 9);
    const std::shared_ptr<DownloadBuffer> buffer = DownloadBufferMgr::ActiveBuffers().front();

    ASSERT_TRUE(handler.ReceiveData(View(body, 0, 100)));
    ASSERT_TRUE(handler.ReceiveData(View(body, 100, 5000)));
    int32_t io = 0;
    int32_t toMemory = 0;
    int32_t toDisk = 0;
    int32_t received = 0;
    buffer->GetDebugLogs(io, toMemory, toDisk, received);
    EXPECT_EQ(toDisk, 100 + 904);
    EXPECT_EQ(buffer->UsedCache(), 4096);
    EXPECT_EQ(buffer->RestCache(), 0);
    // Wraps past the end of the array: the oldest 3,000 bytes go first.
    ASSERT_TRUE(handler.ReceiveData(View(body, 5100, 3000)));
    handler.OnDestroy();
    EXPECT_EQ(outcome.calls, 0);
    Drain(outcome);

    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.success);
    EXPECT_EQ(outcome.data, 9);
    EXPECT_EQ(Engine::Files::ReadText(Target("big.bin")), body);
    EXPECT_EQ(buffer->TotalFinishedCount(), 1);
    EXPECT_EQ(DownloadBufferMgr::GetBuffer(1)->BufferLength(), 4096) << "the buffer went back to its queue";
}

TEST_F(DownloadBufferTest, AFrameWritesAPortionThatGrowsWithFillAndPriority) {
    struct Case {
        int32_t capacity;
        int32_t held;
        int32_t priority;
        int32_t written;
    };
    const std::vector<Case> cases = {{kMiB, kMiB / 2, 1, 27238},
                                     {kMiB, kMiB / 2, 3, 79667},
                                     {kMiB, kMiB, 1, 105882},
                                     {2 * kMiB, 2000, 1, 1024},
                                     {2 * kMiB, 500, 1, 0}};
    const std::string body = Body(kMiB);
    for (const Case& c : cases) {
        DownloadBufferMgr::DestoryAllBuffer(true);
        DownloadBufferMgr::CreateBuffer(c.capacity);
        Outcome outcome;
        DownloadHandlerBundle handler(Target("portion.bin"), 4 * kMiB, Note(outcome), 0);
        handler.SetPriority(c.priority);
        handler.ReceiveData(View(body, 0, static_cast<size_t>(c.held)));
        const std::shared_ptr<DownloadBuffer> buffer = DownloadBufferMgr::ActiveBuffers().front();

        DownloadBufferMgr::Update();

        EXPECT_EQ(c.held - buffer->UsedCache(), c.written) << c.capacity << " holding " << c.held;
    }
}

TEST_F(DownloadBufferTest, WriteThroughAndCoolDownPaceTheWrites) {
    DownloadBufferMgr::CreateBuffer(kMiB);
    DownloadBufferMgr::CreateBuffer(kMiB);
    DownloadBufferMgr::SetWriteCD(0.5f);
    const std::string body = Body(64 * 1024);
    Outcome through;
    Outcome paced;
    DownloadHandlerBundle throughHandler(Target("through.bin"), 1 << 30, Note(through), 0);
    DownloadHandlerBundle pacedHandler(Target("paced.bin"), 1 << 30, Note(paced), 0);
    throughHandler.SetPriority(-3);
    pacedHandler.SetPriority(2);
    const auto& buffers = DownloadBufferMgr::ActiveBuffers();

    int writes = 0;
    for (int frame = 0; frame < 50; ++frame) {
        throughHandler.ReceiveData(View(body, 0, 4096));
        EXPECT_EQ(buffers[0]->UsedCache(), 0);
        pacedHandler.ReceiveData(View(body, 0, 4096));
        const int32_t before = buffers[1]->UsedCache();
        DownloadBufferMgr::Update();
        writes += buffers[1]->UsedCache() < before ? 1 : 0;
        runtime.StepFrame();
    }

    // 50 frames of 0.02 s: a write at 0, 0.26, 0.52 and 0.78 s at the earliest.
    EXPECT_EQ(writes, 4);
}

TEST_F(DownloadBufferTest, AShortOrFailedDownloadCallsBackFalseAndLeavesNoFile) {
    DownloadBufferMgr::CreateBuffer(4096);
    DownloadBufferMgr::CreateBuffer(4096);
    const std::string body = Body(3000);
    Outcome shortOne;
    {
        DownloadHandlerBundle handler(Target("short.bin"), 5000, Note(shortOne), 1);
        handler.ReceiveData(View(body));
        handler.OnDestroy();
        handler.OnDestroy();
    }
    EXPECT_EQ(shortOne.calls, 1);
    EXPECT_FALSE(shortOne.success);
    EXPECT_FALSE(fs::exists(Target("short.bin")));

    // A full disk: the pieces that bypass the ring fail the download as ring writes do.
    fs::create_directories(folder / "data/downloads");
    fs::create_symlink("/dev/full", Target("full.bin"));
    Outcome full;
    DownloadHandlerBundle handler(Target("full.bin"), 1 << 20, Note(full), 2);
    EXPECT_FALSE(handler.ReceiveData(View(Body(1 << 20))));
    handler.OnDestroy();
    EXPECT_EQ(full.calls, 1);
    EXPECT_FALSE(full.success);
    EXPECT_FALSE(fs::exists(fs::symlink_status(Target("full.bin"))));
    EXPECT_EQ(TakeLogs("[DownloadBuffer] BigBug, exists"), 1);
    EXPECT_EQ(TakeLogs("[DownloadBuffer] WriteData2Disk Faild"), 1);
}

TEST_F(DownloadBufferTest, AFailedCloseFailsTheDownloadAndDeletesTheCutFile) {
    DownloadBufferMgr::CreateBuffer(4096);
    fs::create_directories(folder / "data/downloads");
    fs::create_symlink("/dev/full", Target("close.bin"));
    Outcome outcome;
    DownloadHandlerBundle handler(Target("close.bin"), 100, Note(outcome), 0);
    handler.ReceiveData(View(Body(100)));
    handler.OnDestroy();
    Drain(outcome);

    EXPECT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.success);
    EXPECT_FALSE(fs::exists(fs::symlink_status(Target("close.bin"))));
    EXPECT_EQ(TakeLogs("[DownloadBuffer] CloseWriter Error"), 1);
    EXPECT_EQ(TakeLogs("[DownloadBuffer] BigBug, exists"), 1);
}

TEST_F(DownloadBufferTest, DestroyingTakesFreeBuffersFirstAndTellsOnlyOutsideAGameStop) {
    for (int i = 0; i < 3; ++i) {
        DownloadBufferMgr::CreateBuffer(4096);
    }
    Outcome busy;
    DownloadHandlerBundle handler(Target("busy.bin"), 10000, Note(busy), 0);
    handler.ReceiveData(View(Body(100)));

    DownloadBufferMgr::DestoryBuffer(4096, 2);
    ASSERT_EQ(DownloadBufferMgr::ActiveBuffers().size(), 1u);
    EXPECT_EQ(busy.calls, 0) << "the two free ones went";
    DownloadBufferMgr::DestoryBuffer(4096);
    EXPECT_TRUE(DownloadBufferMgr::ActiveBuffers().empty());
    EXPECT_EQ(busy.calls, 1);
    EXPECT_FALSE(busy.success);
    EXPECT_FALSE(fs::exists(Target("busy.bin")));
    EXPECT_FALSE(handler.ReceiveData(View(Body(10)))) << "a destroyed buffer refuses the next piece";
    handler.OnDestroy();
    EXPECT_EQ(busy.calls, 1);

    DownloadBufferMgr::CreateBuffer(4096);
    Outcome stopped;
    DownloadHandlerBundle stoppedHandler(Target("stopped.bin"), 10000, Note(stopped), 0);
    stoppedHandler.ReceiveData(View(Body(100)));
    DownloadBufferMgr::OnGameStop();
    EXPECT_EQ(stopped.calls, 0);
    EXPECT_FALSE(fs::exists(Target("stopped.bin")));

    Outcome afterwards;
    DownloadHandlerBundle later(Target("later.bin"), 100, Note(afterwards), 0);
    later.ReceiveData(View(Body(100)));
    later.OnDestroy();
    EXPECT_EQ(afterwards.calls, 1) << "a write-through buffer is made and finishes at once";
    EXPECT_TRUE(afterwards.success);
    EXPECT_EQ(TakeLogs("自动创建一个大小为0的buffer"), 1);
}

/// Records what the panel draws.
class RecordingPainter : public DownloadBufferMgr::DebugPanelPainter {
public:
    void Label(const Engine::Rect& rect, const std::string& text, const DownloadBufferMgr::MessageStyle&,
               const Engine::Color& color) override {
        labels.push_back({rect, text, color});
    }
    bool Button(const Engine::Rect&, const std::string& text, const DownloadBufferMgr::MessageStyle&) override {
        return text == "展开" && press;
    }

    bool Shows(std::string_view text, Engine::Color color = Engine::kWhite) const {
        return std::any_of(labels.begin(), labels.end(),
                           [&](const auto& label) { return label.text == text && label.color == color; });
    }

    struct Drawn {
        Engine::Rect rect;
        std::string text;
        Engine::Color color;
    };
    std::vector<Drawn> labels;
    bool press = false;
};

TEST_F(DownloadBufferTest, StatisticsGiveRowRatesPerSecondAndTotalsPerWindow) {
    DownloadBufferMgr::CreateBuffer(4 * kMiB);
    DownloadBufferMgr::SetIsDebug(true);
    DownloadBufferMgr::CreateBuffer(kMiB);
    EXPECT_TRUE(DownloadBufferMgr::ActiveBuffers()[0]->IsDebug());
    EXPECT_TRUE(DownloadBufferMgr::ActiveBuffers()[1]->IsDebug());
    runtime.StepFrames(60);
    DownloadBufferMgr::UpdateDebugInfo();

    Outcome outcome;
    DownloadHandlerBundle handler(Target("stats.bin"), 8 * kMiB, Note(outcome), 0);
    handler.SetPriority(0);
    handler.ReceiveData(View(Body(3 * kMiB)));
    runtime.StepFrames(49);
    DownloadBufferMgr::UpdateDebugInfo();
    EXPECT_EQ(DownloadBufferMgr::DebugTotals().totalWritedDiskSpeed, 0) << "not a second yet";
    runtime.StepFrames(26);
    DownloadBufferMgr::UpdateDebugInfo();

    const auto& rows = DownloadBufferMgr::DebugLogs();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].buffer->BufferLength(), 4 * kMiB);
    EXPECT_EQ(rows[0].writedDiskSpeed, "2.0");
    EXPECT_EQ(rows[0].fileSize, "8.00");
    EXPECT_TRUE(rows[1].isFree);
    RecordingPainter painter;
    painter.press = true;
    DownloadBufferMgr::DrawDebugPanel(painter);
    EXPECT_TRUE(painter.Shows("硬盘写入速度: 3.00MB/s"));
    EXPECT_TRUE(painter.Shows("完成次数:0 失败次数:0 写入:3.0MB"));
    EXPECT_TRUE(painter.Shows("文件大小:3.00MB/8.00MB", {0.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(painter.Shows("空闲"));
    EXPECT_TRUE(DownloadBufferMgr::ShowDetails());
}

TEST_F(DownloadBufferTest, ThePanelDrawsItsTotalsAndOnRequestARowPerBufferInItsColour) {
    constexpr int kWidth = 640;
    constexpr int kHeight = 360;
    Engine::RegisterGraphicsTypes(types);
    Engine::RegisterUiTypes(types);
    Engine::RegisterImmediateGuiTypes(types);
    Engine::Screen::SetResolution(kWidth, kHeight, false);
    ImmediateDebugPanelPainter painter;
    Engine::GameObject::Create("gui")->AddComponent<Engine::GuiCallback>()->onGui = [&] {
        DownloadBufferMgr::DrawDebugPanel(painter);
    };
    const auto frame = [&] {
        Engine::Graphics::SetRenderTarget(nullptr);
        Engine::Graphics::ClearRenderTarget(true, true, {0, 0, 0, 1});
        runtime.StepFrame();
        Engine::Graphics::SetRenderTarget(nullptr);
        auto picture = Engine::Create<Engine::Texture2D>(kWidth, kHeight, Engine::TextureFormat::RGBA32, false);
        picture->ReadPixels({0, 0, kWidth, kHeight}, 0, 0, false);
        return picture;
    };
    // Pixels of a rectangle from the top left that pass the test.
    const auto count = [&](const Engine::Texture2D& picture, int x, int y, int width, int height, auto&& test) {
        int found = 0;
        for (int row = y; row < y + height; ++row) {
            for (int column = x; column < x + width; ++column) {
                found += test(Engine::Color32::From(picture.GetPixel(column, kHeight - 1 - row))) ? 1 : 0;
            }
        }
        return found;
    };
    const auto white = [](Engine::Color32 pixel) { return pixel.r > 200 && pixel.g > 200 && pixel.b > 200; };
    const auto yellow = [](Engine::Color32 pixel) { return pixel.r > 150 && pixel.g > 150 && pixel.b < 80; };

    DownloadBufferMgr::SetIsDebug(true);
    DownloadBufferMgr::CreateBuffer(4 * kMiB);
    DownloadBufferMgr::CreateBuffer(kMiB);
    Outcome outcome;
    DownloadHandlerBundle handler(Target("panel.bin"), 8 * kMiB, Note(outcome), 0);
    handler.ReceiveData(View(Body(3 * kMiB)));
    runtime.StepFrames(60);
    DownloadBufferMgr::Update();
    ASSERT_EQ(DownloadBufferMgr::DebugLogs().size(), 2u);

    frame();  // The first frame asks for the Chinese glyphs.
    const auto totals = frame();
    EXPECT_GT(count(*totals, 10, 0, 400, 180, white), 300);
    EXPECT_EQ(count(*totals, 0, 185, kWidth, 170, white), 0);

    Engine::Input::InjectMouseMove({560, static_cast<float>(kHeight) - 20});
    frame();
    Engine::Input::InjectMouseButton(Engine::MouseButton::Left, true);
    frame();
    Engine::Input::InjectMouseButton(Engine::MouseButton::Left, false);
    frame();
    frame();
    const auto rows = frame();
    EXPECT_TRUE(DownloadBufferMgr::ShowDetails());
    // The busy buffer first, in yellow between half and four fifths of its capacity used; then the free one, in
    // white.
    ASSERT_NEAR(DownloadBufferMgr::DebugLogs()[0].usedpercent, 69.0f, 1.0f);
    EXPECT_GT(count(*rows, 10, 180, 400, 70, yellow), 100);
    EXPECT_EQ(count(*rows, 10, 180, 400, 70, white), 0);
    EXPECT_GT(count(*rows, 10, 250, 400, 50, white), 100);
    EXPECT_EQ(count(*rows, 10, 250, 400, 50, yellow), 0);
}

TEST_F(DownloadBufferTest, ScriptsStreamARealDownloadIntoAFile) {
    // Made before the server, so that it outlives the server's last answer.
    const std::string body = Body(300000);
    Testing::HttpServer server;
    server.server.Get("/bundle", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(body, "application/octet-stream");
    });
    server.Start();

    EXPECT_EQ(RunLua(fmt::format(R"(
        DownloadBufferMgr.CreateBuffer(65536)
        DownloadBufferMgr.MinWriteSize = 8192
        result = nil
        local handler = DownloadHandlerBundle('{}', {}, function(ok, data) result = tostring(ok) .. data end, 5)
        request = Engine.WebRequest.Get('{}')
        request:SetDownloadHandler(handler)
        request:SendWebRequest()
        handle = handler
        return DownloadBufferMgr.MinWriteSize)",
                                 Target("lua.bin"), body.size(), server.Url("/bundle"))),
              "8192");
    ASSERT_TRUE(StepUntil([&] { return RunLua("return request.isDone") == "true"; }));
    EXPECT_EQ(RunLua("return request.downloadedBytes"), std::to_string(body.size()));
    RunLua("handle:OnDestroy()");
    ASSERT_TRUE(StepUntil([&] {
        DownloadBufferMgr::Update();
        return RunLua("return result") != "nil";
    }));

    EXPECT_EQ(RunLua("return result"), "true5");
    EXPECT_EQ(Engine::Files::ReadText(Target("lua.bin")), body);
}

}  // namespace
}  // namespace Game
