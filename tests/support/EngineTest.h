#pragma once

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/content/AssetBundle.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/script/LuaState.h"
#include "support/TempFolder.h"

namespace Testing {

/// Collects what the console is given. An error that no test has taken by the end fails the test.
struct LogCapture {
    ~LogCapture();

    std::vector<Engine::LogMessage> messages;
};

/// A runtime with a step of 0.02 seconds, empty package and persistent folders, and the types of engine/scene,
/// engine/content and engine/device. A fixture registers its module's types in its constructor.
class EngineTest : public testing::Test {
protected:
    EngineTest();

    /// Removes the messages that hold `text` from the log, and gives how many there were.
    int TakeLogs(std::string_view text);

    /// Steps frames until the condition holds, for what other threads or processes bring about. False after a
    /// generous bound in real time.
    bool StepUntil(Engine::FunctionRef<bool()> condition);

    /// Packs and opens a bundle of files given as {file name, contents}: documents and text assets.
    Engine::Ref<Engine::AssetBundle> MakeBundle(const std::string& name,
                                                const std::vector<std::pair<std::string, std::string>>& files);

    /// Loads a template from its JSON text and clones it into the scene.
    Engine::Ref<Engine::GameObject> Spawn(const std::string& templateJson);

    /// A started state with the registered types bound, made on first use.
    Engine::LuaState& Lua();
    void CloseLua() { lua.reset(); }

    /// Runs Lua code and gives `tostring` of its first result. A Lua error throws, so `assert` serves in the code.
    std::string RunLua(std::string_view code);

    /// The text of the error that the code raises, without its traceback; empty when there is none.
    std::string LuaError(std::string_view code);

    TempFolder folder;  ///< Holds "package" and "data".
    LogCapture log;
    Engine::Runtime runtime{{.frameStep = 0.02}};
    Engine::TypeRegistry& types = Engine::Service<Engine::TypeRegistry>();

private:
    std::unique_ptr<Engine::LuaState> lua;
    int bundleCount = 0;
};

}  // namespace Testing
