// Host user controls set up in one call, and the material pop-up's list built from the
// project's fill attributes through its callback.
#include "services/user_controls.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "api/host_records.h"
#include "api/record.h"
#include "core/host_call.h"
#include "platform/gsroot/GSMemory.hpp"
#include "platform/uc/UC.hpp"
#include "services/dialog.h"
#include "core/string_utils.h"

namespace Archi_frame {

namespace {

namespace ar = api::rec::attribute;
namespace mb = material_buffer;

using Attribute_record = api::Record<ar::Size>;

// Reads project attributes through the host, packs them into the buffer behind a material pop-up,
// and sets up user controls on dialog items. setup_material_popup attaches a counted index array
// to an item and registers material_popup_callback, which rebuilds the list from that array at
// each call and answers size and fill requests. Filling runs from fill_buffer through
// fill_material_entry, which reads a material and its fill and writes one entry at fixed offsets.
// The attached array stays allocated until release_index_array takes it back.
bool read_attribute(std::int32_t type, std::int32_t index, Attribute_record& record, api::GSErrCode* error = nullptr) {
    record = Attribute_record{};
    record.set<std::int32_t>(ar::Type, type);
    record.set<std::int16_t>(ar::Index, static_cast<std::int16_t>(index));
    const api::GSErrCode err = host_attribute_get(record.data());
    if (error) *error = err;
    return err == api::err::NoError;
}

// A text field of a host record, read no further than the field.
std::string record_text(const Attribute_record& record, std::size_t offset, std::size_t size) {
    const char* field = reinterpret_cast<const char*>(api::at(record.data(), offset));
    // A field filled to its last byte has no NUL, so the length is capped at the field's size.
    return std::string(field, strnlen(field, size));
}

std::u16string record_wide_text(const Attribute_record& record, std::size_t offset, std::size_t units) {
    std::u16string text(units, u'\0');
    std::memcpy(text.data(), api::at(record.data(), offset), units * sizeof(char16_t));
    // When the field holds no NUL, find returns npos and min turns that into the full number of
    // units.
    text.resize(std::min(text.find(u'\0'), units));
    return text;
}

// What an entry shows of a fill; read once per fill for a whole buffer.
struct Fill_info {
    bool shown = false;  // read, and of a kind with a pattern
    std::string name;
    std::uint8_t pattern[8] = {};
};
using Fill_cache = std::unordered_map<std::int32_t, Fill_info>;

// A fill that cannot be read, or has no pattern, comes back with shown false and an empty name.
// The cache keeps that answer too, so the host is not asked about the same fill again.
Fill_info read_fill(std::int32_t index) {
    Fill_info info;
    Attribute_record fill;
    if (!read_attribute(ar::FillType, index, fill)) return info;
    if (fill.get<std::int32_t>(ar::FillKind) == ar::FillKindWithoutPattern) return info;
    info.shown = true;
    info.name = record_text(fill, ar::Name, ar::NameSize);
    std::memcpy(info.pattern, api::at(fill.data(), ar::FillPattern), sizeof info.pattern);
    return info;
}

// Index 0 is also the index for which fill_material_entry writes this entry, so the two agree on
// what stands for no particular material.
void write_general_entry(void* entry) {
    Archi_material_list::write_entry_texts(entry, "GENERAL", std::string(), std::string());
    api::set<std::uint32_t>(entry, mb::Flags, mb::GeneralFlags);
    api::set<std::uint16_t>(entry, mb::Index, 0);
    api::set<std::uint16_t>(entry, mb::IndexAgain, 0);
}

// A null fills means a single entry, whose fill is read directly; fill_buffer passes a cache
// shared by the whole buffer.
api::GSErrCode fill_material_entry(std::int16_t index, void* entry, Fill_cache* fills) {
    if (index == 0) {
        write_general_entry(entry);
        return api::err::NoError;
    }
    // Everything is read before anything is written, so that a material the host refuses
    // leaves its slot as it was for the next one.
    Attribute_record material;
    api::GSErrCode err = api::err::NoError;
    if (!read_attribute(ar::MaterialType, index, material, &err)) return err != api::err::NoError ? err : ErrParam;

    std::uint32_t flags = mb::MaterialFlags;
    const std::int32_t fill_index = material.get<std::int32_t>(ar::MaterialFill);
    Fill_info fill;
    if (fills) {
        // Several materials may use the same fill, so the host is asked only on its first
        // appearance in this buffer.
        auto it = fills->find(fill_index);
        if (it == fills->end()) it = fills->emplace(fill_index, read_fill(fill_index)).first;
        fill = it->second;
    } else {
        fill = read_fill(fill_index);
    }
    // Without a shown fill the pattern bytes are left alone and the flag stays clear, while the
    // empty fill name still takes its place among the texts.
    if (fill.shown) {
        std::memcpy(api::at(entry, mb::Pattern), fill.pattern, sizeof fill.pattern);
        flags |= mb::FillFlag;
    }
    std::string texture;
    // The file name field is read only when its flag is set; otherwise the texture text is empty.
    if (material.get<std::uint32_t>(ar::TextureFlags) & ar::TextureFlagPresent) {
        texture = unicode_to_ansi(record_wide_text(material, ar::TextureFile, ar::TextureFileUnits));
        flags |= mb::TextureFlag;
    }

    api::set<std::uint16_t>(entry, mb::Index, static_cast<std::uint16_t>(index));
    api::set<std::uint16_t>(entry, mb::IndexAgain, static_cast<std::uint16_t>(index));
    api::set<std::uint32_t>(entry, mb::Flags, flags);
    std::uint8_t colour[3];
    Archi_material_list::colour_bytes(material.get<double>(ar::SurfaceRed), material.get<double>(ar::SurfaceGreen),
                                      material.get<double>(ar::SurfaceBlue), colour);
    std::memcpy(api::at(entry, mb::Colour), colour, sizeof colour);
    Archi_material_list::write_entry_texts(entry, record_text(material, ar::Name, ar::NameSize), fill.name, texture);
    return api::err::NoError;
}

}  // namespace

// A failed call or a negative count becomes 0, so callers can use the result as a loop bound and a
// size without further checks.
std::int32_t host_attribute_count(std::int32_t type) {
    std::int32_t count = 0;
    if (host::call<api::fn::AttributeCount>(api::AttributeCount, type, &count) != api::err::NoError) return 0;
    return std::max(count, 0);
}

api::GSErrCode host_attribute_get(void* record) {
    if (!record) return ErrParam;
    return host::call<api::fn::AttributeGet>(api::AttributeGet, record);
}

// The first element is the count and the indices follow: {3, 5, 9, 12} gives 5, 9 and 12. A null
// array or a count of 0 or less gives an empty list, which the other methods take as every
// material of the project.
Archi_material_list Archi_material_list::from_index_array(const std::int32_t* array) {
    std::vector<std::int16_t> indices;
    if (array && array[0] > 0) {
        indices.reserve(static_cast<std::size_t>(array[0]));
        for (std::int32_t i = 1; i <= array[0]; ++i) indices.push_back(static_cast<std::int16_t>(array[i]));
    }
    return Archi_material_list(std::move(indices));
}

std::int32_t Archi_material_list::entry_count() const {
    return indices_.empty() ? host_attribute_count(attribute_type_material) : static_cast<std::int32_t>(indices_.size());
}

// Stores a newly allocated handle in the caller's variable, overwriting what was there; its block
// holds one 16-bit index per entry. Listed indices are copied without asking the host about them.
api::GSErrCode Archi_material_list::index_handle(GSHandle* handle, std::int32_t* count) const {
    if (!handle) return api::err::NullIndexHandle;
    const std::int32_t n = entry_count();
    *handle = BMAllocateHandle(Int64(n) * Int64(sizeof(std::int16_t)), ALLOCATE_CLEAR, 0);
    if (!*handle) return ErrMemoryFull;
    for (std::int32_t i = 0; i < n; ++i) {
        // Stays 0 when the host cannot read a material of the whole project, so the positions
        // still match the project's indices.
        std::int16_t value = 0;
        if (!indices_.empty()) {
            value = indices_[static_cast<std::size_t>(i)];
        } else {
            Attribute_record material;
            if (read_attribute(ar::MaterialType, i + 1, material)) value = static_cast<std::int16_t>(i + 1);
        }
        api::set<std::int16_t>(**handle, std::size_t(i) * sizeof(std::int16_t), value);
    }
    if (count) *count = n;
    return api::err::NoError;
}

// Computed in 64 bits, so that a large count cannot wrap before the callback compares the size
// with the 32-bit limit of its record.
std::uint64_t Archi_material_list::required_size(std::int32_t n) {
    if (n < 0) return 0;
    return mb::Entries + std::uint64_t(mb::EntrySize) * std::uint64_t(n);
}

std::uint8_t Archi_material_list::colour_byte(double component) {
    // Values outside 0 to 1 (or not a number) from the host are held to the byte's range.
    if (!(component > 0)) return 0;
    // Scaling by 256 gives each byte value an equal share of the range: 0.25 becomes 64 and 0.5
    // becomes 128, while 1.0 reaches 256 and is held at 255.
    const double scaled = std::floor(component * 256.0);
    return scaled >= 255.0 ? 255 : static_cast<std::uint8_t>(scaled);
}

void Archi_material_list::colour_bytes(double red, double green, double blue, std::uint8_t out[3]) {
    out[0] = colour_byte(red);
    out[1] = colour_byte(green);
    out[2] = colour_byte(blue);
}

// Packs the three texts one after another, each ending in a NUL, so a reader finds the second and
// third by skipping NULs. With a room of 10 and a name of 20 characters, the name is cut to 10 - 3
// = 7; its NUL leaves 2 bytes, just enough for two empty texts.
void Archi_material_list::write_entry_texts(void* entry, const std::string& name, const std::string& fill_name,
                                            const std::string& texture_name) {
    // The texts stop before the colour: each is cut so that it and the NULs of the ones
    // after it still fit in the text room.
    const std::string* texts[3] = {&name, &fill_name, &texture_name};
    std::size_t at = mb::Texts;
    std::size_t room = mb::TextRoom;
    for (int i = 0; i < 3; ++i) {
        const std::size_t nuls_left = std::size_t(3 - i);
        // A NUL inside a string ends it here, as a reader would otherwise take the rest for the
        // next text.
        const std::size_t length = std::min({texts[i]->size(), strnlen(texts[i]->c_str(), texts[i]->size()),
                                             room - nuls_left});
        std::memcpy(api::at(entry, at), texts[i]->data(), length);
        api::set<char>(entry, at + length, '\0');
        at += length + 1;
        room -= length + 1;
    }
}

api::GSErrCode Archi_material_list::fill_entry(std::int16_t index, void* entry) const {
    if (!entry) return ErrParam;
    return fill_material_entry(index, entry, nullptr);
}

// The size is checked against the full entry count before the first write, so the buffer has room
// even if every material is accepted.
api::GSErrCode Archi_material_list::fill_buffer(void* buffer, std::uint64_t size) const {
    const std::int32_t n = entry_count();
    if (!buffer || size < required_size(n)) return ErrParam;

    api::set<std::uint32_t>(buffer, mb::Version, mb::VersionValue);
    api::set<std::uint32_t>(buffer, mb::Zero, 0);
    // Holds 0 until the entries are written; the true number goes in at the end, because refused
    // materials lower it.
    api::set<std::uint32_t>(buffer, mb::Count, 0);
    std::memcpy(api::at(buffer, mb::Missing), "MISSING", sizeof "MISSING");

    // Lives for one buffer only, so a later request reads the project's fills afresh.
    Fill_cache fills;
    std::uint32_t written = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        // The slot follows the entries written, not the loop index, so a refused material leaves
        // no gap: for indices 5, 9 and 12 with 9 refused, 12 goes into the second slot and the
        // count is 2.
        void* slot = api::at(buffer, mb::Entries + std::size_t(written) * mb::EntrySize);
        if (indices_.empty()) {
            // Every index of the project has its entry: one the host cannot read shows as
            // the general entry.
            if (fill_material_entry(static_cast<std::int16_t>(i + 1), slot, &fills) != api::err::NoError)
                write_general_entry(slot);
            ++written;
        } else if (fill_material_entry(indices_[std::size_t(i)], slot, &fills) == api::err::NoError) {
            ++written;
        }
    }
    api::set<std::uint32_t>(buffer, mb::Count, written);
    return api::err::NoError;
}

