#pragma once

#include <memory>

namespace Engine {

/// The same small piece of work in every update, in the components and in the baseline.
inline void Work(float& value) {
    value = value * 0.999f + 1.0f;
}

/// The baseline's objects: what a hand-written game loop calls. Their class is defined in another file, as a game's
/// would be, so that the loop that calls them makes real virtual calls.
struct Updatable {
    virtual ~Updatable() = default;
    virtual void Update() = 0;
};

std::unique_ptr<Updatable> MakeUpdatable();

}  // namespace Engine
