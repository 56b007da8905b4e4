/*
 * Runs engine code in a test with its own folders, log and Lua state. The constructor routes
 * console messages into `log`, and an error still there at the end fails the test. MakeBundle
 * writes real bundle files into the temporary folder and Spawn builds on it, while RunLua and
 * LuaError share the state that Lua makes on demand.
 */
#include "support/EngineTest.h"

#include <chrono>
#include <thread>

#include "engine/content/BundleWriter.h"
#include "engine/content/ContentModule.h"
#include "engine/device/Application.h"
#include "engine/device/DeviceModule.h"
#include "engine/scene/SceneModule.h"

namespace Testing {

using namespace Engine;

// The fixture declares `log` before `runtime`, so it is destroyed later, and messages sent while
// the runtime is torn down still have a list to go to.
LogCapture::~LogCapture() {
    for (const LogMessage& message : messages) {
        if (message.type != LogType::Log && message.type != LogType::Warning) {
            ADD_FAILURE() << "Unexpected error in the log: " << message.text << "\n" << message.stackTrace;
        }
    }
}

EngineTest::EngineTest() {
    Service<Console>().writesToOutput = false;
    Service<Console>().MessageReceived.Add(
        [&capture = log](const LogMessage& message) { capture.messages.push_back(message); });
    std::filesystem::create_directory(folder / "package");
    Application::SetFolders(folder / "package", folder / "data");
    RegisterSceneTypes(types);
    RegisterContentTypes(types);
    RegisterDeviceTypes(types);
}

int EngineTest::TakeLogs(std::string_view text) {
    return static_cast<int>(std::erase_if(
        log.messages, [text](const LogMessage& message) { return message.text.find(text) != text.npos; }));
}

// The condition is tested first, so one that already holds steps no frame. The deadline is checked
// between frames and does not interrupt a frame that blocks.
bool EngineTest::StepUntil(FunctionRef<bool()> condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        runtime.StepFrame();
        std::this_thread::yield();
    }
    return true;
}

Ref<AssetBundle> EngineTest::MakeBundle(const std::string& name,
                                        const std::vector<std::pair<std::string, std::string>>& files) {
    BundleWriter writer(name);
    for (const auto& [fileName, contents] : files) {
        const std::string path = fmt::format("assets/{}/{}", name, fileName);
        BundleIndex::IsDocument(path) ? writer.AddDocument(path, Json::Parse(contents))
                                      : writer.AddTextAsset(path, ToBytes(contents));
    }
    // The counter keeps the files of bundles with the same name apart: bundles/1, then bundles/2.
    const Path file = folder / fmt::format("bundles/{}", ++bundleCount);
    std::move(writer).Write(file);
    return AssetBundle::LoadFromFile(file);
}

Ref<GameObject> EngineTest::Spawn(const std::string& templateJson) {
    // The name is formed before MakeBundle raises the count, so a first spawn is "spawned0" in
    // bundles/1, and the next one gets another asset path.
    const auto bundle = MakeBundle(fmt::format("spawned{}", bundleCount), {{"spawned.prefab", templateJson}});
    return Instantiate(bundle->LoadAsset<GameObject>("spawned.prefab"));
}

LuaState& EngineTest::Lua() {
    // After CloseLua this makes a new state, without the globals that earlier code set.
    if (!lua) {
        lua = std::make_unique<LuaState>();
        lua->BindTypes(types);
        lua->Start();
    }
    return *lua;
}

std::string EngineTest::RunLua(std::string_view code) {
    // The extra parentheses cut the results to exactly one: `return 1, 2` gives "1", and code that
    // returns nothing gives "nil" instead of an error from `tostring`. The line break keeps a
    // trailing `--` comment from swallowing `end`.
    const ScriptValue result = Lua().DoString(fmt::format("return tostring(((function() {}\nend)()))", code), "test");
    return *result.Get<std::string>();
}

std::string EngineTest::LuaError(std::string_view code) {
    try {
        RunLua(code);
        return {};
    } catch (const ScriptError& error) {
        const std::string text = error.what();
        // Without a traceback, `find` gives npos and the whole text is kept.
        return text.substr(0, text.find("\nstack traceback:"));
    }
}

}  // namespace Testing
