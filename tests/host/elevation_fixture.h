// A started host with the frame, its subtype and the framing member part loaded, and the
// steps an elevation is built from, each made through the host's own services as the
// add-on makes them: a frame marker (whose detail gets a drawing of its own), window
// switches, objects of a part with parameters, members and panel fills.
#pragma once
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "api/drafting_records.h"
#include "api/host_records.h"
#include "api/record.h"
#include "api/services_records.h"
#include "host/model/library.h"
#include "host/model/model.h"
#include "host/parts/frame_script.h"
#include "platform/gsroot/GSMemory.hpp"
#include "tests/host/started_host.h"

class Elevation_host : public Started_host {
protected:
    using Record = api::Record<api::rec::element::Size>;

    void SetUp() override {
        Started_host::SetUp();
        for (const char* part : {"Tarnwick Wall Frame Subtype", "Tarnwick Wall Frame", "Tarnwick Framing Member"})
            host.model().library.push_back(host::load_part_file(host::default_parts_dir() + "/" + part + ".json"));
    }
    std::string last_log() const { return host.log().empty() ? "" : host.log().back(); }
    std::int32_t part(const char16_t* name) { return host.model().find_part_by_name(name); }

    // A frame marker (a detail) named `id` on the current database: the host gives it a
    // drawing of its own, whose database number it answers.
    std::uint32_t add_marker(const std::u16string& id) {
        namespace dt = api::rec::drafting::detail;
        Record r;
        r.set<std::int32_t>(api::rec::header::Type, 32);
        for (std::size_t i = 0; i < id.size(); ++i) r.set<std::uint16_t>(dt::Id + 2 * i, id[i]);
        EXPECT_EQ(fake::call<api::fn::ElementCreate>(api::ElementCreate, r.data(), nullptr), 0) << last_log();
        return std::uint32_t(r.get<std::int32_t>(dt::DatabaseNumber));
    }
    static api::GSErrCode switch_to(std::int32_t type, std::uint32_t number, std::uint32_t code = api::code::CHWD) {
        namespace dbi = api::rec::database_info;
        api::Record<dbi::Size> info;
        info.set<std::int32_t>(dbi::Type, type);
        info.set<std::int32_t>(dbi::Number, std::int32_t(number));
        return fake::dispatch(code == api::code::CHWD ? api::AutomateCall : api::DatabaseCall, code, info.data());
    }
    static void to_drawing(std::uint32_t number) {
        EXPECT_EQ(switch_to(api::rec::drafting::detail::DrawingDatabase, number), 0);
    }
    static void to_plan() { EXPECT_EQ(switch_to(api::rec::database_info::FloorPlan, 0), 0); }

    // An object of the part at (x, y) turned by `angle`, `a` by `b`, with some of its
    // parameters set; its GUID.
    GS::Guid add_object(std::int32_t library_index, double x, double y, double angle, double a, double b,
                        const std::function<void(std::vector<host::Parameter>&)>& set) {
        namespace el = api::rec::element;
        Record r;
        r.set<std::int32_t>(api::rec::header::Type, host::kObjectType);
        r.set<std::uint8_t>(api::rec::header::HasMemo, 1);
        r.set<std::uint32_t>(el::ObjectLibraryIndex, std::uint32_t(library_index));
        r.set<double>(el::ObjectPosition, x);
        r.set<double>(el::ObjectPosition + 8, y);
        r.set<double>(el::ObjectAngle, angle);
        r.set<double>(el::ObjectXRatio, a);
        r.set<double>(el::ObjectYRatio, b);
        std::vector<host::Parameter> values = host.model().part(library_index)->parameters;
        set(values);
        api::Record<api::rec::memo::Size> memo;
        char** params = host::make_parameter_handle(values);
        memo.set<char**>(api::rec::memo::Params, params);
        EXPECT_EQ(fake::call<api::fn::ElementCreate>(api::ElementCreate, r.data(), memo.data()), 0) << last_log();
        host::free_parameter_handle(params);
        return r.get<GS::Guid>(api::rec::header::Guid);
    }
    static void put(std::vector<host::Parameter>& values, const std::string& name, std::vector<double> numbers,
                    int rows = 0) {
        for (host::Parameter& p : values)
            if (p.name == name) {
                p.dim1 = rows;
                p.dim2 = rows ? int(numbers.size()) / rows : 0;
                p.numbers = std::move(numbers);
                return;
            }
        ADD_FAILURE() << "no parameter " << name;
    }
    static void put_text(std::vector<host::Parameter>& values, const std::string& name, const std::u16string& text) {
        for (host::Parameter& p : values)
            if (p.name == name) {
                p.dim1 = p.dim2 = 0;
                p.texts = {text};
                return;
            }
        ADD_FAILURE() << "no parameter " << name;
    }
    // A member of `purpose` whose outline in its own axes is `length` by `thick`.
    GS::Guid add_member(const std::u16string& purpose, double x, double y, double angle, double length, double thick) {
        return add_object(part(host::kMemberPartName), x, y, angle, length, thick, [&](std::vector<host::Parameter>& v) {
            put_text(v, "memberPurpose", purpose);
            put(v, "memberPolygonN", {4});
            put(v, "memberPolygon", {0, 0, length, 0, length, thick, 0, thick}, 1);
        });
    }

