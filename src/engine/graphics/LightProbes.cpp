/*
 * Answers what baked light reaches a position, from a set of probes. The first question after the
 * positions change fills the space between the probes with tetrahedra and links those that share a
 * face. Later questions walk across those links to the tetrahedron around the point and blend its
 * corners. Points outside take the light of the nearest surface point, and sets that give no
 * tetrahedra blend by distance instead. The geometry sits in mutable members behind const methods,
 * and builtVersion says whether it still stands. A static entry chooses between the scene's set
 * and the ambient probe.
 */
#include "engine/graphics/LightProbes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/base/Error.h"
#include "engine/base/Service.h"
#include "engine/graphics/Renderer.h"
#include "engine/object/TypeBuilder.h"

namespace Engine {
namespace {

using Point = glm::dvec3;

// The radius is kept squared, so the test of a point against the sphere needs no square root.
struct Sphere {
    Point center{0.0};
    double radius2 = 0.0;
};

/// The sphere through four points; none when they lie in one plane.
std::optional<Sphere> Circumsphere(const Point& a, const Point& b, const Point& c, const Point& d) {
    const Point ab = b - a;
    const Point ac = c - a;
    const Point ad = d - a;
    // Six times the signed volume of the tetrahedron. It goes to zero as the four points approach
    // one plane, and the centre below is divided by it.
    const double det = glm::dot(ab, glm::cross(ac, ad));
    const double scale = glm::dot(ab, ab) * std::sqrt(glm::dot(ac, ac) * glm::dot(ad, ad));
    // Written as a negated "greater than" so that a NaN is turned away too, as every comparison
    // with NaN is false.
    if (!(std::abs(det) > 1e-12 * scale)) {
        return std::nullopt;
    }
    // The centre relative to a, from the condition that it is equally far from all four points.
    // For a at the origin and the others one unit along x, y and z, det is 1 and the offset is (1,
    // 1, 1) / 2, which gives a squared radius of 0.75.
    const Point offset = (glm::dot(ab, ab) * glm::cross(ac, ad) + glm::dot(ac, ac) * glm::cross(ad, ab) +
                          glm::dot(ad, ad) * glm::cross(ab, ac)) /
                         (2.0 * det);
    return Sphere{a + offset, glm::dot(offset, offset)};
}

/// A tetrahedron of the construction, which may still use the corners of the enclosing one.
struct Cell {
    std::array<uint32_t, 4> corners;
    Sphere sphere;
};

using Face = std::array<uint32_t, 3>;

// Two tetrahedra list a shared face with its corners in different orders. Sorting gives both the
// same key, so that equal faces compare equal and land next to each other in a sorted list.
Face SortedFace(uint32_t a, uint32_t b, uint32_t c) {
    Face face{a, b, c};
    std::sort(face.begin(), face.end());
    return face;
}

/// Delaunay tetrahedra of the points by Bowyer and Watson's insertion, in double precision. The points are moved by
/// a tiny fixed amount for the construction only, which keeps the corners of a regular grid of probes, all on one
/// sphere, from making the insertion ambiguous.
std::vector<std::array<uint32_t, 4>> Delaunay(const std::vector<Point>& input) {
    // The input must not be empty, as front() is read at once; Build asks for at least four
    // points. The result holds indices into the input, so the caller can go on with the unmoved
    // positions.
    const auto count = static_cast<uint32_t>(input.size());
    Point low = input.front();
    Point high = input.front();
    for (const Point& point : input) {
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    const Point center = (low + high) * 0.5;
    // The floor of 1e-3 keeps the size above zero when all points coincide; otherwise the nudges
    // and the enclosing tetrahedron would shrink to nothing.
    const double size = std::max({high.x - low.x, high.y - low.y, high.z - low.z, 1e-3});

    std::vector<Point> points;
    points.reserve(input.size() + 4);
    for (uint32_t index = 0; index < count; ++index) {
        // A fixed pseudo-random nudge of about a millionth of the set's size.
        const uint32_t hash = (index + 1) * 2654435761u;
        // Ten bits of the hash for each axis, 0 to 1023. Divided by 1023 and less 0.5 they run
        // from -0.5 to 0.5, so a point moves by at most size * 1e-6 along an axis. The hash
        // depends on the index alone, so the same list gives the same tetrahedra on every run.
        const Point nudge(static_cast<double>(hash & 0x3FF), static_cast<double>((hash >> 10) & 0x3FF),
                          static_cast<double>((hash >> 20) & 0x3FF));
        points.push_back(input[index] + (nudge / 1023.0 - 0.5) * (size * 2e-6));
    }
    const double reach = size * 100.0;
    // Four alternate corners of a cube around the set form a tetrahedron that holds all the
    // points, so the first insertion has a cell to fall into. They take the indices count to count
    // + 3, by which the last step recognises them.
    points.push_back(center + Point(reach, reach, reach));
    points.push_back(center + Point(-reach, -reach, reach));
    points.push_back(center + Point(-reach, reach, -reach));
    points.push_back(center + Point(reach, -reach, -reach));

    std::vector<Cell> cells;
    cells.push_back({{count, count + 1, count + 2, count + 3},
                     *Circumsphere(points[count], points[count + 1], points[count + 2], points[count + 3])});
    std::vector<Face> faces;
    std::vector<Cell> kept;
    for (uint32_t index = 0; index < count; ++index) {
        const Point& point = points[index];
        faces.clear();
        kept.clear();
        for (const Cell& cell : cells) {
            const Point offset = point - cell.sphere.center;
            // A cell whose sphere holds the new point is no longer Delaunay. It is dropped and its
            // four faces are noted; together the dropped cells leave a cavity around the point.
            if (glm::dot(offset, offset) < cell.sphere.radius2) {
                const auto& v = cell.corners;
                faces.push_back(SortedFace(v[0], v[1], v[2]));
                faces.push_back(SortedFace(v[0], v[1], v[3]));
                faces.push_back(SortedFace(v[0], v[2], v[3]));
                faces.push_back(SortedFace(v[1], v[2], v[3]));
            } else {
                kept.push_back(cell);
            }
        }
        // The cavity's boundary: the faces that only one of its tetrahedra has.
        std::sort(faces.begin(), faces.end());
        // Equal faces are neighbours after the sort, so a run of two is a wall between two dropped
        // cells and vanishes. A run of one is on the cavity's outside and is joined to the new
        // point.
        for (size_t at = 0; at < faces.size();) {
            size_t end = at + 1;
            while (end < faces.size() && faces[end] == faces[at]) {
                ++end;
            }
            if (end - at == 1) {
                const Face& face = faces[at];
                // A face in one plane with the point has no sphere and makes no cell.
                if (auto sphere = Circumsphere(points[face[0]], points[face[1]], points[face[2]], point)) {
                    kept.push_back({{face[0], face[1], face[2], index}, *sphere});
                }
            }
            at = end;
        }
        cells.swap(kept);
    }
    std::vector<std::array<uint32_t, 4>> result;
    for (const Cell& cell : cells) {
        // Cells that still use a corner of the enclosing tetrahedron lie outside the real set.
        // With 8 points, a cell with a corner index of 8 to 11 goes.
        if (std::all_of(cell.corners.begin(), cell.corners.end(), [&](uint32_t corner) { return corner < count; })) {
            result.push_back(cell.corners);
        }
    }
    return result;
}

/// The point of a triangle nearest to `p`, as weights of the corners (after Ericson's closest-point test).
std::array<double, 3> NearestOnTriangle(const Point& p, const Point& a, const Point& b, const Point& c) {
    // Tests the regions around the triangle in turn: corners, edges, then the inside. The order
    // matters, since the later tests rely on the earlier ones having failed. The three weights sum
    // to one in every case.
    const Point ab = b - a;
    const Point ac = c - a;
    const Point ap = p - a;
    const double d1 = glm::dot(ab, ap);
    const double d2 = glm::dot(ac, ap);
    if (d1 <= 0.0 && d2 <= 0.0) {
        return {1.0, 0.0, 0.0};
    }
    const Point bp = p - b;
    const double d3 = glm::dot(ab, bp);
    const double d4 = glm::dot(ac, bp);
    if (d3 >= 0.0 && d4 <= d3) {
        return {0.0, 1.0, 0.0};
    }
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0 && d1 >= 0.0 && d3 <= 0.0) {
        // d1 - d3 is the squared length of the edge, so v is the share of the way from a to b.
        // With a = (0, 0, 0), b = (2, 0, 0) and p = (1.5, -1, 0), d1 is 3 and d3 is -1, so v is
        // 0.75 and the weights are 0.25, 0.75 and 0.
        const double v = d1 / (d1 - d3);
        return {1.0 - v, v, 0.0};
    }
    const Point cp = p - c;
    const double d5 = glm::dot(ab, cp);
    const double d6 = glm::dot(ac, cp);
    if (d6 >= 0.0 && d5 <= d6) {
        return {0.0, 0.0, 1.0};
    }
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0 && d2 >= 0.0 && d6 <= 0.0) {
        const double w = d2 / (d2 - d6);
        return {1.0 - w, 0.0, w};
    }
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0.0 && d4 - d3 >= 0.0 && d5 - d6 >= 0.0) {
        // The same share along the edge from b to c; the two differences add up to its squared
        // length.
        const double w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        return {0.0, 1.0 - w, w};
    }
    // The projection falls inside the triangle. va, vb and vc are proportional to the areas
    // opposite a, b and c, so dividing by their sum turns them into weights.
    const double denominator = 1.0 / (va + vb + vc);
    const double v = vb * denominator;
    const double w = vc * denominator;
    return {1.0 - v - w, v, w};
}

