#pragma once

#include "engine/object/TypeBuilder.h"

namespace SrpEngine {

/// The dynamic-resolution switches of the modules setting.
struct DynamicResoluctionSetting {
    static void Describe(Engine::TypeBuilder<DynamicResoluctionSetting>& type);

    bool useDynaimcResoluction = false;     ///< The master switch.
    bool useAutoScaleInCameraMove = false;  ///< Scale down while the main camera moves.
    float autoScaleMin = 0.7f;              ///< The scale while moving.
    float autoScaleSpeed = 0.01f;           ///< Scale change per frame while moving.
    float autoResumeSpeed = 0.1f;           ///< Scale change per frame when returning to 1.
};

}  // namespace SrpEngine
