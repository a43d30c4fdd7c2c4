// The neighbour (pick) ids the host gives each element type in pick records and
// selection records, and their conversion back ('NTOE').
#include "host/model/element_layout.h"

namespace host::layout {

namespace {
struct Neighbour {
    std::int32_t type;
    std::uint32_t id;
};
constexpr Neighbour kNeighbours[] = {
    {1, 1},   {2, 5},   {4, 9},   {5, 11},  {6, 13},  {7, 14},  {8, 15},  {9, 17},  {10, 20},
    {11, 26}, {12, 27}, {13, 28}, {14, 30}, {15, 31}, {16, 32}, {17, 35}, {18, 38}, {19, 40},
    {20, 42}, {21, 44}, {22, 46}, {23, 48}, {24, 49}, {25, 51}, {26, 52},
};
}  // namespace

std::uint32_t neighbour_id_of_type(std::int32_t type) {
    for (const Neighbour& n : kNeighbours)
        if (n.type == type) return n.id;
    return 0;
}

std::int32_t type_of_neighbour_id(std::uint32_t neighbour) {
    for (const Neighbour& n : kNeighbours)
        if (n.id == neighbour) return n.type;
    return 0;
}

}  // namespace host::layout
