/*
 * Tests the way of a log record from a named Logger through LogSystem to the installed appenders,
 * or to the engine's console when there are none. It also covers the log act switches, which are
 * bits, and the CPU spans, which go to a recorder installed separately. Recorder keeps the records
 * it gets, so that tests can look at their fields, and can be told to fail.
 */
#include <thread>

#include "core/logging/CpuSpans.h"
#include "core/logging/LogConsole.h"
#include "core/logging/LogSystem.h"
#include "engine/base/Time.h"
#include "support/EngineTest.h"

namespace Corvane {
namespace {

using Engine::LogType;
using testing::ElementsAre;
using testing::MatchesRegex;

/// Keeps the records it is given, and throws when asked to.
struct Recorder final : ILogAppender {
    void AppendLog(const LogItem& item) override {
        // The record is kept before the throw, so a failing appender still shows that the record
        // reached it.
        items.push_back(item);
        if (throws) {
            throw Engine::Error("appender failed");
        }
    }

    std::vector<LogItem> items;
    bool throws = false;
};

class LoggingTest : public Testing::EngineTest {
protected:
    std::vector<std::pair<LogType, std::string>> Console() {
        std::vector<std::pair<LogType, std::string>> lines;
        // The exchange empties the console's list while reading it, so a later call returns only
        // newer messages.
        for (const auto& message : std::exchange(log.messages, {})) {
            lines.emplace_back(message.type, message.text);
        }
        return lines;
    }

