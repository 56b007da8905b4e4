/*
 * Reads four process counts on demand and keeps none of them: two come from services that already
 * exist, two from Linux's /proc.
 */
#include "engine/graphics/Profiler.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/base/Service.h"
#include "engine/graphics/gl/GlDevice.h"
#include "engine/object/ObjectStore.h"
#include "engine/object/TypeBuilder.h"

namespace Engine {

void Profiler::Describe(TypeBuilder<Profiler>& type) {
    type.Named("Engine.Profiler");
    type.StaticProperty<&Profiler::LivingObjects>("livingObjects");
    type.StaticProperty<&Profiler::GraphicsObjects>("graphicsObjects");
    type.StaticProperty<&Profiler::Threads>("threads");
    type.StaticProperty<&Profiler::OpenFiles>("openFiles");
}

int64_t Profiler::LivingObjects() {
    const ObjectStore* store = ExistingService<ObjectStore>();
    return store ? static_cast<int64_t>(store->LivingCount()) : 0;
}

int64_t Profiler::GraphicsObjects() {
    // Asking only for an existing device keeps a reading from creating one.
    const Gl::Device* device = ExistingService<Gl::Device>();
    return device ? static_cast<int64_t>(device->LiveObjects()) : 0;
}

int64_t Profiler::Threads() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("Threads:")) {
            // The label takes eight characters and stoll skips the blanks after it, so a label, a
            // tab and 12 give 12.
            return std::stoll(line.substr(8));
        }
    }
    return 0;
}

int64_t Profiler::OpenFiles() {
    std::error_code error;
    int64_t count = 0;
    // Errors land in the code instead of being thrown, so a folder that cannot be opened counts as
    // 0.
    for (std::filesystem::directory_iterator entry("/proc/self/fd", error), end; !error && entry != end;
         entry.increment(error)) {
        ++count;
    }
    // The walk's own descriptor of the folder is not the process's.
    return count > 0 ? count - 1 : 0;
}

}  // namespace Engine
