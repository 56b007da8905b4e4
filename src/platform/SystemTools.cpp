/*
 * Forwards clipboard, dialog, image, network-state, web-view and notification calls to static
 * methods of Java classes. NetWorkState keeps its own class handle and calls SdkJava directly; the
 * other tools go through an SdkBridge made on first use. Answers come back through proxies.
 * Dialogs and picks make a new listener for each callback, while ImageTool and NetWorkState reuse
 * one proxy whose callback sits in a shared slot, so a later call replaces the earlier callback
 * there.
 */
#include "platform/SystemTools.h"

#include "engine/base/Service.h"
#include "engine/object/TypeBuilder.h"
#include "platform/SdkBridge.h"
#include "platform/SdkScheduler.h"

namespace Corvane {

using namespace Engine::Java;
using Methods = std::vector<std::pair<std::string, SdkListener::Method>>;

namespace {

// Keeps one bridge per Tag. The structs below are local to the template, so each Tag gets its own
// Holder type and with it its own service entry. The class name is read when the bridge is made
// and ignored on later calls, so a Tag must go with a single name.
template <class Tag>
SdkBridge& BridgeOf(const char* className) {
    struct State {
        explicit State(const char* name) : bridge(name) {}
        SdkBridge bridge;
    };
    // Can be made without arguments, which State can't because it needs the class name; the
    // pointer stays null until the first BridgeOf call fills it.
    struct Holder {
        std::unique_ptr<State> state;
    };
    auto& holder = Engine::Service<Holder>();
    if (!holder.state) {
        holder.state = std::make_unique<State>(className);
    }
    return holder.state->bridge;
}

SdkBridge& ClipboardToolBridge() {
    return BridgeOf<ClipboardTool>("com.corvane.android.ClipboardTool");
}

SdkBridge& DialogManagerBridge() {
    return BridgeOf<DialogManager>("com.corvane.android.DialogManager");
}

SdkBridge& ImagePickerBridge() {
    return BridgeOf<ImagePicker>("com.corvane.android.ImagePicker");
}

SdkBridge& ImageToolBridge() {
    return BridgeOf<ImageTool>("com.corvane.android.ImageTool");
}

SdkBridge& WebViewBridge() {
    return BridgeOf<WebView>("com.corvane.android.GameWebView");
}

SdkBridge& LocalNotificationBridge() {
    return BridgeOf<LocalNotification>("com.corvane.android.LocalNotification");
}

/// A proxy for one dialog button: its listener is fixed when it is made.
std::shared_ptr<SdkListener> ButtonProxy(DialogManager::ButtonListener listener) {
    return std::make_shared<SdkListener>(
        "com.corvane.android.DialogListener",
        Methods{{"onPick", [listener = std::move(listener)](const Arguments&) { CallIfSet(listener); }}});
}

/// A picked path: a text, or an object whose toString is one; null stays empty.
std::string PathOf(const Arguments& arguments, size_t index) {
    // Java may send fewer arguments than the listener reads: after a pick answered with one
    // argument, index 1 gives an empty scaled path instead of a read past the end.
    if (index >= arguments.size()) {
        return {};
    }
    if (const auto* object = std::get_if<std::shared_ptr<Object>>(&arguments[index])) {
        // The variant can hold a null pointer, so it is tested before ToString gets a reference to
        // the object.
        return *object ? SdkJava().ToString(**object) : std::string();
    }
    return TextOf(arguments[index]);
}

/// One for each pick, holding its completion.
std::shared_ptr<SdkListener> PickListener(ImagePicker::Complete complete) {
    return std::make_shared<SdkListener>("com.corvane.android.ImagePickListener",
                                         Methods{{"onPick", [complete = std::move(complete)](const Arguments& a) {
                                                      CallIfSet(complete, PathOf(a, 0), PathOf(a, 1));
                                                  }}});
}

// One completion slot shared by RequestPhotoPurview and AddToPhoto: starting either replaces a
// completion still waiting from the other. The listener looks the state up through the service
// when it runs, because it is built while the state itself is still under construction.
struct ImageToolState {
    ImageTool::CallBack CompleteDelegate;
    /// The one listener of every request; its answer goes to the latest completion.
    std::shared_ptr<SdkListener> ImageToolListener = std::make_shared<SdkListener>(
        "com.corvane.android.CallBack", Methods{{"onCallback", [](const Arguments& a) {
                                                     // Each request is answered once: a second answer finds none.
                                                     auto taken =
                                                         std::move(Engine::Service<ImageToolState>().CompleteDelegate);
                                                     // A moved-from std::function has an unspecified
                                                     // value, so the slot is emptied explicitly. This
                                                     // comes before the call, so that a completion which
                                                     // starts another request can store a new one without
                                                     // losing it here.
                                                     Engine::Service<ImageToolState>().CompleteDelegate = nullptr;
                                                     CallIfSet(taken, BoolAt(a, 0), TextAt(a, 1));
                                                 }}});
};

/// Records the latest report on the Java thread, then posts its delivery.
class NetWorkStateReceiverListener final : public Proxy {
public:
    NetWorkStateReceiverListener() : Proxy("com.corvane.android.NetWorkStateReceiverListener") {}