GSErrCode material_popup_callback(void* record) {
    namespace cr = UC::callback_record;
    if (!record) return ErrParam;
    const auto* array = api::get<const std::int32_t*>(record, cr::Data);
    // A count of 0 passes, since it stands for all materials of the project; only a negative one
    // is refused.
    if (!array || array[0] < 0) return ErrParam;
    const Archi_material_list list = Archi_material_list::from_index_array(array);

    switch (api::get<std::uint8_t>(record, cr::Request)) {
    case UC::SizeRequest:
    case UC::SizeRequestAgain: {
        const std::uint64_t size = Archi_material_list::required_size(list.entry_count());
        // The record's size field has 32 bits, so a larger size is refused rather than cut short.
        if (size > std::numeric_limits<std::uint32_t>::max()) return ErrParam;
        api::set<std::uint32_t>(record, cr::BufferSize, static_cast<std::uint32_t>(size));
        return NoError;
    }
    case UC::FillRequest:
    case UC::FillRequestAgain:
        // fill_buffer counts the entries again. If the project has gained materials since the size
        // request, the buffer is too small and the call returns ErrParam instead of writing past
        // its end.
        return list.fill_buffer(api::get<void*>(record, cr::Buffer), api::get<std::uint32_t>(record, cr::BufferSize));
    default:
        return NoError;
    }
}

