/*
 * Gives scripts a set of static helpers for caching values, web requests, screenshots, files and
 * object paths. Requests go through Run, which drops the answer when the root host has gone in the
 * meantime, and then reach the callback as a success flag with a text. Screenshots run as
 * coroutines that wait for the end of the frame. The cache and the two hooks for the camera and
 * the UI live in services; the hooks are set from native code, and until then the script calls
 * that use them do nothing.
 */
#include "core/script/UtilEngine.h"

#include <chrono>

#include "core/content/RuntimeAssetHelper.h"
#include "core/photo/PhotoTool.h"
#include "core/root/RootHost.h"
#include "core/scheduling/Scheduler.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/device/Application.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/ScreenCapture.h"
#include "engine/scene/GameObject.h"

namespace Corvane {

using namespace Engine;

namespace {

/// The cache lives for the process: a restart keeps it.
struct CachedValues {
    std::unordered_map<std::string, ScriptValue> cacheDataDic;
};

struct CullUIRegistration {
    std::function<void(GameObject& uiRoot)> add;
};

struct CameraRig {
    std::function<void(Transform&)> reset;
};

/// Reports a request's outcome the way every request form does.
void Report(const UtilEngine::Completion& complete, const WebRequest& request) {
    // Only these two results count as failures and carry the error text; any other result reports
    // true with the body.
    if (request.Result() == WebResult::ConnectionError || request.Result() == WebResult::ProtocolError) {
        complete.Call(false, request.Error());
    } else {
        complete.Call(true, std::string(request.Text()));
    }
}

// Gives nothing for a missing path, a folder or a size that cannot be read, for instance when the
// file vanishes between the two calls. The error-code overloads keep such cases from throwing.
std::optional<uintmax_t> FileSize(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    const uintmax_t size = std::filesystem::file_size(path, error);
    return error ? std::nullopt : std::optional(size);
}

/// The screen as it is now, scaled up `size` times; a size below 1 counts as 1, and one that would pass the
/// largest image side is cut down to fit.
Ref<Texture2D> CaptureScaled(int size) {
    Ref<Texture2D> shot = ScreenCapture::CaptureScreenshotAsTexture();
    const int side = std::max(shot->Width(), shot->Height());
    // If the largest side were 8192, a shot 1920 wide would allow 8192 / 1920 = 4, so a size of 6
    // becomes 4. The inner maximum avoids a division by zero, and the outer one keeps the upper
    // bound at 1 or more, which clamp needs when the shot is already over the limit.
    const int scale = std::clamp(size, 1, std::max(1, ImageCodec::kMaxSide / std::max(side, 1)));
    if (scale == 1) {
        return shot;
    }
    Ref<Texture2D> scaled =
        Create<Texture2D>(shot->Width() * scale, shot->Height() * scale, TextureFormat::RGBA32, false);
    scaled->SetName(shot->Name());
    const float width = static_cast<float>(scaled->Width());
    const float height = static_cast<float>(scaled->Height());
    for (int y = 0; y < scaled->Height(); ++y) {
        for (int x = 0; x < scaled->Width(); ++x) {
            // Adding half a pixel samples at pixel centres. With a shot 100 wide and a scale of 2,
            // x = 0 reads at 0.5 / 200 = 0.0025; without it the picture would shift towards one
            // corner.
            scaled->SetPixel(x, y,
                             shot->GetPixelBilinear((static_cast<float>(x) + 0.5f) / width,
                                                    (static_cast<float>(y) + 0.5f) / height));
        }
    }
    // The caller receives just one texture to destroy, either the shot itself at scale 1 or the
    // scaled copy.
    DestroyImmediate(shot);
    return scaled;
}

/// `path` with every "<persistent folder>/" taken out.
std::string WithoutPersistentFolder(std::string path) {
    // The closing slash keeps a sibling folder from matching: with "/data/app/", the path
    // "/data/app/shots/a.png" becomes "shots/a.png", while "/data/app2/a.png" stays whole.
    const std::string folder = Application::PersistentFolder().generic_string() + "/";
    for (size_t at = path.find(folder); at != std::string::npos; at = path.find(folder, at)) {
        path.erase(at, folder.size());
    }
    return path;
}

}  // namespace

void UtilEngine::Describe(TypeBuilder<UtilEngine>& type) {
    type.Named("UtilEngine");
    type.Static<&UtilEngine::CacheData>("CacheData");
    type.Static<&UtilEngine::DelCacheData>("DelCacheData");
    type.Static<&UtilEngine::GetCacheData>("GetCacheData");
    type.Static<&UtilEngine::SetFilterLogType>("SetFilterLogType");
    // A function pointer carries no default arguments, so the shorter call forms are registered as
    // lambdas under the same name. For overloaded functions such as Screenshot the lambda also
    // picks the overload.
    type.Static("RequestGet", [](const std::string& url) { RequestGet(url, Completion()); });
    type.Static("RequestGet",
                [](const std::string& url, Completion complete) { RequestGet(url, std::move(complete)); });
    type.Static("RequestPost", [](const std::string& url, const std::string& data) { RequestPost(url, data); });
    type.Static<&UtilEngine::RequestPost>("RequestPost");
    type.Static("RequestFormPost", [](const std::string& url, const WebForm& form) { RequestFormPost(url, form); });
    type.Static<&UtilEngine::RequestFormPost>("RequestFormPost");
    type.Static<&UtilEngine::RequestPostWWWForm>("RequestPostWWWForm");
    type.Static<&UtilEngine::Download>("Download");
    type.Static<&UtilEngine::Upload>("Upload");
    type.Static<&UtilEngine::WatchFunRunTime>("WatchFunRunTime");
    type.Static("Screenshot", [](ScriptFunction callback, int size) { Screenshot(std::move(callback), size); });
    type.Static("Screenshot", [](const std::string& path, Completion callback, int size) {
        Screenshot(path, std::move(callback), size);
    });
    type.Static<&UtilEngine::SaveScreenshot>("SaveScreenshot");
    type.Static<&UtilEngine::ForceReSetCamera>("ForceReSetCamera");
    type.Static<&UtilEngine::RegisterCullUI>("RegisterCullUI");
    type.Static<&UtilEngine::DeleteFile>("DeleteFile");
    type.Static<&UtilEngine::IsFileInfoLimit>("IsFileInfoLimit");
    type.Static<&UtilEngine::GetFileInfoLength>("GetFileInfoLength");
    type.Static<&UtilEngine::GetGameObjectFullPath>("GetGameObjectFullPath");
    type.Static<&UtilEngine::isNetworkError>("isNetworkError");
    type.Static<&UtilEngine::isHttpError>("isHttpError");
}

void UtilEngine::CacheData(const std::string& key, ScriptValue value) {
    Service<CachedValues>().cacheDataDic[key] = std::move(value);
}

void UtilEngine::DelCacheData(const std::string& key, const ScriptValue&) {
    // The entry stays in the map with an empty value, which GetCacheData returns just as it does
    // for a key never stored. The second argument is ignored.
    Service<CachedValues>().cacheDataDic[key] = ScriptValue();
}

ScriptValue UtilEngine::GetCacheData(const std::string& key) {
    const auto& cache = Service<CachedValues>().cacheDataDic;
    const auto found = cache.find(key);
    if (found == cache.end()) {
        return {};
    }
    // The cache outlives a script state, so a stored reference may belong to one that has closed.
    // Such a value reads as empty instead of reaching a script of the next state.
    if (const auto* reference = found->second.Get<ScriptValue::Reference>(); reference && !(*reference)->IsOpen()) {
        return {};
    }
    return found->second;
}

void UtilEngine::SetFilterLogType(int logType) {
    // The number must be one of LogType's values, since the cast does not check it.
    Service<Console>().filter = static_cast<LogType>(logType);
}

void UtilEngine::Run(const std::shared_ptr<WebRequest>& request, std::function<void(WebRequest&)> finished) {
    const Ref<Component> host = RootHost::Get();
    // Remembers whether a host existed at the start. A request sent without one still reports its
    // outcome; one sent under a host that is gone by the end stays silent, so callbacks of an
    // ended game are not run.
    const bool hosted = static_cast<bool>(host);
    request->Send([host, hosted, finished = std::move(finished)](WebRequest& done) {
        if (hosted && !host) {
            return;
        }
        finished(done);
    });
}

void UtilEngine::RequestGet(const std::string& url, Completion complete) {
    RequestGetHelper(url, std::move(complete));
}

void UtilEngine::RequestGet(const std::string& url, NativeCompletion complete) {
    Run(WebRequest::Get(url), [complete = std::move(complete)](WebRequest& done) {
        // Splits results as Report does, but for a native callback.
        const bool failed = done.Result() == WebResult::ConnectionError || done.Result() == WebResult::ProtocolError;
        complete(!failed, failed ? done.Error() : std::string(done.Text()));
    });
}

void UtilEngine::RequestPost(const std::string& url, const std::string& postData, Completion complete) {
    RequestPostHelper(url, postData, std::move(complete));
}

void UtilEngine::RequestFormPost(const std::string& url, const WebForm& form, Completion complete) {
    RequestPostForm(url, form, std::move(complete), 0);
}

void UtilEngine::RequestPostWWWForm(const std::string& url, const WebForm& form, Completion complete, double timeout) {
    RequestPostForm(url, form, std::move(complete), timeout);
}

void UtilEngine::Download(const std::string& url, const std::string& path, Completion complete) {
    DownloadHelper(url, path, std::move(complete));
}

// The result only tells whether the file was read and the request handed on, not whether the
// upload worked. When it is false the callback is never called; otherwise the outcome arrives
// there later.
bool UtilEngine::Upload(const std::string& url, const std::string& path, Completion complete) {
    Bytes contents;
    try {
        contents = Files::ReadBytes(path);
    } catch (const std::exception& error) {
        Log::Error("Upload Exception:{}", error.what());
        return false;
    }
    UploadHelper(url, std::move(contents), std::move(complete));
    return true;
}

void UtilEngine::RequestGetHelper(const std::string& url, Completion complete) {
    Run(WebRequest::Get(url), [complete = std::move(complete)](WebRequest& done) { Report(complete, done); });
}

void UtilEngine::RequestPostHelper(const std::string& url, const std::string& postData, Completion complete) {
    Run(WebRequest::Post(url, WebRequest::Escape(postData), "application/x-www-form-urlencoded"),
        [complete = std::move(complete)](WebRequest& done) { Report(complete, done); });
}

void UtilEngine::RequestPostForm(const std::string& url, const WebForm& form, Completion complete, double timeout) {
    const auto request = WebRequest::Post(url, form);
    request->SetTimeout(timeout);
    Run(request, [complete = std::move(complete)](WebRequest& done) { Report(complete, done); });
}

void UtilEngine::DownloadHelper(const std::string& url, const std::string& path, Completion complete) {
    // The path is captured by copy because the answer arrives after this function has returned.
    Run(WebRequest::Get(url), [path, complete = std::move(complete)](WebRequest& done) {
        if (done.Result() == WebResult::ConnectionError || done.Result() == WebResult::ProtocolError) {
            complete.Call(false, done.Error());
            return;
        }
        try {
            Files::WriteAtomically(path, done.Data());
        } catch (const std::exception& error) {
            Log::Error("DownloadHelper Exception:{}", error.what());
            // The script gets just this word, while the cause goes to the log.
            complete.Call(false, std::string("Exception"));
            return;
        }
        // This call sits outside the try block, so an error thrown by the callback is not taken
        // for a failed write and reported a second time. The text is empty because the body is in
        // the file.
        complete.Call(true, std::string());
    });
}

void UtilEngine::UploadHelper(const std::string& url, Bytes contents, Completion complete) {
    Run(WebRequest::Put(url, std::move(contents)), [complete = std::move(complete)](WebRequest& done) {
        // An error status is a failed upload too, though the transfer itself completed.
        if (done.Result() == WebResult::Success) {
            complete.Call(true, std::string());
        } else {
            complete.Call(false, done.Error());
        }
    });
}

void UtilEngine::Screenshot(ScriptFunction callback, int size) {
    Scheduler::RunCoroutine(CaptureScreenshotAsTexture(std::move(callback), size));
}

void UtilEngine::Screenshot(const std::string& path, Completion callback, int size) {
    // The callback later receives this shortened name, so a path inside the persistent folder
    // comes back relative to it. CaptureScreenshot joins the folder on again for writing.
    Scheduler::RunCoroutine(CaptureScreenshot(WithoutPersistentFolder(path), std::move(callback), size));
}

// The parameters are taken by value because the coroutine outlives the call that starts it;
// references could dangle after the wait.
Routine UtilEngine::CaptureScreenshotAsTexture(ScriptFunction callback, int size) {
    co_await EndOfFrame{};
    const Ref<Texture2D> shot = CaptureScaled(size);
    // The texture is handed over as it is; nothing here destroys it afterwards.
    callback.Call(shot);
}

Routine UtilEngine::CaptureScreenshot(std::string name, Completion callback, int size) {
    co_await EndOfFrame{};
    // Only this capture's own write counts: a file left at the name by an earlier one says nothing.
    bool written = false;
    try {
        // An absolute path outside the persistent folder is used unchanged.
        const Path path = Path(name).is_absolute() ? Path(name) : Application::PersistentFolder() / name;
        const Ref<Texture2D> shot = CaptureScaled(size);
        const Bytes png = shot->EncodeToPNG();
        // Once encoded, the texture is no longer needed, so it is released before the write and a
        // failed write cannot leave it behind.
        DestroyImmediate(shot);
        Files::WriteAtomically(path, png);
        written = true;
    } catch (const std::exception& error) {
        Log::Warning("Screenshot {}: {}", name, error.what());
    }
    // The callback runs after the try block, so an error of its own is not logged as a failed
    // screenshot.
    if (callback) {
        if (written) {
            callback.Call(true, name);
        } else {
            callback.Call(false, std::string("截屏出错！"));
        }
    }
}

bool UtilEngine::SaveScreenshot(const Ref<Texture2D>& source, const std::string& path, const Ref<Texture2D>& frame) {
    if (!source) {
        return false;
    }
    Ref<Texture2D> picture;
    try {
        picture = PhotoTool::PhotoAddFrame(source, frame);
        Game::RuntimeAssetHelper::InsureDirectory(path);
        const Bytes jpeg = picture->EncodeToJPG();
        // The framing step may return the source itself. That texture belongs to the caller, so
        // only a separate picture is destroyed.
        if (picture != source) {
            DestroyImmediate(picture);
        }
        Files::WriteAtomically(path, jpeg);
        return true;
    } catch (const std::exception&) {
        // A picture is still held here when making the folder or encoding threw; if the framing
        // threw, there is none to release.
        if (picture && picture != source) {
            DestroyImmediate(picture);
        }
        return false;
    }
}

float UtilEngine::WatchFunRunTime(const ScriptFunction& action, float log_time, const std::string& format) {
    // A steady clock is used because changes to the system time would distort the measured span.
    const auto start = std::chrono::steady_clock::now();
    action.Call();
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    const auto time = static_cast<float>(milliseconds);
    // The time was cut to whole milliseconds, so a run of 2.9 ms counts as 2 and stays unlogged
    // with a limit of 2.5. A limit of 0 logs each completed run.
    if (time >= log_time) {
        Log::Info("{} WatchFunRunTime :  {}", format, milliseconds);
    }
    return time;
}

void UtilEngine::ForceReSetCamera() {
    const Ref<Camera> camera = Camera::Main();
    const auto& reset = Service<CameraRig>().reset;
    if (camera && camera->IsActiveAndEnabled() && reset) {
        reset(camera->GetTransform());
    }
}

// Replaces the hook that ForceReSetCamera calls; an empty function switches it off.
void UtilEngine::SetCameraRigReset(std::function<void(Transform& camera)> reset) {
    Service<CameraRig>().reset = std::move(reset);
}

void UtilEngine::RegisterCullUI(const Ref<GameObject>& uiRoot) {
    const auto& add = Service<CullUIRegistration>().add;
    if (uiRoot && add) {
        add(*uiRoot);
    }
}

// Replaces the hook that RegisterCullUI calls. Roots passed to RegisterCullUI before a hook is set
// are not remembered, so it has to be set first.
void UtilEngine::SetCullUIRegistration(std::function<void(GameObject& uiRoot)> registration) {
    Service<CullUIRegistration>().add = std::move(registration);
}

// Folders and missing paths are left alone, and a removal that fails goes unreported.
void UtilEngine::DeleteFile(const std::string& path) {
    std::error_code ignored;
    if (std::filesystem::is_regular_file(path, ignored)) {
        std::filesystem::remove(path, ignored);
    }
}

// Returns 0 when the file is within the limit, 1 when its size cannot be had and 2 when it is too
// large. With a limit of 1024, a file of 1024 bytes gives 0 and one of 1025 gives 2.
int UtilEngine::IsFileInfoLimit(const std::string& path, int64_t length) {
    const auto size = FileSize(path);
    if (!size) {
        return 1;
    }
    // The sign is tested before the cast, since -1 would turn into the largest unsigned number and
    // let every file pass.
    return length < 0 || *size > static_cast<uintmax_t>(length) ? 2 : 0;
}

int UtilEngine::GetFileInfoLength(const std::string& path) {
    const auto size = FileSize(path);
    // Counts whole units of 1024 bytes, rounded down: 1023 bytes give 0 and 2048 give 2. A size
    // that cannot be had gives -1, which keeps it apart from a tiny file.
    return size ? static_cast<int>(*size / 1024) : -1;
}

std::string UtilEngine::GetGameObjectFullPath(const Ref<GameObject>& object) {
    if (!object) {
        return {};
    }
    std::string path = object->Name();
    // Walks up and puts each parent's name in front: "Button" becomes "Panel/Button" and then
    // "Canvas/Panel/Button". The root has no parent and ends the loop.
    for (const Transform* parent = object->GetTransform().Parent(); parent; parent = parent->Parent()) {
        path = parent->GetGameObject().Name() + "/" + path;
    }
    return path;
}

// This and isHttpError tell apart the two results that Report treats as failures; both answer
// false for a null request.
bool UtilEngine::isNetworkError(const std::shared_ptr<WebRequest>& request) {
    return request && request->Result() == WebResult::ConnectionError;
}

bool UtilEngine::isHttpError(const std::shared_ptr<WebRequest>& request) {
    return request && request->Result() == WebResult::ProtocolError;
}

}  // namespace Corvane
