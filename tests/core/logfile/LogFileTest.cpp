/*
 * Exercises the appender that writes log lines to a file: its default path, its writing once a
 * second, its retry after a failed write and its end on a scheduler clear. Records go from a
 * Logger through LogSystem to the LogFile, which holds them until its scheduled work writes them
 * out. The tests move time on by stepping frames.
 */
#include "core/logfile/LogFile.h"
#include "core/logging/LogSystem.h"
#include "engine/base/Text.h"
#include "engine/base/Time.h"
#include "engine/device/Application.h"
#include "engine/device/Settings.h"
#include "support/EngineTest.h"

namespace Corvane {
namespace {

using testing::ElementsAre;
using testing::MatchesRegex;

class LogFileTest : public Testing::EngineTest {
protected:
    // Scheduled work runs only once the scheduler's component exists, so it is created before any
    // test steps a frame.
    LogFileTest() { Scheduler::Instance(); }

    static std::vector<std::string> Lines(const Engine::Path& path) {
        // The marker keeps a missing file apart from an empty one, whose text splits into a single
        // empty line.
        if (!Engine::Files::IsFile(path)) {
            return {"(no file)"};
        }
        const std::string text = Engine::Files::ReadText(path);
        std::vector<std::string> lines;
        for (const auto line : Engine::Text::Split(text, "\n")) {
            lines.emplace_back(line);
        }
        return lines;
    }

    /// Steps to the first frame at or past this much game time.
    void StepTo(float gameTime) {
        // The tolerance accepts a frame whose float time falls just short of the target; rounding
        // could otherwise cost one frame more.
        while (Engine::Time::Now() < gameTime - 1e-4f) {
            runtime.StepFrame();
        }
    }

    Logger& logger = LogSystem::GetLogger("Pool");
};

TEST_F(LogFileTest, ThePhoneLogGoesToTheLogFolderOfThePersistentFolder) {
    Engine::Settings::Set("app.platform", "Android");
    const LogFile file;

    EXPECT_EQ(file.FilePath(), Engine::Application::PersistentFolder() / "Log" / "DiagnosisLog.txt");
    EXPECT_TRUE(Engine::Files::IsFolder(Engine::Application::PersistentFolder() / "Log"));
}

TEST_F(LogFileTest, LinesReachTheFileTogetherOnceASecondInLoggingOrder) {
    auto file = std::make_shared<LogFile>(folder / "diagnosis.txt");
    LogSystem::AddAppender(file);
    logger.LogWarning("first");
    logger.LogDebug("second");
    StepTo(0.98f);
    EXPECT_THAT(Lines(file->FilePath()), ElementsAre("(no file)"));

    StepTo(1.0f);
    const std::string time = R"(\[[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3}\])";
    // The empty third entry is what follows the newline that ends the last line.
    EXPECT_THAT(Lines(file->FilePath()), ElementsAre(MatchesRegex(R"(\[Warning\]\[Pool\])" + time + ": first"),
                                                     MatchesRegex(R"(\[Debug\]\[Pool\])" + time + ": second"), ""));

    logger.LogError("third");
    file->ClearLog();
    // Clearing empties the file at once but leaves it in place, and nothing is written before the
    // next whole second.
    EXPECT_THAT(Lines(file->FilePath()), ElementsAre(""));
    StepTo(1.98f);
    EXPECT_THAT(Lines(file->FilePath()), ElementsAre(""));
    StepTo(2.0f);
    EXPECT_EQ(Lines(file->FilePath()).size(), 4u);
    // With an appender installed, the record does not go to the engine's console as well.
    EXPECT_EQ(TakeLogs("third"), 0);
}

TEST_F(LogFileTest, AFailedWriteIsReportedAndTriedAgainNextFrame) {
    const Engine::Path blocked = folder / "blocked";
    Engine::Files::Write(blocked, std::string_view("a file where the folder should be"));
    // The parent of this path is an ordinary file, so writing fails until that file is removed.
    auto file = std::make_shared<LogFile>(blocked / "diagnosis.txt");
    LogSystem::AddAppender(file);
    logger.LogInfo("waiting");

    StepTo(1.0f);
    runtime.StepFrames(2);
    std::filesystem::remove(blocked);
    runtime.StepFrame();

    // The scheduler's reports of the three failures went to the same appender.
    const auto lines = Lines(file->FilePath());
    // The held line, three error reports and the empty entry after the last newline make five.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_THAT(lines[0], testing::HasSubstr("]: waiting"));
    for (int failure = 1; failure <= 3; ++failure) {
        EXPECT_THAT(lines[failure], MatchesRegex(R"(\[Error\]\[Scheduler\].*blocked.*)"));
    }
}

TEST_F(LogFileTest, ASchedulerClearEndsTheWriting) {
    auto file = std::make_shared<LogFile>(folder / "diagnosis.txt");
    LogSystem::AddAppender(file);
    logger.LogInfo("never written");
    // The clear drops the file's scheduled work too, so the record stays unwritten however many
    // seconds pass.
    Scheduler::Clear();

    StepTo(3.0f);

    EXPECT_THAT(Lines(file->FilePath()), ElementsAre("(no file)"));
}

}  // namespace
}  // namespace Corvane