// ---- host user controls ----

namespace {

// The set-up methods below, apart from setup_material_popup, end here and differ only in the kind
// they pass.
std::int32_t setup_user_control(std::uint16_t dialog_id, short item, std::uint32_t kind) {
    namespace uc = api::rec::user_control;
    api::Record<uc::Size> record;
    record.set<std::uint32_t>(uc::Kind, kind);
    record.set<std::uint16_t>(uc::DialogId, dialog_id);
    record.set<std::uint16_t>(uc::Item, static_cast<std::uint16_t>(item));
    return host::interface(api::code::SUCC, record.data());
}

// The cast is unchecked, so Fn must match the signature of the numbered table slot. An empty slot
// gives null, which the callers test before calling.
template <typename Fn>
Fn uc_entry(int number) {
    return reinterpret_cast<Fn>(ucFt.entry[number]);
}

// Takes the index array back from the item and frees it.
void release_index_array(std::uint16_t dialog_id, short item) {
    auto detach = uc_entry<UC::DetachDataFn>(UC::DetachDataEntry);
    if (!detach) return;
    // Frees the pointer as the std::int32_t array that setup_material_popup allocates, so nothing
    // else may be attached to such an item.
    delete[] static_cast<std::int32_t*>(detach(static_cast<short>(dialog_id), item));
}

}  // namespace

