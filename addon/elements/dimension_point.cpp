// A dimension point's record: its coordinate, position, base element, mode and value.
#include "elements/dimension_point.h"

#include <cstring>

namespace Archi_frame {

namespace dp = api::rec::drafting::dimension_point;

// Keeps the host's record as raw bytes and reads or writes single fields at their fixed offsets,
// so that the record can go back to the host without conversion and the fields not touched here
// survive.
Archi_dimension_point::Archi_dimension_point(const void* record) { std::memcpy(record_.data(), record, dp::Size); }

Archi_point Archi_dimension_point::coordinate_value() const {
    // The record holds two doubles, y eight bytes after x; the third coordinate is not stored and
    // comes back as 0.
    return Archi_point(record_.get<double>(dp::Coordinate), record_.get<double>(dp::Coordinate + 8), 0.0);
}
Archi_point Archi_dimension_point::position_value() const {
    return Archi_point(record_.get<double>(dp::Position), record_.get<double>(dp::Position + 8), 0.0);
}
// Only x and y are written, so a height in p is lost.
void Archi_dimension_point::set_coordinate(const Archi_point& p) {
    record_.set(dp::Coordinate, p.x());
    record_.set(dp::Coordinate + 8, p.y());
}
void Archi_dimension_point::set_position(const Archi_point& p) {
    record_.set(dp::Position, p.x());
    record_.set(dp::Position + 8, p.y());
}
// The base is the leading part of the record, hence the copies from its first byte here and in
// set_base, which replaces that part as a whole.
Archi_dimension_point::base_record Archi_dimension_point::base() const {
    base_record b;
    std::memcpy(b.data(), record_.data(), dp::BaseSize);
    return b;
}
void Archi_dimension_point::set_base(const base_record& b) { std::memcpy(record_.data(), b.data(), dp::BaseSize); }
std::int32_t Archi_dimension_point::mode() const { return record_.get<std::int32_t>(dp::Mode); }
double Archi_dimension_point::value() const { return record_.get<double>(dp::Value); }
void Archi_dimension_point::set_mode(std::int32_t mode) { record_.set(dp::Mode, mode); }
void Archi_dimension_point::set_value(double value) { record_.set(dp::Value, value); }
void Archi_dimension_point::set_flag(std::uint8_t flag) { record_.set(dp::Flag, flag); }

}  // namespace Archi_frame