void AddScaled(SphericalHarmonicsL2& sum, const SphericalHarmonicsL2& probe, float weight) {
    for (size_t index = 0; index < sum.coefficients.size(); ++index) {
        sum.coefficients[index] += probe.coefficients[index] * weight;
    }
}

}  // namespace

void LightProbes::Describe(TypeBuilder<LightProbes>& type) {
    type.Named("Engine.LightProbes").Base<Asset>();
    type.Constructor<>();
    type.Stored<&LightProbes::positions>("positions");
    type.Stored<&LightProbes::bakedProbes>("bakedProbes");
    // Positions get no setter here: scripts change them through SetProbes, which takes the
    // matching coefficients along.
    type.Property<&LightProbes::Positions>("positions");
    type.Property<&LightProbes::BakedProbes, &LightProbes::SetBakedProbes>("bakedProbes");
    type.Property<&LightProbes::Count>("count");
    type.Method<&LightProbes::SetProbes>("SetProbes");
    type.Static<&LightProbes::GetInterpolatedProbe>("GetInterpolatedProbe");
    // The C++ function fills a vector that the caller hands in; this wrapper returns the vector
    // instead.
    type.Static("CalculateInterpolatedLightAndOcclusionProbes", [](const std::vector<Vector3>& points) {
        std::vector<SphericalHarmonicsL2> probes;
        CalculateInterpolatedLightAndOcclusionProbes(points, probes);
        return probes;
    });
}

