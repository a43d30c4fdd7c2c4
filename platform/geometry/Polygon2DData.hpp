// The host's planar polygon record and its boolean and offset operations.
//
// A record describes one polygon region: contour 1 is the outline, contours 2..n are holes.
// Its three arrays live in host memory handles and are 1-based; entry 0 of each is zeroed
// and carries nothing:
//   vertices     Coord2D[nVertices + 1]  the vertices of all contours in order, outline first;
//                                        every contour ends with a repeat of its first vertex
//   arcs         PolyArc[nArcs + 1]      one entry per arc edge, in coordinate order
//   contourEnds  UInt32[nContours + 1]   entry k = the coordinate index of contour k's closing
//                                        repeat; entry 0 is 0
//
// Arcs are circular: the edge from coordinate begIndex to begIndex + 1 turns by arcAngle
// radians about its centre, counter-clockwise when positive. The operations work on arcs
// flattened to chords whose sagitta is at most ArcSagittaBound; an output edge that runs
// along a stretch of an input arc between two of its flattening points (or its ends) gets
// that arc back with its exact sweep, so arcs that the operation leaves alone survive it.
//
// Records made by the library are oriented: the outline turns counter-clockwise and every
// hole clockwise. Distances: ResizePolygon2DDataContour grows a contour for a positive
// distance; OffsetPolygon2DDataEdge moves an edge into the region for a positive distance.
//
// A record is well formed when its arrays hold what the counts say, every contour is closed by
// a repeat, every coordinate is finite and at most 1e7 in size, its arcs need at most
// MaxRecordChords chords, and its contours form a region: each encloses an area, none crosses
// or touches itself or runs straight back along an edge, contours cross nowhere and share no
// stretch of edge, and every hole lies inside the outline and outside the other holes. These
// questions are decided exactly on a grid of 1e-8 steps, as are the booleans themselves. A
// vertex within four steps of the other operand's edge counts as lying on it, so that members
// that touch meet exactly; result vertices that are input vertices keep their coordinates,
// crossings lie on the grid. Every result is a well-formed record in this sense, so results
// of one call can be handed to the next; pieces of one result do not overlap.
//
// A boolean answers one record per separate region: no two pieces of one result share a
// stretch of edge of positive length (members that meet along part of an edge unite into one
// piece, and a cut that opens a hole onto the outline joins them). Pieces stay apart only where
// they touch at single points: two pieces meeting at a corner, or a corner of one on an edge of
// the other, are two records; a hole that touches its outline, or another hole, at a point
// stays a hole of that piece; and an island inside a hole that touches the hole's edge at a
// point is a record of its own. Every pair of operands that CheckPolygon2DData accepts gets an
// answer; an operand that the grid makes no region is refused by the check itself.
//
// The calls answer NoError, or ErrParam for a malformed record or argument (nothing is
// appended to the result then). Results are appended to the caller's array; a record owns
// its handles and releases them when it is freed or destroyed.
#pragma once
#include "platform/gsroot/Array.hpp"
#include "platform/gsroot/GSTypes.hpp"

#include <vector>

namespace Geometry {

// Flattened arcs stay within this distance of the true arc.
constexpr double ArcSagittaBound = 1e-5;
// No arc is flattened into more chords than this, whatever its radius ...
constexpr Int32 MaxArcChords = 4096;
// ... and a record whose arcs together need more chords than this is refused.
constexpr Int32 MaxRecordChords = 65536;
// Corners of resized contours and the ends of offset edges are mitred up to this many times
// the distance; sharper corners are cut off.
constexpr double MiterLimit = 10.0;

struct Box2DData {
    double xMin = 0.0;
    double yMin = 0.0;
    double xMax = 0.0;
    double yMax = 0.0;
};

struct Coord2D {
    double x;
    double y;
};
static_assert(sizeof(Coord2D) == 16);

struct PolyArc {
    Int32 begIndex;   // the edge starts at this coordinate ...
    Int32 endIndex;   // ... and ends at this one, begIndex + 1
    double arcAngle;  // sweep in radians, positive counter-clockwise
};
static_assert(sizeof(PolyArc) == 16);

// Status word bits.
constexpr UInt32 Polygon2DStatus_BoxValid = 1u << 0;    // boundBox holds the plan box of the vertices
constexpr UInt32 Polygon2DStatus_Unoriented = 1u << 1;  // the contours' turning senses are not known

// Where the first polygon of an intersection lies relative to the second.
enum class RelativePosition : Int32 { Disjoint = 0, Overlapping = 1, FirstInside = 2, SecondInside = 3, Equal = 4 };

struct GSROOT_EXPORT Polygon2DData {
    UInt32 status = 0;
    Box2DData boundBox;
    Int32 nVertices = 0;
    GSHandle vertices = nullptr;
    Int32 nArcs = 0;
    GSHandle arcs = nullptr;
    Int32 nContours = 0;
    GSHandle contourEnds = nullptr;

