#pragma once

#include "engine/scene/GameObject.h"
#include "engine/ui/text/TextGraphic.h"

namespace Game {

/// The full-screen progress view of the first-run unzip, under the scene object "UILayer".
class UnzipAssetBundleView {
public:
    /// Builds the view unless it is open or there is no "UILayer".
    void Open();

    /// Shows how far the unzip is, as a whole percentage.
    void SetProgress(int curNum, int maxNum);

    void Close();

    bool IsOpen() const { return static_cast<bool>(view); }
    const Engine::Ref<Engine::TextGraphic>& ProgressText() const { return progressTxt; }

private:
    Engine::Ref<Engine::GameObject> view;
    Engine::Ref<Engine::TextGraphic> progressTxt;
};

}  // namespace Game
