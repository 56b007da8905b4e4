/*
 * Checks what the scripting module offers to Lua, namely log functions and profiling spans, and
 * the default folders it sets. The constructor registers the types and installs the log functions,
 * after which scripts write to the engine log and Console() hands their lines back with their
 * levels.
 */
#include "core/logging/CpuSpans.h"
#include "core/scripting/LuaLog.h"
#include "core/scripting/ScriptProfile.h"
#include "core/scripting/ScriptingModule.h"
#include "engine/device/Application.h"
#include "support/EngineTest.h"

namespace Game {
namespace {

using Engine::LogType;
using testing::ElementsAre;
using testing::MatchesRegex;

class ScriptingTest : public Testing::EngineTest {
protected:
    ScriptingTest() {
        RegisterScriptingTypes(types);
        LuaLog::OpenLibs(Lua());
    }

    std::vector<std::pair<LogType, std::string>> Console() {
        std::vector<std::pair<LogType, std::string>> lines;
        // The captured messages are moved out, so each call returns just the lines logged since
        // the previous one.
        for (const auto& message : std::exchange(log.messages, {})) {
            lines.emplace_back(message.type, message.text);
        }
        return lines;
    }
};

TEST_F(ScriptingTest, LogFunctionsWriteTheirValuesAsOneLineAtTheirLevel) {
    RunLua(R"(
        print_log("a", 1, nil, true)
        print_warning(2.5, false)
        print_error("broken")
        c_print("c")
        print_log()
    )");

    // Values are joined by four spaces. A nil between others keeps its place, and a call without
    // values still writes an empty line.
    EXPECT_THAT(Console(), ElementsAre(std::pair(LogType::Log, "a    1    nil    true"),
                                       std::pair(LogType::Warning, "2.5    false"), std::pair(LogType::Error, "broken"),
                                       std::pair(LogType::Log, "c"), std::pair(LogType::Log, "")));
}

TEST_F(ScriptingTest, TablesPrintTheirEntriesDownToTheFourthLevel) {
    RunLua(R"(
        print_log({a = {b = {c = {d = {e = 1}}}}})
        print_log({[{}] = "table key"}, {})
        print_log({x = print_log})
    )");

    const auto lines = Console();
    ASSERT_EQ(lines.size(), 3u);
    // The outer table is the first level and the one holding d is the fourth, so the table {e = 1}
    // at the fifth is cut to {...}.
    EXPECT_EQ(lines[0].second, "{a = {b = {c = {d = {...}}}}}");
    // A table used as a key is printed like a value, here as {}, and the second argument follows
    // after the usual gap.
    EXPECT_EQ(lines[1].second, "{{} = table key}    {}");
    EXPECT_THAT(lines[2].second, MatchesRegex(R"(\{x = function:0x[0-9A-F]+\})"));
    // The address must not start with a zero digit, which rules out both a null address and
    // padding.
    EXPECT_EQ(lines[2].second.find("0x0"), std::string::npos);
}

TEST_F(ScriptingTest, ScriptsOpenAndCloseSpansAtTheFinestLevel) {
    // Notes each span as a sign, its name and its level, so a span "battle" opened at level 4
    // reads "+battle4".
    struct Spans final : Corvane::CpuSpanRecorder {
        void Begin(std::string_view name, int level) override { seen.push_back(fmt::format("+{}{}", name, level)); }
        void End(std::string_view name, int level) override { seen.push_back(fmt::format("-{}{}", name, level)); }
        std::vector<std::string> seen;
    };
    // The test keeps its own share of the recorder, so it can read `seen` after handing it over.
    auto spans = std::make_shared<Spans>();
    Corvane::CpuSpans::SetRecorder(spans);

    // Calling the type and calling its New both give an object whose text is the type name.
    EXPECT_EQ(RunLua(R"(
        ScriptProfile.AddProfileBeginSample("battle")
        ScriptProfile.AddProfileEndSample("battle")
        return tostring(ScriptProfile()) .. tostring(ScriptProfile.New()))"),
              "ScriptProfileScriptProfile");
    EXPECT_THAT(spans->seen, ElementsAre("+battle4", "-battle4"));
}

TEST_F(ScriptingTest, ScriptFoldersLieBelowThePackageAndPersistentFolders) {
    const ScriptFolders folders;
    const std::string data = Engine::Application::PackageFolder().string();
    EXPECT_EQ(folders.gameFolder, data + "/Game/Lua");
    // The folder is joined as plain text, so the ".." parts stay in it unresolved.
    EXPECT_EQ(folders.coreFolder, data + "/../../../core/lua");
    EXPECT_EQ(folders.downloadFolder, Engine::Application::PersistentFolder().string() + "/Android/Lua");
    // This folder ends in a slash, unlike the others. Code that appends a file name has to allow
    // for the difference.
    EXPECT_EQ(folders.debuggerFolder, folders.downloadFolder + "/mobdebug/");
    EXPECT_FALSE(folders.openSocketLibrary);
    EXPECT_FALSE(folders.openDebugger);
}

}  // namespace
}  // namespace Game