void LightProbes::SetProbes(const std::vector<Vector3>& newPositions,
                            const std::vector<SphericalHarmonicsL2>& newProbes) {
    // All checks come before the first assignment, so a refused call leaves the old probes whole.
    if (newPositions.size() != newProbes.size()) {
        Throw("Light probes take one set of coefficients per position, not {} for {}", newProbes.size(),
              newPositions.size());
    }
    for (const Vector3& position : newPositions) {
        // One NaN or infinity would spread through the bounds in Delaunay to the size, and from
        // there to every nudged point.
        if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) {
            Throw("A light probe's position must be finite");
        }
    }
    positions = newPositions;
    bakedProbes = newProbes;
    Changed();
}

void LightProbes::SetBakedProbes(const std::vector<SphericalHarmonicsL2>& newProbes) {
    if (newProbes.size() != positions.size()) {
        Throw("Light probes take one set of coefficients per position, not {} for {}", newProbes.size(),
              positions.size());
    }
    bakedProbes = newProbes;
    // The new version tells holders of interpolated light to ask again, while builtVersion stays
    // non-zero and so Build keeps its result.
    ++version;  // Same positions: the tetrahedra stay.
}

void LightProbes::OnLoaded() {
    // A document's lists may disagree or hold what cannot be a position: keep the probes that make sense.
    std::vector<Vector3> keptPositions;
    std::vector<SphericalHarmonicsL2> keptProbes;
    for (size_t index = 0; index < std::min(positions.size(), bakedProbes.size()); ++index) {
        const Vector3& position = positions[index];
        // A bad position takes its coefficients with it, so an index still means the same probe in
        // both lists.
        if (std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z)) {
            keptPositions.push_back(position);
            keptProbes.push_back(bakedProbes[index]);
        }
    }
    positions = std::move(keptPositions);
    bakedProbes = std::move(keptProbes);
    Changed();
}

