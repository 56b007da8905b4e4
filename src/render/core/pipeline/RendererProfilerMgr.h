#pragma once

#include <cstdint>
#include <vector>

namespace SrpEngine {

namespace Analyze {

/// A source of triangle counts per screen tile for the renderer profiler.
class IRenderer {
public:
    /// Starts gathering counts on a grid of tileCount x tileCount screen tiles.
    virtual void BeginGatherTriangles(int32_t tileCount) = 0;
    /// Polled once a frame until every source answers true.
    virtual bool IsGatherCompleted() = 0;
    /// tileCount x tileCount counts, or none (empty), which the profiler skips.
    virtual std::vector<int32_t> GetTriangles() = 0;

protected:
    ~IRenderer() = default;
};

}  // namespace Analyze

/// The renderer profiler's list of triangle sources, a service. The profiler that walks it comes with the profiling
/// tools; the sources register themselves here.
class RendererProfilerMgr {
public:
    static RendererProfilerMgr& Instance();

    /// Appends the source; a source registered twice is listed twice.
    void Register(Analyze::IRenderer* renderer);
    /// Removes every entry of the source; an unknown one is ignored.
    void UnRegister(Analyze::IRenderer* renderer);
    const std::vector<Analyze::IRenderer*>& Renderers() const { return renderers; }

private:
    std::vector<Analyze::IRenderer*> renderers;
};

}  // namespace SrpEngine