std::int32_t Archi_dialog::setup_pen_control(short item, bool flag) {
    return setup_user_control(dialog_id_, item, flag ? 1 : 0);
}

std::int32_t Archi_dialog::setup_user_control_10(short item, bool flag) {
    return setup_user_control(dialog_id_, item, flag ? 11 : 10);
}

std::int32_t Archi_dialog::setup_layer_control(short item) { return setup_user_control(dialog_id_, item, 12); }

std::int32_t Archi_dialog::setup_user_control_13(short item) { return setup_user_control(dialog_id_, item, 13); }

std::int32_t Archi_dialog::setup_user_control_14(short item, bool flag) {
    return setup_user_control(dialog_id_, item, flag ? 15 : 14);
}

// The choice is a position in the table, not a kind: choice 3 gives kind 8. A choice outside 0 to
// 7 falls back to kind 0, which setup_pen_control also passes for a false flag.
std::int32_t Archi_dialog::setup_user_control_of_eight(short item, std::int32_t choice) {
    static constexpr std::uint32_t kinds[8] = {5, 2, 6, 8, 7, 3, 4, 9};
    return setup_user_control(dialog_id_, item, choice >= 0 && choice < 8 ? kinds[choice] : 0);
}

// Works like the method above with four kinds: choice 2 gives 19, and a choice outside 0 to 3
// gives kind 0.
std::int32_t Archi_dialog::setup_user_control_of_four(short item, std::int32_t choice) {
    static constexpr std::uint32_t kinds[4] = {20, 17, 19, 18};
    return setup_user_control(dialog_id_, item, choice >= 0 && choice < 4 ? kinds[choice] : 0);
}

std::int32_t Archi_dialog::setup_material_popup(short item, const std::vector<std::int32_t>& material_indices) {
    auto attach = uc_entry<UC::AttachDataFn>(UC::AttachDataEntry);
    auto set_callback = uc_entry<UC::SetCallbackFn>(UC::SetCallbackEntry);
    // Both entries are tested before the earlier array is released, so a missing one leaves the
    // item's present list in place.
    if (!attach || !set_callback) return ErrParam;
    // An array from an earlier set-up of the item is taken back first, so it is not lost.
    release_index_array(dialog_id_, item);

    const std::size_t n = material_indices.size();
    // One element more than the indices, for the count that from_index_array reads first. An empty
    // vector gives {0}, and the pop-up then lists every material.
    auto* array = new std::int32_t[n + 1];
    array[0] = static_cast<std::int32_t>(n);
    std::copy(material_indices.begin(), material_indices.end(), array + 1);
    const GSErrCode attached = attach(static_cast<short>(dialog_id_), item, array);
    if (attached != NoError) {
        // The item did not take the array: it stays ours to free.
        delete[] array;
        return attached;
    }
    // If this fails, the array is already with the item; it is freed by the next set-up of the
    // item or by release_material_popup.
    return set_callback(static_cast<short>(dialog_id_), item, &material_popup_callback);
}

// The counterpart of setup_material_popup: without this call, or another set-up of the same item,
// the attached array stays allocated.
void Archi_dialog::release_material_popup(short item) { release_index_array(dialog_id_, item); }

}  // namespace Archi_frame
