// The settings block: the project settings as the add-on keeps them in the project. A
// 32-bit count of root nodes, then one record per node (name, type, type name, list name,
// the flags limit2list, islocked and isnull, unit, minimum, maximum, value), a Vector's
// children nested in its record. Numbers are in the byte order of the writing machine,
// whose platform sign travels beside the block.
#pragma once
#include <cstdint>
#include <string>

#include "platform/gsroot/GSTypes.hpp"

namespace Archi_frame {

class Archi_byte_stream;
class Archi_property_tree;

// Paths deeper than this many components are refused: they come only from damaged data and
// would otherwise nest the tree without bound.
constexpr int max_settings_depth = 32;

// The bytes that a record takes at the least (empty texts, flags, a 32-bit value or none).
constexpr std::uint32_t min_settings_record = 13;

// Whether data written under a platform sign can be read here (this machine's sign or the
// other byte order's).
bool known_platform_sign(GSPlatformSign sign);

// Writes the level as a settings block.
void write_settings_block(const Archi_property_tree& root, Archi_byte_stream& stream);

// Reads a whole settings block from the stream's read position into `level`, each node
// registered by its path as the store's setters register it (so a Vector is rebuilt from
// its children). Refuses, with the stream failed and `level` as it was, a block that runs
// short, counts more than it holds, nests too deep or has bytes after its last record.
bool read_settings_block(Archi_byte_stream& stream, Archi_property_tree& level);

}  // namespace Archi_frame
