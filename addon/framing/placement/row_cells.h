// Cells of a frame's row tables as the junction and opening rows read and write them:
// whole numbers from integer cells, and the extra columns beyond a table's own that other
// commands keep in a row.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

namespace row_cells {

inline std::int32_t whole(double v) { return std::int32_t(std::trunc(v)); }

// Columns `first` to `width` - 1 of one row: the values where there are some, else empty
// ones, so that a row never shows what another junction or opening kept there.
template <typename Value, typename Write>
void write_extras(std::int32_t first, std::int32_t width, const std::vector<Value>& values, Write write) {
    for (std::int32_t c = first; c < width; ++c) {
        const std::size_t k = std::size_t(c - first);
        write(c, k < values.size() ? values[k] : Value{});
    }
}

// The cells of columns `first` to `width` - 1 of one row, in order, into `out` (emptied first).
template <typename Value, typename Read>
void read_extras(std::int32_t first, std::int32_t width, std::vector<Value>& out, Read read) {
    out.clear();
    for (std::int32_t c = first; c < width; ++c) out.push_back(read(c));
}

}  // namespace row_cells
