// A dimension point: the host's 344-byte record of a point a dimension measures to, tied to
// an element (a hatch vertex, an object hotspot) or to none, with its coordinate and its
// position on the dimension line. The dimension wrappers (drafting) list them; an object
// gives its hotspots as them.
#pragma once
#include <cstdint>

#include "api/drafting_records.h"
#include "api/record.h"
#include "geometry/point.h"

namespace Archi_frame {

class Archi_dimension_point {
public:
    using host_point = api::Record<api::rec::drafting::dimension_point::Size>;
    using base_record = api::Record<api::rec::drafting::dimension_point::BaseSize>;

    Archi_dimension_point() = default;
    explicit Archi_dimension_point(const void* record);
    Archi_dimension_point(const Archi_dimension_point&) = default;
    Archi_dimension_point& operator=(const Archi_dimension_point&) = default;
    virtual ~Archi_dimension_point() = default;

    Archi_point coordinate_value() const;
    Archi_point position_value() const;
    void set_coordinate(const Archi_point& p);
    void set_position(const Archi_point& p);
    base_record base() const;
    void set_base(const base_record& base);
    std::int32_t mode() const;
    double value() const;
    void set_mode(std::int32_t mode);
    void set_value(double value);
    void set_flag(std::uint8_t flag);

    const host_point& record() const { return record_; }
    host_point& record() { return record_; }

private:
    host_point record_;
};

}  // namespace Archi_frame