    // A fill's record: the host's default fill settings, with one outline in its memo.
    struct Panel {
        Record record;
        std::vector<std::array<double, 2>> outline;
    };
    static Panel default_panel(const std::vector<std::array<double, 2>>& outline) {
        Panel p;
        p.record.set<std::int32_t>(api::rec::header::Type, host::kHatchType);
        EXPECT_EQ(fake::call<api::fn::ElementDefaultsGet>(api::ElementDefaultsGet, p.record.data(), nullptr), 0);
        p.record.set<std::uint8_t>(api::rec::header::HasMemo, 1);
        p.outline = outline;
        return p;
    }
    // Its pattern turned along (x, y), as an orientation of its own, the given pattern flags kept.
    static void orient(Panel& p, double x, double y, std::uint32_t flags = 0) {
        namespace ht = api::rec::drafting::hatch;
        p.record.set<std::uint32_t>(ht::OwnOrientation, 1);
        p.record.set<std::uint32_t>(ht::PatternFlags, flags);
        p.record.set<double>(ht::DirectionX, x);
        p.record.set<double>(ht::DirectionY, y);
    }
    // Creates the fill; the host's answer, and its GUID in the record on success.
    static api::GSErrCode create(Panel& p) {
        namespace mm = api::rec::memo;
        std::vector<std::uint8_t> coords(mm::CoordSize), ends(2 * sizeof(std::int32_t));
        auto add = [&](const std::array<double, 2>& q) {
            const std::size_t at = coords.size();
            coords.resize(at + mm::CoordSize);
            std::memcpy(coords.data() + at, &q[0], 8);
            std::memcpy(coords.data() + at + 8, &q[1], 8);
        };
        for (const auto& q : p.outline) add(q);
        add(p.outline.front());
        const auto end = std::int32_t(p.outline.size() + 1);
        std::memcpy(ends.data() + sizeof(std::int32_t), &end, sizeof end);
        p.record.set<std::int32_t>(api::rec::drafting::hatch::PolygonCounts, end);
        p.record.set<std::int32_t>(api::rec::drafting::hatch::PolygonCounts + 4, 1);
        api::Record<mm::Size> memo;
        char** c = handle_of(coords);
        char** e = handle_of(ends);
        memo.set<char**>(mm::Coords, c);
        memo.set<char**>(mm::ContourEnds, e);
        const api::GSErrCode r = fake::call<api::fn::ElementCreate>(api::ElementCreate, p.record.data(), memo.data());
        BMKillHandle(&c);
        BMKillHandle(&e);
        return r;
    }
    // A fill of pattern `fill` with its orientation along `angle`.
    GS::Guid add_panel(const std::vector<std::array<double, 2>>& outline, double angle, std::int16_t fill = 2) {
        Panel p = default_panel(outline);
        p.record.set<std::int16_t>(api::rec::drafting::hatch::Fill, fill);
        orient(p, std::cos(angle), std::sin(angle));
        EXPECT_EQ(create(p), 0) << last_log();
        return p.record.get<GS::Guid>(api::rec::header::Guid);
    }

private:
    static char** handle_of(const std::vector<std::uint8_t>& bytes) {
        char** h = BMAllocateHandle(std::int64_t(bytes.size()), 0, 0);
        std::memcpy(*h, bytes.data(), bytes.size());
        return h;
    }
};
