/*
 * Keeps recycled assets in a wait list and counts their timers down per frame until they are
 * dropped or taken back. Recycle stores an object in its bundle's entry and appends that entry to
 * the list, Update expires entries from the scheduler's frame listener, and TryRevert hands an
 * object back early. Entries outlive their objects, so use counts build up over repeated recycling
 * and set the next holding time. A bundle has to be registered before its assets can be recycled.
 */
#include "assets/loaders/AssetRecycleBin.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/base/Time.h"

namespace SrpEngine::Modules {
namespace {

/// The bin of the running engine; empty between a Dispose and the next use.
struct RecycleBinHolder {
    std::unique_ptr<AssetRecycleBin> impl;
};

}  // namespace

AssetRecycleBin& AssetRecycleBin::Instance() {
    std::unique_ptr<AssetRecycleBin>& impl = Engine::Service<RecycleBinHolder>().impl;
    if (!impl) {
        impl = std::make_unique<AssetRecycleBin>();
        impl->Initialize();
    }
    return *impl;
}

void AssetRecycleBin::Initialize() {
    // Instance has already initialised a bin that it makes, so a later call from the module table
    // must not add a second frame listener, which would count the timers down twice per frame.
    if (isInitialized) {
        return;
    }
    isInitialized = true;
    // The bin is the service's until Dispose, which removes the listener first.
    updateHandle = SRPScheduler::Instance().AddFrameListener([this] { Update(); });
}

void AssetRecycleBin::Dispose() {
    if (!isInitialized) {
        return;
    }
    isInitialized = false;
    SRPScheduler::Instance().RemoveFrameListener(updateHandle);
    revertList.clear();
    releasedList.clear();
    // The lists hold plain pointers into the entries that `bundleDic` owns, so they are emptied
    // before it.
    waitReleaseListOrdered.clear();
    waitReleaseList.clear();
    bundleDic.clear();
    std::unique_ptr<AssetRecycleBin>& impl = Engine::Service<RecycleBinHolder>().impl;
    if (impl.get() == this) {
        // The last thing done here: this bin goes with it.
        impl.reset();
    }
}

// Registering a bundle again keeps its entries and their use counts. Items are erased only in
// Dispose, so the back pointers `recycleBin` and `bundleItem` stay valid until then.
void AssetRecycleBin::RegisterAssetBundle(const std::string& bundleName) {
    if (bundleDic.contains(bundleName)) {
        return;
    }
    auto item = std::make_unique<BundleItem>();
    item->recycleBin = this;
    item->bundleName = bundleName;
    bundleDic.emplace(bundleName, std::move(item));
}

// False means that the bin took no reference to the object: a name is empty, the bundle was not
// registered, or there is no object.
bool AssetRecycleBin::Recycle(const std::string& bundleName, const std::string& assetName,
                              const Engine::Ref<Engine::Object>& obj) {
    if (bundleName.empty() || assetName.empty()) {
        Engine::Log::Error("[AssetRecycleBin] Recycle Error! bundleName or assetName is Null! {}/{}", bundleName,
                           assetName);
        return false;
    }
    const auto bundle = bundleDic.find(bundleName);
    if (bundle == bundleDic.end()) {
        Engine::Log::Error("[AssetRecycleBin] Recycle Error! bundleItem is Null! {}/{}", bundleName, assetName);
        return false;
    }
    if (!obj) {
        Engine::Log::Error("[AssetRecycleBin] Recycle Error! obj is Null! {}/{}", bundleName, assetName);
        return false;
    }
    bundle->second->AddAsset(assetName, obj);
    return true;
}

void AssetRecycleBin::BundleItem::AddAsset(const std::string& assetName, const Engine::Ref<Engine::Object>& obj) {
    std::unique_ptr<AssetItem>& slot = assetDic[assetName];
    // Made once per asset name and kept after its object is gone, so `totalAssetCount` counts
    // distinct assets, not recyclings.
    if (!slot) {
        slot = std::make_unique<AssetItem>();
        slot->bundleItem = this;
        slot->assetName = assetName;
        recycleBin->AddTotalAssetCount();
    }
    recycleBin->AddTotalUseCount();
    AssetItem& item = *slot;
    if (item.flag) {
        // The entry stays in the wait list once: the newer object takes the place and its countdown starts again.
        Engine::Log::Error("[AssetRecycleBin] AddAsset Error! obj is Exist! {}/{}", bundleName, assetName);
        item.obj = obj;
        ++item.useCount;
        item.timer = recycleBin->CalcCacheTime(item.useCount);
        recycleBin->UpdateWaitReleaseListOrdered();
        return;
    }
    // Only the step from 0 to 1 held assets references the bundle; ReleaseAssetItem undoes it on
    // the step back to 0. With two assets held, the callbacks still run once each.
    if (assetCount++ == 0) {
        recycleBin->AddBundleRef(bundleName);
    }
    item.obj = obj;
    item.flag = true;
    ++item.useCount;
    recycleBin->AddWaitList(item);
}

AssetRecycleBin::AssetItem* AssetRecycleBin::BundleItem::TryGetAsset(const std::string& assetName) {
    const auto found = assetDic.find(assetName);
    return found == assetDic.end() ? nullptr : found->second.get();
}

void AssetRecycleBin::BundleItem::ReleaseAssetItem(AssetItem& item) {
    // The object is let go before the delete callback can run, so the bin no longer holds anything
    // of the bundle when its reference is given back.
    item.obj = nullptr;
    --assetCount;
    if (assetCount >= 1) {
        return;
    }
    if (assetCount < 0) {
        Engine::Log::Error("[AssetRecycleBin] ReleaseAssetItem Error! assetCount < 0! {}/{}", bundleName,
                           item.assetName);
        assetCount = 0;
    }
    recycleBin->DelBundleRef(bundleName);
}

// Forgets the list position without erasing it from `waitReleaseList`, so the caller has to deal
// with the node first: Update erases it, TryRevert queues it in `revertList`. The flag keeps a
// second call from lowering `assetCount` again.
void AssetRecycleBin::AssetItem::ReleaseAsset() {
    if (flag) {
        bundleItem->ReleaseAssetItem(*this);
    }
    flag = false;
    node.reset();
}

// Returns nothing for an unknown bundle or asset, and also for a known entry that holds no object
// at the moment. The entry keeps its use count. If this was the bundle's last held asset, the
// delete callback runs before the object is returned.
Engine::Ref<Engine::Object> AssetRecycleBin::TryRevert(const std::string& bundleName, const std::string& assetName) {
    const auto bundle = bundleDic.find(bundleName);
    AssetItem* item = bundle == bundleDic.end() ? nullptr : bundle->second->TryGetAsset(assetName);
    if (!item) {
        return nullptr;
    }
    if (item->node) {
        // The node stays in the list until the next Update erases it; HeldCount subtracts these
        // queued nodes meanwhile.
        revertList.push_back(*item->node);
        item->node.reset();
    }
    // Copied first, because ReleaseAsset clears the entry's own reference.
    Engine::Ref<Engine::Object> obj = item->obj;
    item->ReleaseAsset();
    return obj;
}

void AssetRecycleBin::AddTotalAssetCount() {
    ++totalAssetCount;
    UpdateAverageCount();
}

void AssetRecycleBin::AddTotalUseCount() {
    ++totalUseCount;
    UpdateAverageCount();
}

// Both callers raise their count first, and a new asset is counted before its use, so the divisor
// is at least 1. Two assets recycled 3 times and once give 4 / 2 = 2.
void AssetRecycleBin::UpdateAverageCount() {
    averageCount = static_cast<float>(totalUseCount) / static_cast<float>(totalAssetCount);
}

// With a base of 120 and an average of 2, one use gives 60 seconds, 3 uses give 180, and 20 or
// more stop at 1200. The result is stored in the timer at recycling, so a later SetCacheTime does
// not change running countdowns.
float AssetRecycleBin::CalcCacheTime(int32_t useCount) const {
    return baseCacheTime * std::min(10.0f, std::max(0.1f, static_cast<float>(useCount) / averageCount));
}

void AssetRecycleBin::AddWaitList(AssetItem& item) {
    item.timer = CalcCacheTime(item.useCount);
    // Appending keeps the list in order of recycling, which the statistics window walks backwards
    // to show the latest first.
    item.node = waitReleaseList.insert(waitReleaseList.end(), &item);
    UpdateWaitReleaseListOrdered();
}

void AssetRecycleBin::AddBundleRef(const std::string& bundleName) {
    if (assetBundleAddRefDel) {
        assetBundleAddRefDel(bundleName);
    }
}

void AssetRecycleBin::DelBundleRef(const std::string& bundleName) {
    if (assetBundleDelRefDel) {
        assetBundleDelRefDel(bundleName);
    }
}

void AssetRecycleBin::Update() {
    const float dt = Engine::Time::DeltaTime();
    const bool reverted = !revertList.empty();
    // Taken-back nodes go first, so that their entries are neither counted down nor released
    // below.
    for (const auto& node : revertList) {
        waitReleaseList.erase(node);
    }
    revertList.clear();
    for (AssetItem* item : waitReleaseList) {
        // A rate of 2 uses up 120 seconds in 60, and a rate of 0 stops the countdown. All timers
        // drop by the same amount, so the sorted copy needs rebuilding only when the list changes.
        item->timer -= dt * rate;
        if (item->timer <= 0.0f) {
            // Only collected here, since erasing the node now would invalidate the iterator of
            // this loop.
            releasedList.push_back(item);
        }
    }
    if (releasedList.empty()) {
        if (reverted) {
            UpdateWaitReleaseListOrdered();
        }
        return;
    }
    for (AssetItem* item : releasedList) {
        if (item->node) {
            waitReleaseList.erase(*item->node);
        }
        item->ReleaseAsset();
    }
    releasedList.clear();
    UpdateWaitReleaseListOrdered();
}

// Sorts a copy by time left, because the list itself has to keep its recycling order. Entries with
// equal timers stay in that order. Outside debug mode the copy is not refreshed.
void AssetRecycleBin::UpdateWaitReleaseListOrdered() {
    if (!isDebugMode) {
        return;
    }
    waitReleaseListOrdered.assign(waitReleaseList.begin(), waitReleaseList.end());
    std::stable_sort(waitReleaseListOrdered.begin(), waitReleaseListOrdered.end(),
                     [](const AssetItem* a, const AssetItem* b) { return a->timer < b->timer; });
}

void AssetRecycleBin::DrawStatisticsWindow(WindowPainter& painter, float screenHeight) {
    const TextStyle& button = windowGUIStyle.ButtonTextStyle;
    const TextStyle& content = windowGUIStyle.ContentStyle;
    if (painter.Button({0, 0, 100, 50}, "展开", button)) {
        showDetails = !showDetails;
    }
    if (!showDetails) {
        return;
    }
    // The clamp keeps the box from getting a negative height on a screen lower than the 50 units
    // of the button above it.
    painter.BeginBox({0, 50, 1000, std::max(screenHeight - 50.0f, 0.0f)});
    painter.BeginRow();
    painter.Label(fmt::format("资源数量：{}", HeldCount()), button);
    painter.Label(fmt::format("AverageCount：{}", Engine::FormatValue(averageCount, "0.0")), button);
    painter.EndRow();
    curTag = painter.Toolbar(curTag, {"最近", "升序", "降序"}, button);
    painter.Label(fmt::format("Rate：{}", Engine::FormatValue(rate)), content);
    // The slider's lower half covers rates 0 to 1 in tenths, the upper half whole rates up to 10.
    // Position 5 means 0.5, 12 means 2 and 20 means 10; the lines below turn the position back
    // into a rate.
    const float position = rate <= 1.0f ? rate * 10.0f : rate + 10.0f;
    const auto v = static_cast<int32_t>(painter.Slider(position, 0.0f, 20.0f));
    rate = v <= 10 ? static_cast<float>(v) / 10.0f : static_cast<float>(v - 10);
    scroller = painter.BeginScrollView(scroller);
    // The tabs are latest first, least time left first, and most time left first; the last two
    // read the sorted copy.
    if (curTag == 0) {
        for (auto item = waitReleaseList.rbegin(); item != waitReleaseList.rend(); ++item) {
            ShowDetails(painter, **item);
        }
    } else if (curTag == 1) {
        for (const AssetItem* item : waitReleaseListOrdered) {
            ShowDetails(painter, *item);
        }
    } else {
        for (auto item = waitReleaseListOrdered.rbegin(); item != waitReleaseListOrdered.rend(); ++item) {
            ShowDetails(painter, **item);
        }
    }
    painter.EndScrollView();
    painter.EndBox();
}

void AssetRecycleBin::ShowDetails(WindowPainter& painter, const AssetItem& item) {
    // A button without an action, as a framed row.
    painter.Button(fmt::format("{}/{}  次数：{}  Timer:{}s", item.bundleItem->bundleName, item.assetName, item.useCount,
                               Engine::FormatValue(item.timer, "0")),
                   windowGUIStyle.ContentStyle);
}

}  // namespace SrpEngine::Modules
