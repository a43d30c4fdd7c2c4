// The host's checks of an element's content before it creates or stores the element.
#include "host/model/element_checks.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "api/drafting_records.h"
#include "api/host_records.h"
#include "host/model/element_exchange.h"
#include "host/model/element_layout.h"
#include "host/model/project_file_elements.h"

namespace host {

namespace {

namespace el = api::rec::element;
namespace lo = layout::opening;

// Below this length a pattern orientation's vector gives no direction.
constexpr double kNoDirection = 1e-9;

// Values that are out of range or contradict each other are refused with BadParameter through this
// helper; references that lead to nothing usable, such as a story, layer, library part or wall, go
// through missing() with BadIndex.
ElementFault bad(std::string reason) { return {api::err::BadParameter, std::move(reason)}; }
ElementFault missing(std::string reason) { return {api::err::BadIndex, std::move(reason)}; }

std::string number_text(double v) {
    std::string s = std::to_string(v);
    // std::to_string spells a non-finite value as the C library does, so fixed words replace it
    // and the reason reads the same on each platform.
    return std::isfinite(v) ? s : (std::isnan(v) ? "NaN" : (v > 0 ? "infinity" : "-infinity"));
}

// A coordinate, level or offset of the element: finite and within the model space.
ElementFault coordinate(const Element& e, std::size_t at, const char* what) {
    const double v = e.field<double>(at);
    if (within_model_range(v)) return {};
    return bad(std::string(what) + " " + number_text(v) + " lies outside the model space (|value| <= " +
               number_text(kModelRange) + " m)");
}

// A size of the element: greater than zero and within the model space.
ElementFault size(const Element& e, std::size_t at, const char* what) {
    // The comparison v > 0 is false for NaN as well as for zero and negative values, so all of
    // these are refused here.
    const double v = e.field<double>(at);
    if (v > 0 && within_model_range(v)) return {};
    return bad(std::string(what) + " " + number_text(v) + " is not a size (greater than 0, at most " +
               number_text(kModelRange) + " m)");
}

template <typename... Checks>
ElementFault first_of(Checks... checks) {
    // The comma fold runs the checks from left to right. Once one has failed, the conditional
    // keeps that fault and the later lambdas are not called, so a check may rely on those listed
    // before it and the reported reason is the first in the list.
    ElementFault found;
    ((found = found ? found : checks()), ...);
    return found;
}

// Applies to all element types. The story is tested first, then the layer, then the library part.
ElementFault placement_fault(const Model& m, const Element& e) {
    // A model without a story list has the one ground story 0.
    if (m.stories.empty() ? e.story != 0 : !m.story(e.story))
        return missing("no story has the index " + std::to_string(e.story));
    // Layer indices count from 1: in a project with layers every element is on one of them;
    // a project without layers has none to name, and its elements carry 0.
    if (e.layer == 0 && !m.layers.empty()) return missing("layer 0 names no layer of a project that has layers");
    // A nonzero layer is looked up even when the project has no layers, so such an element has to
    // carry 0 to be accepted.
    if (e.layer != 0 && !find_attribute(m.layers, e.layer))
        return missing("no layer has the index " + std::to_string(e.layer));
    if (is_library_part_type(e.type)) {
        const std::int32_t part = placed_part(e);
        // A text label shows no part (its placed part reads as 0).
        const bool shows_part = e.type != kLabelType || part != 0;
        // Apart from labels, a part index of 0 is looked up like any other, so an object or
        // opening does not skip this test by naming no part.
        if (shows_part && !m.part(part)) return missing("no library part has the index " + std::to_string(part));
    }
    return {};
}

// Memo coordinates are pairs of doubles; each lies within the model space.
ElementFault memo_coordinates_fault(const Element& e) {
    // The memo map is keyed by the offset of the part's handle in the memo record; an element
    // without that key has no coordinates to test.
    const auto it = e.memo.find(layout::memo::Coords.offset);
    if (it == e.memo.end()) return {};
    const std::vector<std::uint8_t>& bytes = it->second;
    // The bound leaves out a trailing piece shorter than a double: of 20 bytes, the doubles at 0
    // and 8 are tested and the last 4 bytes are not. The index in the message counts doubles, not
    // pairs, so coordinate 3 is the y of the second pair.
    for (std::size_t at = 0; at + sizeof(double) <= bytes.size(); at += sizeof(double)) {
        double v;
        // The bytes are copied out because a byte vector may not be read through a double pointer.
        std::memcpy(&v, bytes.data() + at, sizeof v);
        if (!within_model_range(v))
            return bad("memo coordinate " + std::to_string(at / sizeof(double)) + " (" + number_text(v) +
                       ") lies outside the model space");
    }
    return {};
}

// The three fields read here are used by the lambdas further down. The order of the checks decides
// which reason is logged when a wall has several faults.
ElementFault wall_fault(const Element& w) {
    const auto kind = w.field<std::uint32_t>(el::WallKind);
    const auto location = w.field<std::int32_t>(el::WallReferenceLocation);
    const double arc = w.field<double>(el::WallArcAngle);
    return first_of([&] { return coordinate(w, el::WallStart, "the start x"); },
                    [&] { return coordinate(w, el::WallStart + 8, "the start y"); },
                    [&] { return coordinate(w, el::WallEnd, "the end x"); },
                    [&] { return coordinate(w, el::WallEnd + 8, "the end y"); },
                    [&] {
                        // This comes after the four coordinate checks, so the length is computed
                        // from end points already found to be within the model space.
                        return wall_length(w) > kLengthTolerance ? ElementFault{}
                                                                 : bad("the wall's end does not differ from its start");
                    },
                    [&] { return size(w, el::WallThickness, "the thickness"); },
                    [&] {
                        // For other wall kinds the end thickness is not looked at, so whatever the
                        // record holds there does not cause a refusal.
                        return kind == layout::kWallTrapezoid ? size(w, el::WallEndThickness, "the end thickness")
                                                              : ElementFault{};
                    },
                    [&] { return size(w, el::WallHeight, "the height"); },
                    [&] { return coordinate(w, el::WallBaseHeight, "the base height"); },
                    [&] { return coordinate(w, el::WallOffset, "the offset"); },
                    [&] { return coordinate(w, el::WallEndOffset, "the end offset"); },
                    [&] {
                        // The kind is read as unsigned, so one upper bound is enough: a negative
                        // number in the record turns into a very large one and is refused.
                        return kind <= layout::kWallPolygon ? ElementFault{}
                                                            : bad("no wall kind " + std::to_string(kind));
                    },
                    [&] {
                        // The location is signed, so both ends of the range 0 to 3 need a test.
                        return location >= 0 && location <= 3
                                   ? ElementFault{}
                                   : bad("no reference line location " + std::to_string(location));
                    },
                    [&] {
                        // The sign is free and 0 is accepted; the full turn itself is excluded. An
                        // arc of 6.28 passes, while -6.29 is refused because 2 pi is about 6.2832.
                        return std::isfinite(arc) && std::fabs(arc) < 2 * std::numbers::pi
                                   ? ElementFault{}
                                   : bad("the arc angle " + number_text(arc) + " is not less than a full turn");
                    });
}

// The wall is found through the element's owner member, not through the record bytes, so the owner
// must have been set (take_record does this) before the opening is checked.
ElementFault opening_fault(const ElementStore& store, const Element& o) {
    const Element* wall = store.find(o.owner);
    if (!wall || wall->type != kWallType) return missing("an opening needs the GUID of its wall");
    if (auto f = first_of([&] { return size(o, lo::Width, "the width"); },
                          [&] { return size(o, lo::Height, "the height"); },
                          [&] { return coordinate(o, el::OpeningSill, "the sill"); },
                          [&] { return coordinate(o, el::OpeningDistance, "the distance along the wall"); }))
        return f;
    // The distance is measured to the middle of the opening. With width 0.9 and distance 0.45 it
    // spans 0 to 0.9 and fits at the wall's start; with distance 0.4 it would begin at -0.05 and
    // be refused.
    const double width = o.field<double>(lo::Width), distance = o.field<double>(el::OpeningDistance);
    const double length = wall_reference_length(*wall);
    if (distance - width / 2 < -kLengthTolerance || distance + width / 2 > length + kLengthTolerance)
        return bad("the opening (" + number_text(distance - width / 2) + " to " + number_text(distance + width / 2) +
                   ") reaches beyond its wall's ends (0 to " + number_text(length) + ")");
    // The top is the sill plus the height: a sill of 0.9 and a height of 1.2 give 2.1, which fits
    // under a wall of 3.0.
    const double top = o.field<double>(el::OpeningSill) + o.field<double>(lo::Height);
    if (top > wall->field<double>(el::WallHeight) + kLengthTolerance)
        return bad("the opening's top " + number_text(top) + " lies above its wall's height " +
                   number_text(wall->field<double>(el::WallHeight)));
    return {};
}

// Serves objects and lamps. The fields named as ratios are treated as sizes and must be positive;
// the angle is held to the same range as a coordinate and is not reduced to one turn.
ElementFault object_fault(const Element& o) {
    return first_of([&] { return coordinate(o, el::ObjectPosition, "the position x"); },
                    [&] { return coordinate(o, el::ObjectPosition + 8, "the position y"); },
                    [&] { return coordinate(o, el::ObjectLevel, "the level"); },
                    [&] { return coordinate(o, el::ObjectAngle, "the angle"); },
                    [&] { return size(o, el::ObjectXRatio, "the size A"); },
                    [&] { return size(o, el::ObjectYRatio, "the size B"); });
}

// A fill's pattern origin lies within the model space, and an orientation of its own has
// a direction.
ElementFault hatch_fault(const Element& h) {
    namespace ht = api::rec::drafting::hatch;
    if (auto f = first_of([&] { return coordinate(h, ht::Origin, "the pattern origin x"); },
                          [&] { return coordinate(h, ht::Origin + 8, "the pattern origin y"); }))
        return f;
    // Without an orientation of its own the fill's direction vector is not used here, so zeros in
    // it are accepted. The origin has been checked by then in either case.
    if (h.field<std::uint32_t>(ht::OwnOrientation) == 0) return {};
    const double x = h.field<double>(ht::DirectionX), y = h.field<double>(ht::DirectionY);
    // The vector need not have unit length; (0, 5) is as good as (0, 1). Only a length near zero
    // is refused, since no angle can be taken from it.
    if (std::isfinite(x) && std::isfinite(y) && std::hypot(x, y) > kNoDirection) return {};
    return bad("the pattern orientation (" + number_text(x) + ", " + number_text(y) + ") has no direction");
}

// A linear dimension measures between points: a chain of fewer than two measures nothing
// and gives no dimension line. A dimension of an arc measures from its point along the
// arc it names, so one point is enough there.
ElementFault dimension_fault(const Element& d) {
    namespace dp = api::rec::drafting::dimension_point;
    namespace dm = api::rec::drafting::dimension;
    const auto it = d.memo.find(layout::memo::DimensionPoints.offset);
    // A missing memo part counts as zero points, and the integer division drops an incomplete
    // record at the end.
    const std::size_t points = it == d.memo.end() ? 0 : it->second.size() / dp::Size;
    const bool of_arc = d.field<std::int32_t>(dm::Kind) == dm::ArcKind;
    if (points >= (of_arc ? kLeastArcDimensionPoints : kLeastDimensionPoints)) return {};
    if (of_arc) return bad("a dimension of an arc needs a point on it");
    return bad("a linear dimension needs at least " + std::to_string(kLeastDimensionPoints) + " points, it has " +
               std::to_string(points));
}

}  // namespace

// Placement and memo coordinates are tested before the geometry that depends on the type, and the
// first fault ends the check.
ElementFault element_fault(const Model& m, const ElementStore& store, const Element& e) {
    if (auto f = placement_fault(m, e)) return f;
    if (auto f = memo_coordinates_fault(e)) return f;
    switch (e.type) {
    case kWallType: return wall_fault(e);
    case kWindowType:
    case kDoorType: return opening_fault(store, e);
    case kObjectType:
    case kLampType: return object_fault(e);
    case kHatchType: return hatch_fault(e);
    case kDimensionType: return dimension_fault(e);
    // Types without a case here, labels among them, are accepted once their placement and memo
    // coordinates pass.
    default: return {};
    }
}

}  // namespace host
