// The drafting wrappers' tests: a started in-process host with an empty floor plan, the
// real factory entries of the drafting types, attributes of a type and index, and reads
// of what the host keeps for an element.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "api/drafting_records.h"
#include "attributes/attribute.h"
#include "drafting/record_element.h"
#include "elements/plan.h"
#include "elements/polygon_records.h"
#include "geometry/polygon.h"
#include "host/app/host.h"
#include "tests/elements/element_fixture.h"

namespace Archi_frame {
void fill_drafting_factories(std::map<std::uint32_t, element_factory>& map);
}

namespace drafting_test {

using namespace Archi_frame;
namespace dr = api::rec::drafting;

class test_attribute : public Archi_attribute {
public:
    test_attribute(std::uint32_t type, std::int16_t index) : Archi_attribute(type) { set_index(index); }
    bool write(Archi_specification&) override { return false; }
    std::int16_t index_sign() const override { return type() == attribute_type::composite ? -1 : 1; }
    Archi_attribute* clone() const override { return new test_attribute(*this); }
    bool read() override { return false; }
};

inline const char* empty_plan = R"({
  "stavework_project": 1,
  "stories": [{"index": 0, "level": 0.0, "name": "Ground Floor"}],
  "layers": [{"index": 1, "name": "ArchiCAD Layer"}, {"index": 2, "name": "Drafting"}],
  "databases": [{"type": 1, "index": 0, "number": 1, "name": "Floor Plan"}],
  "database": {"type": 1, "index": 0},
  "window": {"type": 1, "index": 0}
})";

class Drafting_host : public element_test::Element_host {
protected:
    void SetUp() override {
        Element_host::SetUp();
        fill_drafting_factories(element_factory_map());
        open(empty_plan);
    }
    ::host::Model& model() { return host().model(); }
    // A marker object's record of a part loaded for it, as a host places only parts it has.
    host_record marker_object() {
        ::host::LibraryPart part;
        part.name = u"Test Marker";
        model().library.push_back(part);
        host_record r;
        r.set(api::rec::header::Type, element_type::object);
        r.set<std::uint32_t>(api::rec::element::ObjectLibraryIndex, std::uint32_t(model().library.size()));
        set_object_sizes(r);
        on_default_layer(r);
        return r;
    }
    // An object's sizes A and B, which a host refuses to be 0.
    static void set_object_sizes(host_record& r) {
        r.set<double>(api::rec::element::ObjectXRatio, 1.0);
        r.set<double>(api::rec::element::ObjectYRatio, 1.0);
    }
    const ::host::Element* in_host(const API_Guid& g) { return model().elements.find(g); }
    // The wrapper the plan makes of a placed element, by its GUID and the type the host has.
    std::unique_ptr<Archi_element> from_plan(const API_Guid& g) {
        const ::host::Element* e = in_host(g);
        if (!e) return nullptr;
        return std::unique_ptr<Archi_element>(plan().element_by_guid(g, std::uint32_t(e->type)));
    }
    std::size_t count_of_type(std::int32_t type) {
        std::size_t n = 0;
        for (const ::host::Element& e : model().elements) n += e.type == type;
        return n;
    }
};

// An axis-aligned rectangle as a polygon without holes.
inline Archi_polygon rectangle(double x0, double y0, double x1, double y1) {
    Archi_polygon p;
    for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}) p.add_vertex(Archi_point(x, y, 0.0));
    return p;
}

// A rectangle with a square hole.
inline Archi_polygon slab_with_hole() {
    Archi_polygon p = rectangle(0, 0, 10, 6);
    p.add_hole(rectangle(2, 2, 4, 4));
    return p;
}

// A host memo with the outline (no edge records), for the constructors from host data.
struct outline_memo {
    host_memo memo;
    host_record record;
    outline_memo(std::uint32_t type, std::size_t counts_at, const Archi_polygon& p) {
        record.set(api::rec::header::Type, type);
        EXPECT_TRUE(write_polygon_record(p, api::at(record.data(), counts_at), memo.data(), false, false));
    }
    ~outline_memo() { dispose_memo(memo); }
};

}  // namespace drafting_test
