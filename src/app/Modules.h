#pragma once

namespace Game {

/// Registers every module's types with the running runtime. The client and the packer both start with this.
void RegisterModules();

}  // namespace Game