    Polygon2DData() = default;
    Polygon2DData(const Polygon2DData& other);  // deep copy of the handles
    Polygon2DData(Polygon2DData&& other) noexcept;
    Polygon2DData& operator=(const Polygon2DData& other);
    Polygon2DData& operator=(Polygon2DData&& other) noexcept;
    ~Polygon2DData();  // FreePolygon2DData
};

// Typed views of the record's arrays (null when the handle is).
inline Coord2D* Coords(const Polygon2DData& p) { return p.vertices ? reinterpret_cast<Coord2D*>(*p.vertices) : nullptr; }
inline PolyArc* Arcs(const Polygon2DData& p) { return p.arcs ? reinterpret_cast<PolyArc*>(*p.arcs) : nullptr; }
inline UInt32* ContourEnds(const Polygon2DData& p) {
    return p.contourEnds ? reinterpret_cast<UInt32*>(*p.contourEnds) : nullptr;
}

// Makes the record hold the given counts and handles (which it then owns), status 0 and an
// empty box. Whatever the record held before is not released.
GSROOT_EXPORT GSErrCode InitPolygon2DData(Polygon2DData* poly, Int32 nVertices = 0, GSHandle vertices = nullptr,
                                          Int32 nArcs = 0, GSHandle arcs = nullptr, Int32 nContours = 0,
                                          GSHandle contourEnds = nullptr);

// Checks that the record is well formed: its arrays as CheckPolygon2DDataArrays checks them,
// and its contours as a region (see above). Every operation checks its records so. The
// library remembers the last few records that passed, by their exact contents, so that a
// record handed to call after call unchanged is not checked as a region again.
GSROOT_EXPORT GSErrCode CheckPolygon2DData(const Polygon2DData& poly);

// Checks the record's arrays only: counts, handle sizes, contour ends, closing repeats, arc
// entries, and coordinates finite and within the size the library works to. A record that
// passes can be read safely, whatever shape its contours have.
GSROOT_EXPORT GSErrCode CheckPolygon2DDataArrays(const Polygon2DData& poly);

// The plan box of the region: the vertices and the bulges of the arcs.
GSROOT_EXPORT GSErrCode GetPolygon2DDataBoundBox(const Polygon2DData& poly, Box2DData* box);

// Turns the outline counter-clockwise and every hole clockwise, moving the arcs with their
// edges. Optional outputs: how many contours were reversed, the region's area (holes
// subtracted, arcs exact) and its box. Clears Polygon2DStatus_Unoriented.
GSROOT_EXPORT GSErrCode OrientPolygon2DData(Polygon2DData* poly, Int32* reversedContours, double* area, Box2DData* box);

// a ∪ b: one record per separate region.
GSROOT_EXPORT GSErrCode UnifyPolygon2DData(const Polygon2DData& a, const Polygon2DData& b,
                                           GS::VAArray<Polygon2DData>* result);

// a ∩ b. Pieces (and holes) thinner than the tolerance are dropped. position, when given,
// receives where a lies relative to b.
GSROOT_EXPORT GSErrCode IntersectPolygon2DData(const Polygon2DData& a, const Polygon2DData& b,
                                               GS::VAArray<Polygon2DData>* result, RelativePosition* position,
                                               double tolerance);

// a minus b.
GSROOT_EXPORT GSErrCode SubstractPolygon2DData(const Polygon2DData& a, const Polygon2DData& b,
                                               GS::VAArray<Polygon2DData>* result);

// Straight polygons handed over as plain arrays, for callers that keep their polygons in
// structures of their own: the booleans without host records or handles. An operand is
// checked as a record of the same contours is (coordinates finite and within the library's
// size, contours forming a region; the library remembers the last few that passed, a large
// one once it has passed twice), and the booleans answer as their record forms do, results
// included: outlines counter-clockwise, holes clockwise, every result a region. Arcs are not
// taken here: operands with arcs go through the records.
struct PlainPolygon2D {
    const Coord2D* coords = nullptr;       // every contour's vertices in order, outline first,
                                           // without closing repeats
    const UInt32* contourSizes = nullptr;  // the number of vertices of each contour (at least 1)
    Int32 nContours = 0;                   // 0: the empty polygon
};

// The results of plain booleans, appended to; its storage is kept when it is cleared, so that
// a caller reusing one allocates nothing from call to call.
struct PlainPolygon2DResults {
    std::vector<Coord2D> coords;          // every result contour's vertices in order, without
                                          // closing repeats or consecutive repeats
    std::vector<UInt32> contourSizes;     // the number of vertices of each contour
    std::vector<UInt32> polygonContours;  // the number of contours of each result polygon,
                                          // its outline first
    void Clear() {
        coords.clear();
        contourSizes.clear();
        polygonContours.clear();
    }
};

enum class PolygonOperation : Int32 { Union = 0, Intersection = 1, Difference = 2 };

// a ∪ b, a ∩ b or a minus b, as UnifyPolygon2DData, IntersectPolygon2DData (with its
// tolerance and position; both ignored by the others) and SubstractPolygon2DData answer them.
// ErrParam for a malformed operand or argument; nothing is appended then.
GSROOT_EXPORT GSErrCode PlainPolygon2DBoolean(PolygonOperation operation, const PlainPolygon2D& a,
                                              const PlainPolygon2D& b, PlainPolygon2DResults* result,
                                              RelativePosition* position = nullptr, double tolerance = 0.0);

// Contour contourIndex (1 the outline, 2.. a hole) moved outwards by distance (inwards when
// negative); the other contours are kept and clipped by it. A contour that shrinks away
// leaves no result (outline) or no hole.
GSROOT_EXPORT GSErrCode ResizePolygon2DDataContour(const Polygon2DData& poly, Int32 contourIndex, double distance,
                                                   GS::VAArray<Polygon2DData>* result);

// The edge that starts at coordinate edgeIndex moved parallel to itself by distance into the
// region (out of it when negative); its neighbours keep their lines and are lengthened or
// shortened to meet it (joined square to it where that would reach beyond MiterLimit · |distance|).
// An arc edge stays concentric. edgeIndex must not be a contour's closing repeat.
GSROOT_EXPORT GSErrCode OffsetPolygon2DDataEdge(const Polygon2DData& poly, Int32 edgeIndex, double distance,
                                                GS::VAArray<Polygon2DData>* result);

// Releases the record's handles and empties it.
GSROOT_EXPORT void FreePolygon2DData(Polygon2DData* poly);

// Releases the library's working storage (at shut-down).
GSROOT_EXPORT void Free();

}  // namespace Geometry
