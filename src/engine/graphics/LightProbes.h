#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/graphics/RenderSettings.h"
#include "engine/object/Asset.h"

namespace Engine {

class Renderer;

/// Baked light at points of the scene, as second-order spherical harmonics. Light between the probes blends the four
/// probes of the tetrahedron around the point, by its barycentric weights; outside the probes' hull a point takes the
/// light of the nearest point of the hull's surface, so the light of the hull's faces carries on. Sets of fewer than
/// four probes, or probes that all lie in one plane, blend all probes by inverse squared distance. The tetrahedra are
/// built on the first question after the probes change. Authored as an asset document, or set by scripts; the scene's
/// set is `LightmapSettings.lightProbes`.
class LightProbes final : public Asset {
public:
    static void Describe(TypeBuilder<LightProbes>& type);

    /// The probes at the positions. Throws when the counts differ or a position is not finite.
    void SetProbes(const std::vector<Vector3>& newPositions, const std::vector<SphericalHarmonicsL2>& newProbes);
    const std::vector<Vector3>& Positions() const { return positions; }
    const std::vector<SphericalHarmonicsL2>& BakedProbes() const { return bakedProbes; }
    /// Replaces the coefficients and keeps the positions; throws when the count differs.
    void SetBakedProbes(const std::vector<SphericalHarmonicsL2>& newProbes);
    int Count() const { return static_cast<int>(std::min(positions.size(), bakedProbes.size())); }
    int TetrahedronCount() const;
    /// Moves on whenever the probes change, so that holders of interpolated light know to ask again.
    uint64_t Version() const { return version; }

    /// The light at a point; false, leaving `result` alone, when the set is empty.
    bool Interpolate(const Vector3& position, SphericalHarmonicsL2& result) const;

    /// The scene's light at a point: its probes blended, or the ambient probe times the ambient intensity when the
    /// scene has none. The renderer,
    /// when given, is the one that the light is for; its probe usage may turn the probes off.
    static SphericalHarmonicsL2 GetInterpolatedProbe(const Vector3& position, const Renderer* renderer);
    /// The scene's light at many points, one entry per point, in `probes` (resized to fit).
    static void CalculateInterpolatedLightAndOcclusionProbes(std::span<const Vector3> points,
                                                             std::vector<SphericalHarmonicsL2>& probes);

    void OnLoaded() override;

private:
    struct Tetrahedron {
        std::array<uint32_t, 4> corners;
        std::array<double, 9> toBarycentric;  ///< Inverse of the edge matrix from the first corner, by rows.
        std::array<int32_t, 4> neighbours;    ///< Across the face opposite each corner; -1 at the hull or a gap.
    };

    void Changed();
    void Build() const;
    /// The weights of the four corners of a tetrahedron for a point; they sum to one.
    std::array<double, 4> WeightsIn(const Tetrahedron& tetrahedron, const Vector3& point) const;
    /// The tetrahedron that holds the point, or else the one that it lies least outside of, with its weights.
    size_t Locate(const Vector3& point, std::array<double, 4>& weights) const;

    std::vector<Vector3> positions;
    std::vector<SphericalHarmonicsL2> bakedProbes;
    uint64_t version = 1;

    mutable std::vector<Tetrahedron> tetrahedra;
    mutable uint64_t builtVersion = 0;
    mutable size_t lastFound = 0;  ///< Where the next search starts: nearby points tend to share a tetrahedron.
};

}  // namespace Engine