void LightProbes::Changed() {
    ++version;
    // Zero marks the tetrahedra as stale. The version starts at 1 and counts up, so it does not
    // collide with this mark.
    builtVersion = 0;
}

int LightProbes::TetrahedronCount() const {
    // The count forces a pending build, so it fits the present positions. Zero means that
    // Interpolate blends by distance.
    Build();
    return static_cast<int>(tetrahedra.size());
}

// Does its work once per change of the positions. It is const but writes the mutable members
// without a lock, so the first questions to a set must not come from several threads at once.
void LightProbes::Build() const {
    if (builtVersion != 0) {
        return;
    }
    // Set before the early return below, so that a set of fewer than four probes counts as built
    // and is not tried again.
    builtVersion = version;
    tetrahedra.clear();
    lastFound = 0;
    if (positions.size() < 4) {
        return;
    }
    // The matrices come from the true positions; the nudges inside Delaunay affect just the choice
    // of corners.
    std::vector<Point> points(positions.begin(), positions.end());
    for (const auto& corners : Delaunay(points)) {
        const Point a = points[corners[0]];
        const glm::dmat3 edges(points[corners[1]] - a, points[corners[2]] - a, points[corners[3]] - a);
        const double det = glm::determinant(edges);
        // Dividing the determinant by the three edge lengths would give a measure free of scale,
        // so one limit serves small and large scenes. Probes at the same place give a zero edge
        // and a zero determinant, and the negated comparison drops them before the matrix is
        // inverted.
        const double scale = glm::length(edges[0]) * glm::length(edges[1]) * glm::length(edges[2]);
        // Slivers of four points in one plane (a grid's face) have no inside; their neighbours cover the space.
        if (!(std::abs(det) > 1e-9 * scale)) {
            continue;
        }
        const glm::dmat3 inverse = glm::inverse(edges);
        Tetrahedron tetrahedron{corners, {}};
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                // glm indexes a matrix by column first, while toBarycentric is stored by rows: row
                // 1, column 2 goes from inverse[2][1] to slot 5. WeightsIn depends on this order.
                tetrahedron.toBarycentric[static_cast<size_t>(row * 3 + column)] = inverse[column][row];
            }
        }
        tetrahedron.neighbours.fill(-1);
        tetrahedra.push_back(tetrahedron);
    }
    // Neighbours meet at a face that both have: sort the faces and pair them up.
    std::vector<std::pair<Face, uint32_t>> faces;
    faces.reserve(tetrahedra.size() * 4);
    for (size_t index = 0; index < tetrahedra.size(); ++index) {
        const auto& v = tetrahedra[index].corners;
        for (uint32_t corner = 0; corner < 4; ++corner) {
            // The face opposite a corner is made of the other three. Tetrahedron and corner are
            // packed into one number: tetrahedron 5, corner 2 becomes 22, and 22 / 4 and 22 % 4
            // give them back.
            faces.emplace_back(SortedFace(v[(corner + 1) % 4], v[(corner + 2) % 4], v[(corner + 3) % 4]),
                               static_cast<uint32_t>(index * 4 + corner));
        }
    }
    std::sort(faces.begin(), faces.end());
    for (size_t at = 0; at + 1 < faces.size(); ++at) {
        if (faces[at].first == faces[at + 1].first) {
            const uint32_t a = faces[at].second;
            const uint32_t b = faces[at + 1].second;
            tetrahedra[a / 4].neighbours[a % 4] = static_cast<int32_t>(b / 4);
            tetrahedra[b / 4].neighbours[b % 4] = static_cast<int32_t>(a / 4);
            // Skips the partner just paired. Faces left without one keep the -1 from above.
            ++at;
        }
    }
}

