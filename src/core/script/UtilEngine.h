#pragma once

#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/graphics/Texture2D.h"
#include "engine/object/Marshal.h"
#include "engine/scene/Routine.h"
#include "engine/web/WebRequest.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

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

    /// After this frame is drawn, gives `callback` the screen in a new texture, `size` times its resolution; the
    /// texture belongs to the script.
    static void Screenshot(Engine::ScriptFunction callback, int size);
    /// Writes the screen as PNG once this frame is drawn, under `path` less the persistent folder (a relative name
    /// lands in that folder), and tells `callback` true and that name, or false and "截屏出错！".
    static void Screenshot(const std::string& path, Completion callback, int size);
    /// Writes the picture as JPEG, framed by `frame` when that is a skin large enough; false on any failure.
    static bool SaveScreenshot(const Engine::Ref<Engine::Texture2D>& source, const std::string& path,
                               const Engine::Ref<Engine::Texture2D>& frame);

    /// Sets the field of view of the main camera's follow rig to 0, when the camera is there and enabled.
    static void ForceReSetCamera();
    /// How the game finds and resets the rig around a camera; the rig lives above this layer.
    static void SetCameraRigReset(std::function<void(Engine::Transform& camera)> reset);

    /// Makes sure the object carries a canvas group and the main-camera UI culler, which fades the UI out while
    /// the main camera is missing or disabled; nothing for none.
    static void RegisterCullUI(const Engine::Ref<Engine::GameObject>& uiRoot);
    /// How the culler is added; it lives above this layer.
    static void SetCullUIRegistration(std::function<void(Engine::GameObject& uiRoot)> registration);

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
    static void RequestGetHelper(const std::string& url, Completion complete);
    static void RequestPostHelper(const std::string& url, const std::string& postData, Completion complete);
    /// A time-out of 0 waits for ever.
    static void RequestPostForm(const std::string& url, const Engine::WebForm& form, Completion complete,
                                double timeout);
    static void DownloadHelper(const std::string& url, const std::string& path, Completion complete);
    static void UploadHelper(const std::string& url, Engine::Bytes contents, Completion complete);

    static Engine::Routine CaptureScreenshot(std::string name, Completion callback, int size);
    static Engine::Routine CaptureScreenshotAsTexture(Engine::ScriptFunction callback, int size);
};

}  // namespace Corvane
