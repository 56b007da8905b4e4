#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/graphics/Renderer.h"
#include "engine/scene/Component.h"

namespace Game {

/// Fades a set of renderers out, swapping in a fade material, or in, by the alpha of one colour of each renderer's
/// own property block, and puts the recorded materials and colours back when done.
class ActorFadeout final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ActorFadeout>& type);

    struct RenderItem {
        static void Describe(Engine::TypeBuilder<RenderItem>& type);

        /// Sets the colour in the item's block and hands the block to the renderer.
        void SetColor(int id, const Engine::Color& value);
        void SetColor(const Engine::Color& value);

        Engine::Ref<Engine::Renderer> renderer;
        Engine::Ref<Engine::Material> materal;  ///< The fade material.
        Engine::Ref<Engine::Material> orignalMaterial;
        Engine::Color color{1, 1, 1, 1};
        std::shared_ptr<Engine::MaterialPropertyBlock> propertyBlock;
    };

    void SetColorPropertyName(std::string name);
    int GetListSize() const { return static_cast<int>(renderList.size()); }
    void Fadeout(float time, std::function<void()> callback);
    void Fadein(float time, std::function<void()> callback);

    std::vector<RenderItem> renderList;
    std::string colorPropertyName = "_Color";

private:
    void OnCreate() override;
    void OnUpdate() override;

    void SetAlphas(float alpha);
    void Restore();
    static void CallOnce(std::function<void()>& slot);

    int colorId = -1;
    float fadeout = -1.0f;
    float fadeoutTotal = -1.0f;
    float fadein = -1.0f;
    float fadeinTotal = -1.0f;
    std::function<void()> fadeoutCallback;
    std::function<void()> fadeinCallback;
};

}  // namespace Game
