/*
 * Answers questions about the graphics device from the capabilities that Gl::Device holds, or with
 * fixed values where the engine's own behaviour decides. Most answers look first at the optional
 * fields of Overrides(), and an empty field lets the normal answer through. Nothing is cached
 * here, so a changed override takes effect at the next call. Describe() publishes the answers as
 * static properties.
 */
#include "engine/graphics/SystemInfo.h"

#include "engine/base/Service.h"
#include "engine/graphics/gl/GlDevice.h"
#include "engine/object/TypeBuilder.h"

namespace Engine {

namespace {

const Gl::Capabilities& Caps() {
    // Asking for the service is what reaches the device, so a first question here may be the one
    // that creates its context.
    return Service<Gl::Device>().Caps();
}

}  // namespace

void SystemInfo::Describe(TypeBuilder<SystemInfo>& type) {
    type.Named("Engine.SystemInfo");
    type.StaticProperty<&SystemInfo::GraphicsDeviceName>("graphicsDeviceName");
    type.StaticProperty<&SystemInfo::GraphicsDeviceVersion>("graphicsDeviceVersion");
    type.StaticProperty<&SystemInfo::SupportsComputeShaders>("supportsComputeShaders");
    type.StaticProperty<&SystemInfo::MaxComputeBufferInputsVertex>("maxComputeBufferInputsVertex");
    type.StaticProperty<&SystemInfo::SupportsAsyncCompute>("supportsAsyncCompute");
    type.StaticProperty<&SystemInfo::SupportsAsyncGPUReadback>("supportsAsyncGPUReadback");
    type.StaticProperty<&SystemInfo::SupportsInstancing>("supportsInstancing");
    type.StaticProperty<&SystemInfo::UsesLoadStoreActions>("usesLoadStoreActions");
    type.StaticProperty<&SystemInfo::UsesReversedZBuffer>("usesReversedZBuffer");
    // The vector is published as three separate integers; a limit of (128, 64, 32) reads as X 128,
    // Y 64 and Z 32.
    type.StaticProperty("maxComputeWorkGroupSizeX", [] { return MaxComputeWorkGroupSize().x; });
    type.StaticProperty("maxComputeWorkGroupSizeY", [] { return MaxComputeWorkGroupSize().y; });
    type.StaticProperty("maxComputeWorkGroupSizeZ", [] { return MaxComputeWorkGroupSize().z; });
    // The published "maxComputeWorkGroupSize" is the total number of invocations in a group, not
    // the vector behind the X, Y and Z properties.
    type.StaticProperty<&SystemInfo::MaxComputeWorkGroupInvocations>("maxComputeWorkGroupSize");
    type.StaticProperty<&SystemInfo::MaxTextureSize>("maxTextureSize");
    type.StaticProperty<&SystemInfo::MaxCubemapSize>("maxCubemapSize");
    type.StaticProperty<&SystemInfo::SupportsFloatRenderTargets>("supportsFloatRenderTargets");
}

SystemInfo::Overridden& SystemInfo::Overrides() {
    // The reference is to shared state, so a value written through it stays for later callers
    // until the field is reset to empty.
    return Service<Overridden>();
}

std::string SystemInfo::GraphicsDeviceName() {
    return Caps().renderer;
}

std::string SystemInfo::GraphicsDeviceVersion() {
    return Caps().version;
}

bool SystemInfo::SupportsComputeShaders() {
    // An override of false still counts as set, so it hides a device that does support compute.
    // The argument of value_or() is evaluated either way, so the device is asked even when its
    // answer is replaced.
    return Overrides().supportsComputeShaders.value_or(Caps().supportsCompute);
}

int SystemInfo::MaxComputeBufferInputsVertex() {
    return Overrides().maxComputeBufferInputsVertex.value_or(Caps().maxVertexStorageBlocks);
}

bool SystemInfo::SupportsAsyncCompute() {
    // A fixed default needs no device, so this can be asked without creating a context.
    return Overrides().supportsAsyncCompute.value_or(false);
}

bool SystemInfo::SupportsAsyncGPUReadback() {
    // Read-backs go through fenced pixel-pack buffers, which every ES 3 device has.
    return Overrides().supportsAsyncGPUReadback.value_or(true);
}

bool SystemInfo::SupportsInstancing() {
    return Overrides().supportsInstancing.value_or(true);
}

bool SystemInfo::UsesLoadStoreActions() {
    return Overrides().usesLoadStoreActions.value_or(false);
}

bool SystemInfo::UsesReversedZBuffer() {
    return Overrides().usesReversedZBuffer.value_or(false);
}

Vector3Int SystemInfo::MaxComputeWorkGroupSize() {
    const Gl::Capabilities& caps = Caps();
    // The override replaces all three axes together; a single axis cannot be overridden alone.
    return Overrides().maxComputeWorkGroupSize.value_or(
        Vector3Int(caps.maxComputeWorkGroupSize[0], caps.maxComputeWorkGroupSize[1], caps.maxComputeWorkGroupSize[2]));
}

int SystemInfo::MaxComputeWorkGroupInvocations() {
    // Held apart from the size vector: overriding one leaves the other as it was, and no product
    // of the axes is worked out here.
    return Overrides().maxComputeWorkGroupInvocations.value_or(Caps().maxComputeWorkGroupInvocations);
}

int SystemInfo::MaxTextureSize() {
    return Overrides().maxTextureSize.value_or(Caps().maxTextureSize);
}

int SystemInfo::MaxCubemapSize() {
    // Read straight from the device, so an override of maxTextureSize does not change the cubemap
    // limit.
    return Caps().maxCubemapSize;
}

bool SystemInfo::SupportsFloatRenderTargets() {
    return Caps().supportsFloatTargets;
}

}  // namespace Engine