// There must be at least one tetrahedron, which Interpolate checks first. The weights belong to
// the tetrahedron whose index is returned.
size_t LightProbes::Locate(const Vector3& point, std::array<double, 4>& weights) const {
    // Walk from where the last search ended towards the point, across the face that it lies furthest beyond.
    size_t at = lastFound < tetrahedra.size() ? lastFound : 0;
    // The number of steps is bounded so that a walk that goes in circles through rounding still
    // ends; the full search then takes over.
    for (size_t step = 0; step < tetrahedra.size(); ++step) {
        weights = WeightsIn(tetrahedra[at], point);
        // A corner's weight is zero on the face opposite it and negative beyond. For weights 0.5,
        // 0.7, -0.4 and 0.2 the walk crosses the face opposite corner 2.
        const auto beyond = static_cast<size_t>(std::min_element(weights.begin(), weights.end()) - weights.begin());
        if (weights[beyond] >= -1e-9) {
            return at;
        }
        const int32_t next = tetrahedra[at].neighbours[beyond];
        if (next < 0) {
            break;  // Out of the hull, or at a gap where a flat sliver was left out: search them all.
        }
        at = static_cast<size_t>(next);
    }
    size_t best = 0;
    double bestLeast = -std::numeric_limits<double>::infinity();
    for (size_t index = 0; index < tetrahedra.size(); ++index) {
        const std::array<double, 4> candidate = WeightsIn(tetrahedra[index], point);
        const double least = *std::min_element(candidate.begin(), candidate.end());
        // Keeps the tetrahedron whose smallest weight is largest: between smallest weights of -0.3
        // and -0.1 it takes the second. The search stops early at one that holds the point within
        // the tolerance.
        if (least > bestLeast) {
            bestLeast = least;
            best = index;
            weights = candidate;
            if (least >= -1e-9) {
                break;
            }
        }
    }
    return best;
}

std::array<double, 4> LightProbes::WeightsIn(const Tetrahedron& tetrahedron, const Vector3& point) const {
    // Both points become doubles before the subtraction, so the difference of two nearby positions
    // loses nothing more to float rounding.
    const Point offset = Point(point) - Point(positions[tetrahedron.corners[0]]);
    const auto& m = tetrahedron.toBarycentric;
    const double b = m[0] * offset.x + m[1] * offset.y + m[2] * offset.z;
    const double c = m[3] * offset.x + m[4] * offset.y + m[5] * offset.z;
    const double d = m[6] * offset.x + m[7] * offset.y + m[8] * offset.z;
    // The first corner takes what the others leave. With corners at the origin and one unit along
    // x, y and z, the point (0.2, 0.3, 0.1) gets 0.4, 0.2, 0.3 and 0.1.
    return {1.0 - b - c - d, b, c, d};
}

