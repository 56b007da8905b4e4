/*
 * Supplies the one Updatable implementation; each MakeUpdatable call hands its caller a new
 * object.
 */
#include "Updatables.h"

namespace Engine {
namespace {

struct Concrete final : Updatable {
    void Update() override { Work(value); }
    float value = 0;
};

}  // namespace

std::unique_ptr<Updatable> MakeUpdatable() {
    return std::make_unique<Concrete>();
}

}  // namespace Engine
