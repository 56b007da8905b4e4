#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/engine/SRPScheduler.h"
#include "engine/base/Geometry.h"
#include "engine/object/Ref.h"

namespace SrpEngine::Modules {

/// Holds assets that their users are done with for a while, so that a user who asks again soon takes them back
/// instead of loading them again. An asset recycled as often as the average is held `CacheTime` seconds, scaled by
/// its use count over the average, between a tenth and ten times that. A bundle stays referenced, through the add
/// and delete callbacks, while it has held assets. A service started and stopped with the render modules.
class AssetRecycleBin {
public:
    struct BundleItem;

    struct AssetItem {
        BundleItem* bundleItem = nullptr;
        Engine::Ref<Engine::Object> obj;
        bool flag = false;  ///< It holds an object.
        std::string assetName;
        int32_t useCount = 0;
        float timer = 0.0f;  ///< Seconds of holding left.
        std::optional<std::list<AssetItem*>::iterator> node;

        void ReleaseAsset();
    };

    struct BundleItem {
        AssetRecycleBin* recycleBin = nullptr;
        std::string bundleName;
        std::unordered_map<std::string, std::unique_ptr<AssetItem>> assetDic;
        int32_t assetCount = 0;  ///< Held assets of this bundle.

        void AddAsset(const std::string& assetName, const Engine::Ref<Engine::Object>& obj);
        AssetItem* TryGetAsset(const std::string& assetName);
        void ReleaseAssetItem(AssetItem& item);
    };

    /// How a text of the statistics window is set: always with zero padding.
    struct TextStyle {
        enum class Anchor { UpperLeft, MiddleCenter };

        int32_t fontSize = 20;
        Anchor alignment = Anchor::UpperLeft;
        bool bold = true;
    };

    /// The window's two text styles, made with the bin; either can be replaced.
    struct WindowGUIStyle {
        TextStyle ContentStyle{20, TextStyle::Anchor::UpperLeft, true};
        TextStyle ButtonTextStyle{25, TextStyle::Anchor::MiddleCenter, true};
    };

    /// What the statistics window draws with: an immediate-mode GUI, in its units from the top left, y down. The
    /// controls without a rectangle go one below the other, or side by side inside a row.
    class WindowPainter {
    public:
        virtual ~WindowPainter() = default;

        /// Whether the button was pressed in this pass.
        virtual bool Button(const Engine::Rect& rect, const std::string& text, const TextStyle& style) = 0;
        /// A box at `rect`; what follows, until EndBox, is laid out inside it.
        virtual void BeginBox(const Engine::Rect& rect) = 0;
        virtual void EndBox() = 0;
        virtual void BeginRow() = 0;
        virtual void EndRow() = 0;
        virtual void Label(const std::string& text, const TextStyle& style) = 0;
        virtual bool Button(const std::string& text, const TextStyle& style) = 0;
        /// The selected tab after this pass.
        virtual int32_t Toolbar(int32_t selected, const std::vector<std::string>& tabs, const TextStyle& style) = 0;
        /// The slider's value after this pass, between `low` and `high`.
        virtual float Slider(float value, float low, float high) = 0;
        /// A scrolled view over the rest of the box, until EndScrollView; the scroll position after this pass.
        virtual Engine::Vector2 BeginScrollView(const Engine::Vector2& scroll) = 0;
        virtual void EndScrollView() = 0;
    };

    AssetRecycleBin() = default;
    AssetRecycleBin(const AssetRecycleBin&) = delete;

    /// Made and initialised on first use; made anew after Dispose.
    static AssetRecycleBin& Instance();

    void Initialize();
    /// Drops every held object without a callback.
    void Dispose();

    float CacheTime() const { return baseCacheTime; }
    void SetCacheTime(float value) { baseCacheTime = value; }
    float Rate() const { return rate; }
    void SetRate(float value) { rate = value; }
    float AverageCount() const { return averageCount; }
    int32_t HeldCount() const { return static_cast<int32_t>(waitReleaseList.size() - revertList.size()); }

    void RegisterAssetBundle(const std::string& bundleName);
    bool Recycle(const std::string& bundleName, const std::string& assetName, const Engine::Ref<Engine::Object>& obj);
    Engine::Ref<Engine::Object> TryRevert(const std::string& bundleName, const std::string& assetName);

    /// The frame step: counts the holding times down by the scaled frame time.
    void Update();

    float CalcCacheTime(int32_t useCount) const;

    /// `screenHeight` in the painter's units.
    void DrawStatisticsWindow(WindowPainter& painter, float screenHeight);

    WindowGUIStyle windowGUIStyle;

    std::function<void(const std::string& bundleName)> assetBundleAddRefDel;
    std::function<void(const std::string& bundleName)> assetBundleDelRefDel;
    bool isDebugMode = false;

private:
    void AddTotalAssetCount();
    void AddTotalUseCount();
    void UpdateAverageCount();
    void AddWaitList(AssetItem& item);
    void AddBundleRef(const std::string& bundleName);
    void DelBundleRef(const std::string& bundleName);
    void UpdateWaitReleaseListOrdered();
    void ShowDetails(WindowPainter& painter, const AssetItem& item);

    bool isInitialized = false;
    int32_t totalAssetCount = 0;
    int32_t totalUseCount = 0;
    float averageCount = 0.0f;
    float baseCacheTime = 120.0f;
    float rate = 1.0f;
    SRPScheduler::ListenerHandle updateHandle;
    std::unordered_map<std::string, std::unique_ptr<BundleItem>> bundleDic;
    std::list<AssetItem*> waitReleaseList;
    std::vector<std::list<AssetItem*>::iterator> revertList;
    std::vector<AssetItem*> releasedList;
    std::vector<AssetItem*> waitReleaseListOrdered;
    int32_t curTag = 0;
    bool showDetails = false;
    Engine::Vector2 scroller{0.0f, 0.0f};
};

}  // namespace SrpEngine::Modules