    Logger& net = LogSystem::GetLogger("Net");
};

TEST_F(LoggingTest, ANameAlwaysGivesItsOwnLogger) {
    EXPECT_EQ(&LogSystem::GetLogger("Net"), &net);
    // Names are case-sensitive: "net" and "Net" are two loggers.
    EXPECT_NE(&LogSystem::GetLogger("net"), &net);
    EXPECT_EQ(LogSystem::GetLogger("net").ModuleName(), "net");

    std::vector<Logger*> fromThreads(4);
    std::vector<std::thread> threads;
    for (auto& found : fromThreads) {
        // Each thread writes only its own slot of a vector that is not resized, so the lookup is
        // the only thing the threads contend for.
        threads.emplace_back([&found] { found = &LogSystem::GetLogger("Pool"); });
    }
    // The slots may be read only after the joins.
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_THAT(fromThreads, testing::Each(&LogSystem::GetLogger("Pool")));
}

TEST_F(LoggingTest, WithoutAppendersTheBareMessageReachesTheConsoleAtItsLevel) {
    net.LogDebug("debug");
    net.LogInfo("info");
    net.LogWarning("warning");
    net.LogError("error");

    // Debug and info both arrive as the console's Log type, while warnings and errors keep types
    // of their own.
    EXPECT_THAT(Console(), ElementsAre(std::pair(LogType::Log, "debug"), std::pair(LogType::Log, "info"),
                                       std::pair(LogType::Warning, "warning"), std::pair(LogType::Error, "error")));
}

TEST_F(LoggingTest, TheConsoleAppenderWritesModuleTimeAndMessageAtEachLevel) {
    LogSystem::AddAppender(std::make_shared<LogConsole>());
    net.LogDebug("quiet");
    net.LogInfo("plain");
    net.LogWarning("careful");
    net.LogError("broken");

    const auto lines = Console();
    ASSERT_EQ(lines.size(), 4u);
    const std::string time = R"(\[[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3}\])";
    // The text holds no severity; the message type checked below carries it.
    EXPECT_THAT(lines[0].second, MatchesRegex(R"(\[Net\])" + time + ": quiet"));
    EXPECT_THAT(lines[3].second, MatchesRegex(R"(\[Net\])" + time + ": broken"));
    EXPECT_EQ(lines[0].first, LogType::Log);
    EXPECT_EQ(lines[1].first, LogType::Log);
    EXPECT_EQ(lines[2].first, LogType::Warning);
    EXPECT_EQ(lines[3].first, LogType::Error);
}

TEST_F(LoggingTest, ARecordCarriesModuleSeverityContextAndTheFilledFormat) {
    auto recorder = std::make_shared<Recorder>();
    LogSystem::AddAppender(recorder);
    const auto target = Engine::GameObject::Create("target");
    // Time has to pass first, so that a record left with a start time of zero cannot match by
    // chance.
    runtime.StepFrames(5);

    // Arguments are placed by index, in any order and repeatedly: 3 and "two" give "two of 3: 3".
    net.LogWarning(target, "{1} of {0}: {0}", 3, std::string_view("two"));
    // A message without arguments is not treated as a format, so its braces survive.
    net.LogInfo("{0} stays as it is");
    net.Log(LogSeverity::Debug, "{0:F2}s", 1.5f);

    ASSERT_EQ(recorder->items.size(), 3u);
    const LogItem& first = recorder->items[0];
    EXPECT_EQ(first.ModuleName, "Net");
    EXPECT_EQ(first.Severity, LogSeverity::Warning);
    EXPECT_EQ(first.Message, "two of 3: 3");
    EXPECT_EQ(first.Context, target);
    EXPECT_FLOAT_EQ(first.RecordTimeSinceStart, Engine::Time::RealTime());
    // The wall clock cannot be compared exactly, so the record need only be no more than a minute
    // old.
    EXPECT_LE(std::chrono::system_clock::now() - first.RecordTime, std::chrono::minutes(1));
    EXPECT_EQ(recorder->items[1].Message, "{0} stays as it is");
    EXPECT_FALSE(recorder->items[1].Context);
    EXPECT_EQ(recorder->items[2].Message, "1.50s");
    EXPECT_EQ(recorder->items[2].Severity, LogSeverity::Debug);
}

TEST_F(LoggingTest, AnExceptionIsLoggedWithItsTypeAndText) {
    auto recorder = std::make_shared<Recorder>();
    LogSystem::AddAppender(recorder);

    net.LogError(Engine::Error("socket closed"));

    ASSERT_EQ(recorder->items.size(), 1u);
    EXPECT_EQ(recorder->items[0].Severity, LogSeverity::Error);
    // The type name and the exception's text are joined by a colon.
    EXPECT_EQ(recorder->items[0].Message, "Engine::Error: socket closed");
}

TEST_F(LoggingTest, AFailingAppenderStopsTheRecordAndReachesTheCaller) {
    auto first = std::make_shared<Recorder>();
    auto second = std::make_shared<Recorder>();
    LogSystem::AddAppender(first);
    LogSystem::AddAppender(second);
    first->throws = true;

    // Appenders are served in the order they were added, and the first one's exception leaves the
    // call before the second gets the record.
    EXPECT_THROW(net.LogInfo("lost"), Engine::Error);
    EXPECT_EQ(first->items.size(), 1u);
    EXPECT_TRUE(second->items.empty());

    // The result tells whether the appender was still installed, so the second removal gives
    // false.
    EXPECT_TRUE(LogSystem::RemoveAppender(first));
    EXPECT_FALSE(LogSystem::RemoveAppender(first));
    net.LogInfo("kept");
    EXPECT_EQ(second->items.size(), 1u);

    // With the last appender gone, records fall back to the console as bare text.
    LogSystem::ClearAppenders();
    net.LogInfo("bare");
    EXPECT_THAT(Console(), ElementsAre(std::pair(LogType::Log, "bare")));
}

TEST_F(LoggingTest, LogActSwitchesAreBitsTakenModulo32) {
    EXPECT_FALSE(LogSystem::IsLogAct(LogActType::LoadAsset));
    LogSystem::SetLogAct(LogActType::LoadAsset, true);
    LogSystem::SetLogAct(LogActType::AsyncLoadPrefab, true);
    EXPECT_TRUE(LogSystem::IsLogAct(LogActType::LoadAsset));
    // 34 % 32 is 2, so this reads bit 2, one of those set above.
    EXPECT_TRUE(LogSystem::IsLogAct(static_cast<LogActType>(34)));
    EXPECT_FALSE(LogSystem::IsLogAct(LogActType::UnloadAssetBundle));

    // Switching one act off must clear its own bit and leave the other alone.
    LogSystem::SetLogAct(LogActType::LoadAsset, false);
    EXPECT_FALSE(LogSystem::IsLogAct(LogActType::LoadAsset));
    EXPECT_TRUE(LogSystem::IsLogAct(LogActType::AsyncLoadPrefab));
    LogSystem::UnActAllLog();
    EXPECT_FALSE(LogSystem::IsLogAct(LogActType::AsyncLoadPrefab));
}

TEST_F(LoggingTest, SpansReachTheInstalledRecorderOnly) {
    struct Spans final : CpuSpanRecorder {
        // A plus marks a beginning and a minus an end, with the level straight after the name:
        // "+frame1" is "frame" at level 1.
        void Begin(std::string_view name, int level) override { seen.push_back(fmt::format("+{}{}", name, level)); }
        void End(std::string_view name, int level) override { seen.push_back(fmt::format("-{}{}", name, level)); }
        std::vector<std::string> seen;
    };
    { const CpuSpan unheard("before"); }
    auto spans = std::make_shared<Spans>();
    // The span before this line found no recorder, so it must not turn up in the list.
    CpuSpans::SetRecorder(spans);
    {
        // This span ends when its block closes, after the explicit inner pair, which gives the
        // nested order below. Its level, not given here, comes out as 1.
        const CpuSpan outer("frame");
        CpuSpans::Begin("inner", 4);
        CpuSpans::End("inner", 4);
    }
    // Passing null takes the recorder out again. The test's own shared pointer keeps the list
    // readable afterwards.
    CpuSpans::SetRecorder(nullptr);
    CpuSpans::Begin("after");

    EXPECT_THAT(spans->seen, ElementsAre("+frame1", "+inner4", "-inner4", "-frame1"));
}

}  // namespace
}  // namespace Corvane
