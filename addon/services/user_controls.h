// Host user controls: dialog items that the host runs itself (pen, layer and other
// attribute pickers), set up with one host call, and the material pop-up, whose list the
// add-on supplies. A material pop-up asks, through its UC callback, for the size of its
// list and then for the list itself, a buffer of material entries. The list is a set of
// material indices; an empty set stands for every material of the project.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "api/host_codes.h"
#include "platform/gsroot/GSTypes.hpp"

namespace Archi_frame {

// Host attribute services: the number of attributes of a type (0 when the host cannot
// tell) and one attribute's record (968 bytes, type and index set by the caller; 0 on
// success, else the host's error code).
constexpr std::int32_t attribute_type_fill = 4;
constexpr std::int32_t attribute_type_material = 6;
std::int32_t host_attribute_count(std::int32_t type);
api::GSErrCode host_attribute_get(void* record);

// The buffer a fill request fills: a header and entries of a fixed size.
namespace material_buffer {
constexpr std::size_t Version = 0;         // u32 128
constexpr std::size_t Zero = 4;            // u32 0
constexpr std::size_t Count = 8;           // u32 entries written
constexpr std::size_t Missing = 48;        // "MISSING", NUL-terminated
constexpr std::size_t Entries = 176;       // the first entry
constexpr std::size_t EntrySize = 3336;
constexpr std::uint32_t VersionValue = 128;
// Fields of an entry.
constexpr std::size_t Texts = 0;           // name, fill name, texture name, each NUL-terminated
constexpr std::size_t TextRoom = 2048;     // the three texts with their NULs fit before the colour
constexpr std::size_t Colour = 2048;       // 3 bytes: red, green, blue
constexpr std::size_t Pattern = 2916;      // 8 bytes: the fill's pattern
constexpr std::size_t Flags = 3300;        // u32
constexpr std::size_t Index = 3314;        // u16 material index
constexpr std::size_t IndexAgain = 3316;   // u16 material index
constexpr std::uint32_t MaterialFlags = 0x80050000;
constexpr std::uint32_t GeneralFlags = 0x80010000;
constexpr std::uint32_t FillFlag = 0x80000;
constexpr std::uint32_t TextureFlag = 0x20000;
}  // namespace material_buffer

class Archi_material_list {
public:
    Archi_material_list() = default;
    explicit Archi_material_list(std::vector<std::int16_t> indices) : indices_(std::move(indices)) {}
    // From the index array attached to a pop-up: the count, then the indices.
    static Archi_material_list from_index_array(const std::int32_t* array);

    const std::vector<std::int16_t>& indices() const { return indices_; }
    // The entries the list shows: its size, or for the empty list the project's material count.
    std::int32_t entry_count() const;

    // The list's indices in a new host handle of 16-bit values into *handle and their
    // number into *count; for the empty list every index from 1 to the project's count,
    // with 0 where the host cannot read the material. 0x81060068 when `handle` is null,
    // the host memory error when the handle cannot be made.
    api::GSErrCode index_handle(GSHandle* handle, std::int32_t* count) const;

    // Bytes a buffer of n entries takes: 176 + 3336 n (0 for a negative n).
    static std::uint64_t required_size(std::int32_t n);
    // A surface colour component (0 to 1) as a byte: times 256, truncated, at most 255.
    static std::uint8_t colour_byte(double component);
    static void colour_bytes(double red, double green, double blue, std::uint8_t out[3]);

    // Writes the entry of one material (index 0: the general entry) into `entry` (3336
    // bytes); nothing is written and the host's error is answered when the material
    // cannot be read.
    api::GSErrCode fill_entry(std::int16_t index, void* entry) const;
    // Writes the header and every entry into `buffer` of `size` bytes. Nothing is written
    // when the buffer is smaller than the list needs (ErrParam). Each material is read
    // once, and each fill once however many materials share it.
    api::GSErrCode fill_buffer(void* buffer, std::uint64_t size) const;

    // Writes the three texts from the start of an entry, each NUL-terminated, cut so that
    // all three with their NULs fit in the entry's text room.
    static void write_entry_texts(void* entry, const std::string& name, const std::string& fill_name,
                                  const std::string& texture_name);

private:
    std::vector<std::int16_t> indices_;
};

// The UC callback of a material pop-up: answers a size request with the size the list
// needs and fills the buffer on a fill request.
GSErrCode material_popup_callback(void* record);

}  // namespace Archi_frame
