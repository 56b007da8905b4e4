/*
 * Declares the device types' registration, for which a forward-declared registry is enough.
 */
#pragma once

namespace Engine {

class TypeRegistry;

void RegisterDeviceTypes(TypeRegistry& types);

}  // namespace Engine
