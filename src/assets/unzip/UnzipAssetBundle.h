#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "assets/unzip/UnzipAssetBundleView.h"
#include "core/scheduling/Scheduler.h"
#include "engine/base/OrderedMap.h"

namespace Game {

/// Unpacks, once, the bundle archives that the package lists in "zip_list.txt" into the persistent bundle cache, two
/// archives a frame, behind a progress view. The marker "unziped.txt" in the cache makes later starts skip it.
class UnzipAssetBundle {
public:
    using Callback = std::function<void()>;

    static constexpr std::string_view kListFile = "zip_list.txt";
    static constexpr std::string_view kMarker = "unziped.txt";

    UnzipAssetBundle() = default;
    UnzipAssetBundle(const UnzipAssetBundle&) = delete;
    ~UnzipAssetBundle() { Dispose(); }

    /// `finishCallback` comes once the cache is ready: at once when there is nothing to do, else after the last
    /// archive. After a failed archive the view stays and nothing comes, unless `failCallback` is given: then the
    /// view closes and it is called.
    void Start(Callback finishCallback, Callback failCallback = {});

    /// Stops the frame step.
    void Dispose();

    bool Running() const { return static_cast<bool>(updateHandle); }
    const UnzipAssetBundleView& View() const { return view; }

    /// Whether the list names any archive. A missing list throws.
    bool ReadZipList();
    void CrateDirectorys();
    void StartUnZipAllFile();

    /// Unpacks one packaged archive below `folder`; entries that would leave it are not written.
    static void UnzipFile(const std::string& zipFile, const std::string& folder, const std::string& passWord,
                          bool& isSucc);

private:
    void Step();
    void OnUnZipFileFail(const std::string& zipFile);
    void OnUnZipAllFileSucc();

    Engine::OrderedMap<std::string, std::vector<std::string>> zipDic;
    std::deque<std::string> zipQueue;
    std::string unzipDir;
    Corvane::FrameListenerHandle updateHandle;
    Callback unzipFinishCallback;
    Callback failCallback;
    UnzipAssetBundleView view;
    int listed = 0;
};

}  // namespace Game
