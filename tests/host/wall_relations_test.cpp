// A wall's four connection lists as the host derives them from the walls' reference lines:
// corners, T-junctions, walls in line, free ends, curved walls and other stories, the same
// wherever the plan lies and however it is turned; and lists that follow a changed wall.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "api/host_records.h"
#include "api/record.h"
#include "host/model/model.h"
#include "platform/gsroot/GSMemory.hpp"
#include "tests/host/fake_addon.h"
#include "tests/host/started_host.h"

namespace {

using fake::call;
namespace el = api::rec::element;
namespace wr = api::rec::wall_relations;

// Where the plan is put: turned about the origin, then moved.
struct Placement {
    const char* name;
    double angle, dx, dy;
};

// A list item as the test names it: the wall's name, then '+' for a set flag or '-'.
using Lists = std::array<std::vector<std::string>, 4>;

class WallRelations : public Started_host, public ::testing::WithParamInterface<Placement> {
protected:
    std::array<double, 2> placed(double x, double y) const {
        const Placement& p = GetParam();
        const double c = std::cos(p.angle), s = std::sin(p.angle);
        return {c * x - s * y + p.dx, s * x + c * y + p.dy};
    }
    GS::Guid wall(const std::string& name, double x0, double y0, double x1, double y1, double sweep = 0,
                  std::int16_t story = 0) {
        host::Element e = host::Element::of(GS::Guid::Generate(), host::kWallType);
        e.story = story;
        const auto a = placed(x0, y0), b = placed(x1, y1);
        e.set_field<double>(el::WallStart, a[0]);
        e.set_field<double>(el::WallStart + 8, a[1]);
        e.set_field<double>(el::WallEnd, b[0]);
        e.set_field<double>(el::WallEnd + 8, b[1]);
        e.set_field<double>(el::WallArcAngle, sweep);
        e.set_field<double>(el::WallThickness, 0.2);
        e.set_field<double>(el::WallHeight, 2.7);
        host.model().elements.add(e);
        names[e.guid] = name;
        return e.guid;
    }
    Lists lists_of(const GS::Guid& g, api::GSErrCode* error = nullptr) {
        api::Record<wr::Size> r;
        const api::GSErrCode e = call<api::fn::ElementRelationsGet>(api::ElementRelationsGet, &g, std::int32_t(1),
                                                                    static_cast<void*>(r.data()));
        if (error) *error = e;
        Lists out;
        for (std::size_t k = 0; k < 4; ++k) {
            const auto count = r.get<std::int32_t>(k * wr::ListSize + wr::Count);
            GSHandle h = r.get<GSHandle>(k * wr::ListSize + wr::Items);
            if (e == 0) {
                EXPECT_NE(h, nullptr) << "list " << k;
                EXPECT_EQ(BMGetHandleSize(h), std::int64_t(count) * std::int64_t(wr::ItemSize)) << "list " << k;
            }
            for (std::int32_t i = 0; h && i < count; ++i) {
                const char* item = *h + std::size_t(i) * wr::ItemSize;
                const auto it = names.find(api::get<GS::Guid>(item, wr::ItemGuid));
                out[k].push_back((it == names.end() ? std::string("?") : it->second) +
                                 (api::get<std::uint8_t>(item, wr::ItemFlag) ? "+" : "-"));
            }
            BMKillHandle(&h);
        }
        return out;
    }
    std::map<GS::Guid, std::string> names;
};

TEST_P(WallRelations, CornersTeesWallsInLineFreeEndsAndCurvedWalls) {
    const double r = 2 * std::sqrt(2.0);
    const GS::Guid w1 = wall("W1", 0, 0, 6, 0);
    const GS::Guid w2 = wall("W2", 6, 0, 6, 4);                     // L corner at W1's end
    const GS::Guid w3 = wall("W3", 3, 4, 3, 0);                     // its end on W1's side: a T
    const GS::Guid w4 = wall("W4", 6, 4, 10, 4);                    // corner with W2's end
    const GS::Guid w5 = wall("W5", 10, 4, 14, 4);                   // in line with W4
    const GS::Guid w7 = wall("W7", 14, 4, 18, 4, std::acos(0.0));  // a quarter arc on from W5
    const GS::Guid w8 = wall("W8", 16, 6 - r, 16, -2);             // starts on the arc's middle
    wall("W6", 0, 0, 0, 3, 0, 1);                                   // on another story
    const GS::Guid w9 = wall("W9", 3.005, 8, 3.005, 4);             // ends 5 mm from W3's start: apart

    struct Case {
        GS::Guid wall;
        Lists expected;
    };
    const Case cases[] = {
        {w1, {{{}, {"W2+"}, {}, {"W3-"}}}},
        {w2, {{{"W1-"}, {"W4+"}, {}, {}}}},
        {w3, {{{}, {}, {"W1-"}, {}}}},
        {w4, {{{"W2-"}, {"W5+"}, {}, {}}}},
        {w5, {{{"W4-"}, {"W7+"}, {}, {}}}},
        {w7, {{{"W5-"}, {}, {}, {"W8+"}}}},
        {w8, {{{}, {}, {"W7+"}, {}}}},
        {w9, {{{}, {}, {}, {}}}},
    };
    for (const Case& c : cases) EXPECT_EQ(lists_of(c.wall), c.expected) << names[c.wall];
}

TEST_P(WallRelations, FollowTheWallsTheServicesChangeAndDelete) {
    const GS::Guid a = wall("A", 0, 0, 5, 0), b = wall("B", 5, 0, 5, 3);
    ASSERT_EQ(lists_of(a)[1], std::vector<std::string>{"B+"});
    // B moved so that its start lies on A's side: the corner becomes a T.
    api::Record<el::Size> rec;
    rec.set<std::int32_t>(api::rec::header::Type, host::kWallType);
    rec.set<GS::Guid>(api::rec::header::Guid, b);
    ASSERT_EQ(call<api::fn::ElementGet>(api::ElementGet, rec.data(), std::uint32_t(0)), 0);
    const auto s = placed(2, 0), e = placed(2, 3);
    rec.set<double>(el::WallStart, s[0]);
    rec.set<double>(el::WallStart + 8, s[1]);
    rec.set<double>(el::WallEnd, e[0]);
    rec.set<double>(el::WallEnd + 8, e[1]);
    ASSERT_EQ(as_command([&] {
                  return call<api::fn::ElementChange>(api::ElementChange, rec.data(), static_cast<const void*>(nullptr),
                                                      static_cast<const void*>(nullptr), std::uint32_t(0), true);
              }),
              0);
    EXPECT_EQ(lists_of(a), (Lists{{{}, {}, {}, {"B+"}}}));
    EXPECT_EQ(lists_of(b), (Lists{{{}, {}, {"A+"}, {}}}));

    GSHandle heads = BMAllocateHandle(std::int64_t(api::rec::header::Size), ALLOCATE_CLEAR, 0);
    api::set<GS::Guid>(*heads, api::rec::header::Guid, b);
    ASSERT_EQ(as_command([&] { return call<api::fn::ElementDelete>(api::ElementDelete, heads, std::int32_t(1)); }), 0);
    BMKillHandle(&heads);
    EXPECT_EQ(lists_of(a), (Lists{}));
    api::GSErrCode error = 0;
    lists_of(b, &error);
    EXPECT_EQ(error, api::err::BadIndex);
}

// Walls changed, added and removed in the model directly, without the services: the lists
// asked next follow them, though the host was told of none of it.
TEST_P(WallRelations, FollowTheWallsChangedDirectlyInTheModel) {
    const GS::Guid a = wall("A", 0, 0, 5, 0), b = wall("B", 5, 0, 5, 3), c = wall("C", 0, 0, 0, 4);
    // Enough walls that the few changed are updated in the index rather than it built again.
    for (int i = 0; i < 12; ++i) wall("far " + std::to_string(i), 100.0 * (i + 1), 0, 100.0 * (i + 1) + 3, 0);
    ASSERT_EQ(lists_of(a), (Lists{{{"C+"}, {"B+"}, {}, {}}}));

    host::Element& moved = *host.model().elements.find(b);
    const auto s = placed(2, 0), e = placed(2, 3);
    moved.set_field<double>(el::WallStart, s[0]);
    moved.set_field<double>(el::WallStart + 8, s[1]);
    moved.set_field<double>(el::WallEnd, e[0]);
    moved.set_field<double>(el::WallEnd + 8, e[1]);
    ASSERT_TRUE(host.model().elements.remove(c));
    names.erase(c);
    const GS::Guid d = wall("D", 5, 0, 5, -2);
    EXPECT_EQ(lists_of(a), (Lists{{{}, {"D+"}, {}, {"B+"}}}));
    EXPECT_EQ(lists_of(b), (Lists{{{}, {}, {"A+"}, {}}}));
    EXPECT_EQ(lists_of(d), (Lists{{{"A-"}, {}, {}, {}}}));
    api::GSErrCode error = 0;
    lists_of(c, &error);
    EXPECT_EQ(error, api::err::BadIndex) << "a wall taken out of the model has no lists";
}

const Placement kPlacements[] = {
    {"at_the_origin", 0, 0, 0},
    {"turned", 0.61, 0, 0},
    {"far_and_turned", 2.2, 1.5e6, -7.25e5},
};

INSTANTIATE_TEST_SUITE_P(Plans, WallRelations, ::testing::ValuesIn(kPlacements),
                         [](const ::testing::TestParamInfo<Placement>& i) { return std::string(i.param.name); });

TEST_F(Started_host, WallRelationsAreRefusedForOtherTypesAndForElementsThatAreNoWalls) {
    host::Element object = host::Element::of(GS::Guid::Generate(), host::kObjectType);
    host.model().elements.add(object);
    api::Record<wr::Size> r;
    const GS::Guid unknown = GS::Guid::Generate();
    EXPECT_EQ(call<api::fn::ElementRelationsGet>(api::ElementRelationsGet, &object.guid, std::int32_t(1),
                                                 static_cast<void*>(r.data())), api::err::BadIndex);
    EXPECT_EQ(call<api::fn::ElementRelationsGet>(api::ElementRelationsGet, &unknown, std::int32_t(1),
                                                 static_cast<void*>(r.data())), api::err::BadIndex);
    EXPECT_EQ(call<api::fn::ElementRelationsGet>(api::ElementRelationsGet, &object.guid, std::int32_t(6),
                                                 static_cast<void*>(r.data())), api::err::BadParameter);
    EXPECT_EQ(r.get<GSHandle>(wr::Items), nullptr);
}

}  // namespace
