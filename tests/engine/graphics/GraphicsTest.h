#pragma once

#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/gl/GlDevice.h"
#include "support/EngineTest.h"

namespace Testing {

/// An engine test with the graphics types and a GL context on Mesa's software driver. Any GL error fails the test.
class GraphicsTest : public EngineTest {
protected:
    GraphicsTest() { Engine::RegisterGraphicsTypes(types); }
    ~GraphicsTest() override { device.CheckErrors("running the test"); }

    Engine::Gl::Device& device = Engine::Service<Engine::Gl::Device>();
};

}  // namespace Testing
