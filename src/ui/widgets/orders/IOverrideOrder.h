#pragma once

#include <string>

namespace Engine {
class GameObject;
}  // namespace Engine

namespace Game {

/// Something inside a screen that draws on sorting orders of its own and takes them from the screen's band
/// (`OverrideOrderGroupMgr`): a nested canvas, an effect or a model shown between canvases. Implemented by components.
class IOverrideOrder {
public:
    /// The object whose place in the screen's hierarchy decides the participant's order; null once it is gone.
    virtual Engine::GameObject* GetTarget() = 0;

    /// Draws at `order`, never above `maxOrder`, and tells in `incOrder` (0 when called) how many orders beyond the
    /// first it used. `orderInterval` is the band's width, for information.
    virtual void SetOverrideOrder(int order, int orderInterval, int maxOrder, int& incOrder) = 0;

    /// Participants that answer with a name and a canvas id share one order with the first participant of the same
    /// answer in their band, and use up none of it: the effects shown inside the UI. Others answer false.
    virtual bool GetSharedOrderKey(std::string& name, int& canvasId) {
        (void)name;
        (void)canvasId;
        return false;
    }

protected:
    ~IOverrideOrder() = default;
};

}  // namespace Game