bool LightProbes::Interpolate(const Vector3& position, SphericalHarmonicsL2& result) const {
    const size_t count = static_cast<size_t>(Count());
    if (count == 0) {
        return false;
    }
    Build();
    SphericalHarmonicsL2 sum;
    if (tetrahedra.empty()) {
        // Too few probes, or all in one plane, for tetrahedra: every probe counts by its nearness.
        double total = 0.0;
        std::vector<double> weights(count);
        for (size_t index = 0; index < count; ++index) {
            const Point offset = Point(position) - Point(positions[index]);
            // The small addend keeps the division finite on top of a probe, whose weight is then a
            // million and drowns out the rest. Probes at distances 1 and 2 weigh about 1 and 0.25,
            // or 0.8 and 0.2 after division by the total.
            weights[index] = 1.0 / (glm::dot(offset, offset) + 1e-6);
            total += weights[index];
        }
        for (size_t index = 0; index < count; ++index) {
            AddScaled(sum, bakedProbes[index], static_cast<float>(weights[index] / total));
        }
        result = sum;
        return true;
    }
    std::array<double, 4> weights{};
    const size_t found = Locate(position, weights);
    lastFound = found;
    // Uses the tolerance of Locate, so a tetrahedron accepted there counts as inside here too.
    if (*std::min_element(weights.begin(), weights.end()) >= -1e-9) {
        // Inside; a weight a hair below zero is rounding.
        double total = 0.0;
        for (double& weight : weights) {
            // Clamping can lift the sum slightly above one, hence the division by the total below.
            weight = std::max(weight, 0.0);
            total += weight;
        }
        for (size_t corner = 0; corner < 4; ++corner) {
            AddScaled(sum, bakedProbes[tetrahedra[found].corners[corner]], static_cast<float>(weights[corner] / total));
        }
        result = sum;
        return true;
    }
    // Outside the hull: the light at the nearest point of its surface. Faces with no neighbour are the hull's and
    // the sides of gaps left by slivers, which lie inside it and so are never nearer.
    const Point point(position);
    double nearest = std::numeric_limits<double>::infinity();
    std::array<uint32_t, 3> face{};
    std::array<double, 3> faceWeights{};
    for (const Tetrahedron& tetrahedron : tetrahedra) {
        for (uint32_t corner = 0; corner < 4; ++corner) {
            if (tetrahedron.neighbours[corner] >= 0) {
                continue;
            }
            const std::array<uint32_t, 3> corners{tetrahedron.corners[(corner + 1) % 4],
                                                  tetrahedron.corners[(corner + 2) % 4],
                                                  tetrahedron.corners[(corner + 3) % 4]};
            const Point a(positions[corners[0]]);
            const Point b(positions[corners[1]]);
            const Point c(positions[corners[2]]);
            const std::array<double, 3> candidate = NearestOnTriangle(point, a, b, c);
            const Point on = a * candidate[0] + b * candidate[1] + c * candidate[2];
            // The distance stays squared, as it is just compared.
            const double distance = glm::dot(point - on, point - on);
            if (distance < nearest) {
                nearest = distance;
                face = corners;
                faceWeights = candidate;
            }
        }
    }
    for (size_t corner = 0; corner < 3; ++corner) {
        // The face weights already sum to one, so they need no total.
        AddScaled(sum, bakedProbes[face[corner]], static_cast<float>(faceWeights[corner]));
    }
    result = sum;
    return true;
}

SphericalHarmonicsL2 LightProbes::GetInterpolatedProbe(const Vector3& position, const Renderer* renderer) {
    // Without probes, the ambient light as the shaders get it, intensity applied.
    const RenderSettings& settings = Service<RenderSettings>();
    // The ambient light is worked out first and serves as the answer whenever no probes replace
    // it. Probes that do replace it are not scaled by the ambient intensity.
    SphericalHarmonicsL2 result = settings.ambientProbe;
    for (float& coefficient : result.coefficients) {
        coefficient *= settings.ambientIntensity;
    }
    // A null renderer passes this test, so the probes are then used.
    if (renderer && renderer->GetLightProbeUsage() == LightProbeUsage::Off) {
        return result;
    }
    if (const LightProbes* probes = Service<LightmapSettings>().lightProbes.Get()) {
        // The returned flag can be ignored: an empty set leaves the result alone, and the ambient
        // light stands.
        probes->Interpolate(position, result);
    }
    return result;
}

void LightProbes::CalculateInterpolatedLightAndOcclusionProbes(std::span<const Vector3> points,
                                                               std::vector<SphericalHarmonicsL2>& probes) {
    probes.resize(points.size());
    for (size_t index = 0; index < points.size(); ++index) {
        probes[index] = GetInterpolatedProbe(points[index], nullptr);
    }
}

}  // namespace Engine
