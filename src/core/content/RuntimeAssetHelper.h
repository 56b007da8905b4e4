#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/object/TypeBuilder.h"
#include "engine/scene/Routine.h"

namespace Engine {
class WebRequest;
}

namespace Game {

/// Writes the body of a finished web request to a file, at once or spread over frames, makes sure a file's folder
/// exists, and deletes files and folder trees that may be read-only.
class RuntimeAssetHelper {
public:
    static void Describe(Engine::TypeBuilder<RuntimeAssetHelper>& type);

    /// Stops a streamed write: the file keeps what was written, and no callback comes.
    class WriteHandle {
    public:
        static void Describe(Engine::TypeBuilder<WriteHandle>& type);

        explicit WriteHandle(Engine::RoutineHandle co) : co(std::move(co)) {}

        void Stop() const;

    private:
        Engine::RoutineHandle co;
    };

    /// Makes every missing folder on the way to the file named by `path`; never the file itself.
    static void InsureDirectory(const std::string& path);

    /// Replaces the file with the request's whole body; failures throw.
    static void WriteWebRequestData(const std::string& path, const Engine::WebRequest& request);

    /// As WriteWebRequestData, but false, logged, for no request, an empty body or a failure.
    static bool TryWriteWebRequestData(const std::string& path, const Engine::WebRequest* request);

    /// Writes `count` bytes a frame on the Scheduler, then calls back whether the file holds the whole body.
    static Engine::RoutineHandle TryWriteWebRequestDataByStream(const std::string& path,
                                                                std::shared_ptr<Engine::WebRequest> request,
                                                                std::function<void(bool)> cb, int count);
    static Engine::Routine WriteWebRequestDataByStream(std::string path, std::shared_ptr<Engine::WebRequest> request,
                                                       std::function<void(bool)> cb, int count);

    /// The number in a numeric format such as "D4" or "X8".
    static std::string IntToString(int value, const std::string& format);

    /// Deletes the tree, read-only files too. A link is deleted, never followed. Failures are logged and the walk
    /// goes on.
    static void DeleteDirectory(const std::string& path);
    static void DeleteFile(const std::string& path);
};

}  // namespace Game
