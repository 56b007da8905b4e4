#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace Engine {
class RectTransform;
class TextGraphic;
}  // namespace Engine

namespace Corvane {

class FlowLayoutGroup;

/// Shows a rich text mixed with embedded objects (icons, buttons): the text is cut into pieces that each fit the rest
/// of the current row, each piece a text item of its own, and the flow layout beside it places the items and objects
/// in wrapping rows. A markup tag open where the text is cut is closed at the end of the piece and opened again at the
/// start of the next, so colour and style carry across breaks. Text items and line breaks are pooled for all groups.
class RichTextGroup final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<RichTextGroup>& type);

    using BackPool = std::function<void(Engine::Ref<Engine::GameObject>)>;

    /// Text items and line breaks kept for reuse, of each kind.
    static constexpr size_t kMaxCached = 30;

    void AddText(const std::string& text);
    void AddObject(const Engine::Ref<Engine::GameObject>& go);
    /// Ends the current row.
    void AddNewLine();
    /// Removes everything this group added: text items and line breaks to the pool, embedded objects to the pool's
    /// callback; without a pool all of it is destroyed.
    void Clear();
    void UpdateLayout() {}

    /// Turns pooling on: cached objects wait under `poolTransform`, and embedded objects go to `backPoolCallback`.
    static void SetPool(const Engine::Ref<Engine::Transform>& poolTransform, BackPool backPoolCallback);
    /// Forgets the pool and its caches; the cached objects themselves stay.
    static void ClearPool();

    /// `off_x` and the advances of the text's characters outside markup tags.
    static float GetTextBtnWidth(const Engine::Ref<Engine::TextGraphic>& textPre, float off_x);

private:
    FlowLayoutGroup& Flow();
    float WorkingWidth();
    void EmitPiece(const std::u16string& piece, int width);
    void UpdateRowWidth(float width);
    Engine::Ref<Engine::GameObject> TakeFromPool(std::string_view kind);
    void Adopt(Engine::GameObject& child);

    Engine::Ref<Engine::TextGraphic> textPrefab;
    Engine::Ref<FlowLayoutGroup> flowLayout;
    std::vector<Engine::Ref<Engine::GameObject>> childrens;
    float lastRowWidth = 0.0f;
};

}  // namespace Corvane
