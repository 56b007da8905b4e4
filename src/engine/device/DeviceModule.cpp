/*
 * Registers the device classes and then the input enums, so that a single call with the registry
 * makes the whole set known to it.
 */
#include "engine/device/DeviceModule.h"

#include "engine/device/Application.h"
#include "engine/device/Gestures.h"
#include "engine/device/Input.h"
#include "engine/device/Preferences.h"
#include "engine/device/Screen.h"
#include "engine/device/Settings.h"
#include "engine/object/TypeRegistry.h"

namespace Engine {

void RegisterDeviceTypes(TypeRegistry& types) {
    types.Add<Application, Input, Touch, Preferences, Screen, Settings, Gestures>();
    RegisterInputEnums(types);
}

}  // namespace Engine