    void Invoke(std::string_view method, const Arguments& arguments) override;

    // State and message are copied under one lock, so they belong to the same report. Before the
    // first report the result is 0 and an empty text.
    std::pair<int32_t, std::string> Latest() {
        const std::lock_guard guard(lock);
        return {curState, curMsg};
    }

    // Not covered by the lock. The posted delivery reads it during the scheduler's step, so it
    // must be replaced on that same thread.
    NetWorkState::Listener CompleteDelegate;

private:
    std::mutex lock;
    int32_t curState = 0;
    std::string curMsg;
};

// Holds the one proxy that every setListener call passes to Java, so a change of callback swaps
// the delegate inside it and not the proxy. The class handle stays null until InitNetWorkState
// first needs it.
struct NetWorkStateState {
    std::shared_ptr<NetWorkStateReceiverListener> proxy = std::make_shared<NetWorkStateReceiverListener>();
    std::shared_ptr<Object> javaClass;
};

// Stores the report at once and delivers it later, so Latest can already return a report that the
// callback hasn't heard yet. Methods other than onComplete are ignored.
void NetWorkStateReceiverListener::Invoke(std::string_view method, const Arguments& arguments) {
    if (method != "onComplete") {
        return;
    }
    const auto state = static_cast<int32_t>(IntegerAt(arguments, 0));
    std::string msg = TextAt(arguments, 1);
    {
        // The scope ends before PostTask takes the scheduler's lock, so the two locks are never
        // held together here. The message is copied, not moved, because the task below still needs
        // it.
        const std::lock_guard guard(lock);
        curState = state;
        curMsg = msg;
    }
    // Capturing self keeps the proxy alive until the task runs. The task carries its own state and
    // message: reports 1 and 2 arriving before one step cause two calls, with 1 and then 2. The
    // delegate is looked up at delivery, so a callback set in the meantime is the one that hears
    // them.
    SdkScheduler::PostTask([self = shared_from_this(), state, msg = std::move(msg)] {
        CallIfSet(static_cast<NetWorkStateReceiverListener&>(*self).CompleteDelegate, state, msg);
    });
}

}  // namespace

void ClipboardTool::Describe(Engine::TypeBuilder<ClipboardTool>& type) {
    type.Named("Corvane.ClipboardTool");
    type.Static<&ClipboardTool::CopyTextToClipboard>("CopyTextToClipboard");
    type.Static<&ClipboardTool::GetTextClipboard>("GetTextClipboard");
}

void ClipboardTool::CopyTextToClipboard(const std::string& text) {
    ClipboardToolBridge().CallStatic("copyTextToClipboard", {text});
}

std::string ClipboardTool::GetTextClipboard() {
    return ClipboardToolBridge().CallText("getTextClipboard");
}

void DialogManager::Describe(Engine::TypeBuilder<DialogManager>& type) {
    type.Named("Corvane.DialogManager");
    type.Static<&DialogManager::ShowMessage>("ShowMessage");
    type.Static<&DialogManager::ShowConfirm>("ShowConfirm");
}

void DialogManager::ShowMessage(const std::string& title, const std::string& message, const std::string& buttonLabel,
                                ButtonListener buttonListener) {
    DialogManagerBridge().CallStatic("showMessage",
                                     {title, message, buttonLabel, ButtonProxy(std::move(buttonListener))});
}

void DialogManager::ShowConfirm(const std::string& title, const std::string& message, const std::string& confirmLabel,
                                ButtonListener confirmListener, const std::string& cancelLabel,
                                ButtonListener cancelListener) {
    // Both proxies answer to the same method name, onPick, so their position alone tells confirm
    // from cancel. Keep each one right after its label.
    DialogManagerBridge().CallStatic(
        "showConfirm", {title, message, confirmLabel, ButtonProxy(std::move(confirmListener)), cancelLabel,
                        ButtonProxy(std::move(cancelListener))});
}

void ImagePicker::Describe(Engine::TypeBuilder<ImagePicker>& type) {
    type.Named("Corvane.ImagePicker");
    type.Static<&ImagePicker::PickFromCamera>("PickFromCamera");
    type.Static<&ImagePicker::PickFromPhoto>("PickFromPhoto");
}

void ImagePicker::PickFromCamera(int32_t pickSize, int32_t scaleSize, Complete complete) {
    // The completion lives in this call's own listener, so a second pick started before the first
    // is answered doesn't disturb it.
    ImagePickerBridge().CallStatic("pickFromCamera", {pickSize, scaleSize, PickListener(std::move(complete))});
}

void ImagePicker::PickFromPhoto(int32_t pickSize, int32_t scaleSize, Complete complete) {
    ImagePickerBridge().CallStatic("pickFromPhoto", {pickSize, scaleSize, PickListener(std::move(complete))});
}

void ImageTool::Describe(Engine::TypeBuilder<ImageTool>& type) {
    type.Named("Corvane.ImageTool");
    type.Static<&ImageTool::IsPhotoPurview>("IsPhotoPurview");
    type.Static<&ImageTool::RequestPhotoPurview>("RequestPhotoPurview");
    type.Static<&ImageTool::AddToPhoto>("AddToPhoto");
}

bool ImageTool::IsPhotoPurview() {
    return ImageToolBridge().CallBool("isPhotoPurview");
}

void ImageTool::RequestPhotoPurview(CallBack callBack) {
    auto& state = Engine::Service<ImageToolState>();
    // Stored before Java is called, so an answer that arrives during the call already finds it.
    state.CompleteDelegate = std::move(callBack);
    ImageToolBridge().CallStatic("requestPhotoPurview", {state.ImageToolListener});
}

void ImageTool::AddToPhoto(const std::string& filePath, CallBack callBack) {
    auto& state = Engine::Service<ImageToolState>();
    state.CompleteDelegate = std::move(callBack);
    ImageToolBridge().CallStatic("addToPhoto", {filePath, state.ImageToolListener});
}

// Registers the setter alone; InitNetWorkState and Latest are left out of the type description.
void NetWorkState::Describe(Engine::TypeBuilder<NetWorkState>& type) {
    type.Named("Corvane.NetWorkState");
    type.Static<&NetWorkState::SetNetWorkStateListener>("SetNetWorkStateListener");
}

void NetWorkState::SetNetWorkStateListener(Listener callback) {
    auto& state = Engine::Service<NetWorkStateState>();
    if (callback) {
        // The callback is called before it is moved into the proxy, since the move would leave it
        // unusable here. If nothing has been reported yet it hears 0 and an empty text. A report
        // recorded but still waiting in the scheduler is heard twice: now, and again when its task
        // runs.
        const auto [latestState, latestMsg] = state.proxy->Latest();
        callback(latestState, latestMsg);
    }
    // An empty callback is stored too, and Java is still handed the proxy, so reports go on being
    // recorded for Latest.
    state.proxy->CompleteDelegate = std::move(callback);
    InitNetWorkState();
}

void NetWorkState::InitNetWorkState() {
    auto& state = Engine::Service<NetWorkStateState>();
    // The class is looked up once and kept; the setListener call below is repeated every time.
    if (!state.javaClass) {
        state.javaClass = SdkJava().FindClass("com.corvane.android.NetWorkState");
    }
    SdkJava().CallStatic(*state.javaClass, "setListener", {state.proxy}, Returns::Void);
}

std::pair<int32_t, std::string> NetWorkState::Latest() {
    return Engine::Service<NetWorkStateState>().proxy->Latest();
}

void WebView::Describe(Engine::TypeBuilder<WebView>& type) {
    type.Named("Corvane.WebView");
    type.Static<&WebView::Open>("Open");
}

void WebView::Open(const std::string& url) {
    WebViewBridge().CallStatic("open", {url});
}

void LocalNotification::Describe(Engine::TypeBuilder<LocalNotification>& type) {
    type.Named("Corvane.LocalNotification");
    type.Static<&LocalNotification::SendNotification>("SendNotification");
    type.Static<&LocalNotification::SendRepeatingNotification>("SendRepeatingNotification");
    type.Static<&LocalNotification::CancelNotification>("CancelNotification");
    type.Static<&LocalNotification::CancelAllNotifications>("CancelAllNotifications");
}

int64_t LocalNotification::IntervalOf(CalendarUnit unit) {
    // Indexed by CalendarUnit, so the order must follow the enum. A year is 365 days, a month 30
    // days, an era 100 such years, and Quarter is a quarter of an hour. The entries from Month up
    // to Era don't fit in 32 bits.
    constexpr int64_t kMilliseconds[] = {3153600000000, 31536000000, 2592000000, 86400000, 3600000,
                                         60000,         1000,        604800000,  900000};
    const auto index = static_cast<int64_t>(unit);
    // Week is 7 and gives 604800000; 9 or -1 lies outside the nine entries and gives 0. The signed
    // index is what lets the lower check catch negative numbers.
    return index >= 0 && index < static_cast<int64_t>(std::size(kMilliseconds)) ? kMilliseconds[index] : 0;
}

void LocalNotification::SendNotification(int32_t id, int64_t triggerAtMillis, const std::string& title,
                                         const std::string& message) {
    // The Java method takes five arguments, and the message fills both the fourth and the fifth.
    LocalNotificationBridge().CallStatic("SetNotification", {id, triggerAtMillis, title, message, message});
}

void LocalNotification::SendRepeatingNotification(int32_t id, int64_t triggerAtMillis, CalendarUnit repeatInterval,
                                                  const std::string& title, const std::string& message) {
    // An interval of 0 from an unknown unit is passed on to Java unchanged.
    LocalNotificationBridge().CallStatic("SetRepeatingNotification",
                                         {id, triggerAtMillis, IntervalOf(repeatInterval), title, message, message});
}

void LocalNotification::CancelNotification(int32_t id) {
    LocalNotificationBridge().CallStatic("CancelNotification", {id});
}

void LocalNotification::CancelAllNotifications(int32_t maxID) {
    LocalNotificationBridge().CallStatic("CancelAllNotifications", {maxID});
}

// Goes through the same bridge as the calls above, making it if this is its first use. The handle
// comes back by reference, so copy the shared_ptr to hold on to the class independently.
const std::shared_ptr<Object>& ClipboardTool::GetClipboardTool() {
    return ClipboardToolBridge().Class();
}

const std::shared_ptr<Object>& DialogManager::GetDialogManager() {
    return DialogManagerBridge().Class();
}

const std::shared_ptr<Object>& ImagePicker::GetImagePicker() {
    return ImagePickerBridge().Class();
}

const std::shared_ptr<Object>& ImageTool::GetImageTool() {
    return ImageToolBridge().Class();
}

const std::shared_ptr<Object>& WebView::GetWebView() {
    return WebViewBridge().Class();
}

const std::shared_ptr<Object>& LocalNotification::GetLocalNotification() {
    return LocalNotificationBridge().Class();
}

}  // namespace Corvane
