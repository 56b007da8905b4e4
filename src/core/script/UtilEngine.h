#pragma once

#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/object/Marshal.h"
#include "engine/web/WebRequest.h"

namespace Engine {
class GameObject;
}

namespace Corvane {

/// Small services for the scripts: HTTP requests with a completion, downloads into files and uploads of files, a
/// process-wide cache of script values, file queries, timing of a script function, and scene helpers. Requests run
/// for the application root: one whose root is gone by its end reports nothing.
class UtilEngine {
public:
    static void Describe(Engine::TypeBuilder<UtilEngine>& type);

    /// Called with success and the body, or the error text.
    using Completion = Engine::ScriptFunction;

    static void CacheData(const std::string& key, Engine::ScriptValue value);
    /// Keeps the key, with nothing under it.
    static void DelCacheData(const std::string& key, const Engine::ScriptValue& value);
    /// Nothing for an absent key, and for a table or function of a closed state.
    static Engine::ScriptValue GetCacheData(const std::string& key);

    static void SetFilterLogType(int logType);

    static void RequestGet(const std::string& url, Completion complete = {});
    static void RequestPost(const std::string& url, const std::string& postData, Completion complete = {});
    static void RequestFormPost(const std::string& url, const Engine::WebForm& form, Completion complete = {});
    static void RequestPostWWWForm(const std::string& url, const Engine::WebForm& form, Completion complete,
                                   double timeout);
    static void Download(const std::string& url, const std::string& path, Completion complete);
    /// False, with nothing sent, when the file cannot be read.
    static bool Upload(const std::string& url, const std::string& path, Completion complete);

    /// Runs the action and gives its time in whole milliseconds; logs it when it is at least `log_time`.
    static float WatchFunRunTime(const Engine::ScriptFunction& action, float log_time, const std::string& format);

    static void DeleteFile(const std::string& path);
    /// 1 for a missing file, 2 for one longer than `length` bytes, else 0.
    static int IsFileInfoLimit(const std::string& path, int64_t length);
    /// Whole KiB, or -1 for a missing file.
    static int GetFileInfoLength(const std::string& path);
    static std::string GetGameObjectFullPath(const Engine::Ref<Engine::GameObject>& object);
    static bool isNetworkError(const std::shared_ptr<Engine::WebRequest>& request);
    static bool isHttpError(const std::shared_ptr<Engine::WebRequest>& request);
    /// The point (v.x, y, v.y) above a ground-plane point.
    static Engine::Vector3 AddY(const Engine::Vector2& v, float y) { return {v.x, y, v.y}; }

    /// For C++ callers: the same requests with a C++ completion.
    using NativeCompletion = std::function<void(bool succ, std::string text)>;
    static void RequestGet(const std::string& url, NativeCompletion complete);

private:
    /// Sends the request for the live root; `finished` sees it once it is done, unless the root went meanwhile.
    static void Run(const std::shared_ptr<Engine::WebRequest>& request,
                    std::function<void(Engine::WebRequest&)> finished);
};

}  // namespace Corvane
