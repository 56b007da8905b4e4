#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace SrpEngine {

/// Levels of the pipeline's CPU samples: frame phases, steps, module steps and features, script samples.
enum class ProfilingLevel : int32_t { Level1 = 1, Level2 = 2, Level3 = 3, Level4 = 4 };

/// Named CPU samples around the phases and steps of the frame, up to a configured level. Begin and End nest; End
/// closes the innermost open sample. A service; all of it on the main thread.
class Profilings {
public:
    /// True when the sample was opened, false when its level is above the configured one.
    static bool Begin(std::string_view name, ProfilingLevel level);
    static void End(std::string_view name, ProfilingLevel level);

    /// Ends the innermost open sample, whatever its name and the level now configured: what a scope that opened
    /// one ends with, so that a level changed inside the scope leaves the stack balanced.
    static void EndInnermost();

    /// Closes samples left open by a step that threw, so that the next frame starts balanced.
    static void CloseOpenSamples();

    static ProfilingLevel MaxLevel();
    static void SetMaxLevel(int level);
    static int OpenSampleCount();

private:
    static Profilings& State();

    int maxProfillingLevel = 0;
    std::vector<std::string> knownNames;                 ///< Names sampled at least once.
    std::vector<std::pair<size_t, int>> samplingStatck;  ///< Index into knownNames, and level.
};

/// Samples a scope.
class [[nodiscard]] ProfilingScope {
public:
    ProfilingScope(std::string_view name, ProfilingLevel level) : opened(Profilings::Begin(name, level)) {}
    ProfilingScope(const ProfilingScope&) = delete;
    ProfilingScope& operator=(const ProfilingScope&) = delete;
    ~ProfilingScope() {
        if (opened) {
            Profilings::EndInnermost();
        }
    }

private:
    bool opened;
};

}  // namespace SrpEngine
