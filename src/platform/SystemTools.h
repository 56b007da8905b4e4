#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace Engine {
template <class T>
class TypeBuilder;
namespace Java {
class Object;
}
}  // namespace Engine

namespace Corvane {

/// Copies text to and reads text from the clipboard. Static; for the main thread.
class ClipboardTool {
public:
    static void Describe(Engine::TypeBuilder<ClipboardTool>& type);
    /// The Java class, found on first use.
    static const std::shared_ptr<Engine::Java::Object>& GetClipboardTool();

    static void CopyTextToClipboard(const std::string& text);
    static std::string GetTextClipboard();
};

/// Native message and confirmation dialogs; the chosen button's listener runs on the main thread.
class DialogManager {
public:
    static void Describe(Engine::TypeBuilder<DialogManager>& type);
    /// The Java class, found on first use.
    static const std::shared_ptr<Engine::Java::Object>& GetDialogManager();

    using ButtonListener = std::function<void()>;

    static void ShowMessage(const std::string& title, const std::string& message, const std::string& buttonLabel,
                            ButtonListener buttonListener);
    static void ShowConfirm(const std::string& title, const std::string& message, const std::string& confirmLabel,
                            ButtonListener confirmListener, const std::string& cancelLabel,
                            ButtonListener cancelListener);
};

/// Takes a picture with the camera or picks one from the photo library; `complete` hears the paths of the picked
/// and the scaled image.
class ImagePicker {
public:
    static void Describe(Engine::TypeBuilder<ImagePicker>& type);
    /// The Java class, found on first use.
    static const std::shared_ptr<Engine::Java::Object>& GetImagePicker();

    using Complete = std::function<void(const std::string& pickedPath, const std::string& scaledPath)>;

    static void PickFromCamera(int32_t pickSize, int32_t scaleSize, Complete complete);
    static void PickFromPhoto(int32_t pickSize, int32_t scaleSize, Complete complete);
};

/// The photo-library permission, and saving an image file to the library. Each request is answered at most once,
/// and only the latest request is answered.
class ImageTool {
public:
    static void Describe(Engine::TypeBuilder<ImageTool>& type);
    /// The Java class, found on first use.
    static const std::shared_ptr<Engine::Java::Object>& GetImageTool();

    using CallBack = std::function<void(bool status, const std::string& json)>;

    static bool IsPhotoPurview();
    static void RequestPhotoPurview(CallBack callBack);
    static void AddToPhoto(const std::string& filePath, CallBack callBack);
};

/// Reports of network-state changes. The latest report is kept, state and message together.
class NetWorkState {
public:
    static void Describe(Engine::TypeBuilder<NetWorkState>& type);

    using Listener = std::function<void(int32_t state, const std::string& msg)>;

    /// Tells `callback` the latest report at once, then every later one; an empty callback stops the delivery.
    static void SetNetWorkStateListener(Listener callback);

    /// Hands Java the listener, at every call.
    static void InitNetWorkState();

    static std::pair<int32_t, std::string> Latest();
};

/// Opens a web page in the phone's web view.
class WebView {
public:
    static void Describe(Engine::TypeBuilder<WebView>& type);
    /// The Java class, found on first use.
    static const std::shared_ptr<Engine::Java::Object>& GetWebView();

    static void Open(const std::string& url);
};

/// Schedules and cancels local notifications.
class LocalNotification {
public:
    static void Describe(Engine::TypeBuilder<LocalNotification>& type);
    /// The Java class, found on first use.
    static const std::shared_ptr<Engine::Java::Object>& GetLocalNotification();

    enum class CalendarUnit { Era = 0, Year, Month, Day, Hour, Minute, Second, Week, Quarter };

    /// The repeat interval passed to Java; 0 for a number that is no unit.
    static int64_t IntervalOf(CalendarUnit unit);

    static void SendNotification(int32_t id, int64_t triggerAtMillis, const std::string& title,
                                 const std::string& message);
    static void SendRepeatingNotification(int32_t id, int64_t triggerAtMillis, CalendarUnit repeatInterval,
                                          const std::string& title, const std::string& message);
    static void CancelNotification(int32_t id);
    static void CancelAllNotifications(int32_t maxID);
};

}  // namespace Corvane
