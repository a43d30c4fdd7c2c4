// The integer grid on which the polygon library decides every question of topology: whether
// a record's contours form a region, and the booleans themselves. Coordinates are snapped to
// steps of 10 nm, fine beside the kernel's 6-decimal comparisons and coarse enough that a
// coordinate of up to 1e7 (survey coordinates included) keeps its grid step through a round
// trip to double. On the grid,
// crossing and turning tests are exact, so a record that one call makes passes the check
// that the next call makes.
#pragma once
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Geometry::Grid {

// Grid steps per unit of length.
constexpr double StepsPerUnit = 1e8;
// Records with a coordinate beyond this size are refused: the grid would no longer fit.
constexpr double MaxCoordinate = 1e7;

struct GPoint {
    std::int64_t x, y;
    bool operator==(const GPoint&) const = default;
};

// Rounds half away from zero, as llround does, without the library call. Below 2^52, adding the
// largest double below a half (with the value's sign) and truncating rounds exactly: the sum
// rounds to the next integer away from zero, or beyond it, just when the fraction is a half or
// more (in rounding to nearest, the mode the library runs in). Larger values, and those that are
// not finite, are left to llround.
inline std::int64_t RoundHalfAway(double s) {
    if (!(std::fabs(s) < 0x1p52)) return std::llround(s);
    return static_cast<std::int64_t>(s + std::copysign(0.49999999999999994, s));
}
inline std::int64_t Snap(double v) { return RoundHalfAway(v * StepsPerUnit); }
inline double Unsnap(std::int64_t g) { return static_cast<double>(g) / StepsPerUnit; }
inline GPoint Snap(double x, double y) { return {Snap(x), Snap(y)}; }

// The two coordinates of a point held in one register, for passes that take both at once.
using Pair = double __attribute__((vector_size(16)));
using PairBits = std::int64_t __attribute__((vector_size(16)));

// Both coordinates of a point snapped at once, as RoundHalfAway rounds them, where they lie within
// MaxCoordinate (below 2^52 steps). A coordinate that does not (or is not finite) is answered
// as 0 and clears its lane of `within`, which starts as {1, 1}.
inline GPoint SnapWithin(Pair p, Pair& within) {
    const PairBits magnitude = {INT64_MAX, INT64_MAX}, sign = {INT64_MIN, INT64_MIN};
    const Pair limit = {MaxCoordinate, MaxCoordinate}, zero = {0.0, 0.0};
    const Pair half = {0.49999999999999994, 0.49999999999999994};
    const auto in = std::bit_cast<Pair>(std::bit_cast<PairBits>(p) & magnitude) <= limit;
    within = in ? within : zero;
    const Pair s = in ? p * StepsPerUnit : zero;
    const Pair r = s + std::bit_cast<Pair>((std::bit_cast<PairBits>(s) & sign) | std::bit_cast<PairBits>(half));
    return {static_cast<std::int64_t>(r[0]), static_cast<std::int64_t>(r[1])};
}

// Twice the signed area of a closed ring (no closing repeat), taken about its first point,
// exactly.
__int128 TwiceArea(const GPoint* ring, std::size_t m);
inline __int128 TwiceArea(const std::vector<GPoint>& ring) { return TwiceArea(ring.data(), ring.size()); }

// The rings (outline first, then holes; each without its closing repeat) form a region:
//   - every ring keeps at least three distinct points and encloses an area;
//   - no ring turns straight back on itself (a spike) nor meets itself elsewhere;
//   - rings cross nowhere and share no stretch of edge (touching at single points is allowed);
//   - every hole lies inside the outline and outside every other hole.
// Consecutive repeated points are dropped from the rings first.
bool FormsRegion(std::vector<std::vector<GPoint>>& rings);

// The same for n rings read in place: ring k's sizes[k] points follow ring k - 1's in `points`.
// Their repeated points are passed over, the points left as they are.
bool FormsRegion(const GPoint* points, const std::uint32_t* sizes, std::size_t n);

// The ring (m points, no closing repeat) turns one way only, or runs straight on, at every
// point and goes round exactly once: it is convex and forms a region on its own. False for a
// ring with a repeated consecutive point or a turn back, and for any other ring.
bool IsConvexRing(const GPoint* ring, std::size_t m);

// Rings of up to this many points are decided by SmallRingSense.
constexpr std::size_t SmallRingPoints = 16;
constexpr int SenseUnknown = 2;

// What FormsRegion decides for the ring (m points, no closing repeat) on its own, found at
// once: 1 when it forms a region and turns counter-clockwise, -1 when it forms one turning
// clockwise, 0 when it forms none. SenseUnknown for a ring this does not decide: more than
// SmallRingPoints points, a repeated consecutive point, or coordinates that span 2^31 steps or
// more either way.
int SmallRingSense(const GPoint* ring, std::size_t m);

// SmallRingSense for a ring already copied and closed: p[0..m] with p[m] == p[0], 3 <= m <=
// SmallRingPoints, spanning less than 2^31 steps either way; sx and sy sum its points' steps
// from p[0] (wrapping).
int CopiedRingSense(const GPoint* p, std::size_t m, std::int64_t sx, std::int64_t sy);

// Makes the rings of one polygon (outline first, holes after) form a region where an overlay
// left a hole sharing a whole edge with the outline or with another hole: the two are joined
// along that edge (and the spikes the join leaves are dropped). False when they still do not
// form a region.
bool MendRegion(std::vector<std::vector<GPoint>>& rings);

// The rings of every piece of one result (outlines counter-clockwise, holes clockwise, the
// pieces not overlapping) made the boundary of the region they cover together: every edge is cut
// at the points of other rings that lie on it, and stretches run both ways (by two pieces that
// share them, or by a hole and the outline it lies against) are taken out. The rings answered
// keep the region on their left; where the region meets itself at a single point (pieces or
// holes touching there) each ring turns off as sharply left as it can, so that pieces touching
// at a point stay apart and a ring that passes such a point twice is one outline with a hole,
// or two holes, touching there (SplitAtPinches cuts it into them). False when the edges do not
// join into rings (rings that cross).
bool DissolveSharedEdges(std::vector<std::vector<GPoint>>& rings);

// 1 when p lies inside the ring, 0 on it, -1 outside.
int Locate(const std::vector<GPoint>& ring, GPoint p);

// The ring passes through no point more than once.
bool PassesEachPointOnce(const std::vector<GPoint>& ring);

// Cuts a ring that passes through one point more than once into loops that each pass through
// every point once, in the ring's order (each loop keeps the turning sense it has in the
// ring). A ring without such a point is answered as its only loop.
void SplitAtPinches(const std::vector<GPoint>& ring, std::vector<std::vector<GPoint>>& loops);

}  // namespace Geometry::Grid
