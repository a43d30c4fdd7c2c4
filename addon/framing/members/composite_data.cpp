// A composite's own framing settings and the block that keeps them as the composite's user
// data: the header (framed flag, parameter count, part name), then one entry per parameter
// (its host record, the size of its array data, that data). Every count and size of a
// stored block comes from outside and is checked against the block before it is used.
#include "framing/members/composite_data.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "api/host_records.h"
#include "api/object_records.h"
#include "api/record.h"
#include "core/application.h"
#include "core/exceptions.h"
#include "core/project.h"
#include "core/localised_strings.h"
#include "framing/part_names.h"
#include "library/libpart_definition.h"
#include "library/library.h"
#include "library/object.h"
#include "platform/gsroot/GSMemory.hpp"

using namespace Archi_frame;

namespace {

namespace pr = api::rec::parameter;

// Byte offsets of the header fields. The flag and the count take four bytes each, and the 128-byte
// name field then runs up to header_size, 136. A version 1 header stops at byte 8, just where the
// name would begin.
constexpr std::size_t enabled_at = 0;
constexpr std::size_t count_at = 4;
constexpr std::size_t name_at = 8;
constexpr std::size_t array_size_at = pr::Size;      // u32 after the record
constexpr std::size_t number_element_size = sizeof(double);
constexpr std::uint32_t string_type = Archi_string_parameter::type_id;
constexpr const char* skin_preset = part_names::frame::skin_preset;

// Does not return, so callers use it as a guard and the code after a call may rely on the
// condition having held.
[[noreturn]] void damaged(const std::string& what) {
    throw Archi_exception("Damaged composite data", "The stored framing data of the composite is damaged: " + what);
}

// A handle freed when it goes.
struct owned_handle {
    GSHandle h = nullptr;
    owned_handle() = default;
    // Copying is barred because two owners would free the same handle twice.
    owned_handle(const owned_handle&) = delete;
    owned_handle& operator=(const owned_handle&) = delete;
    ~owned_handle() {
        if (h) BMKillHandle(&h);
    }
};

// Frees the array handles of records kept while a block is built.
struct kept_records {
    std::vector<parameter_record> records;
    ~kept_records() {
        for (parameter_record& r : records) {
            // The flag has to be tested first: only in a record marked as an array is the Value
            // field taken as a handle to free.
            if (r.get<std::int16_t>(pr::ArrayFlag) != pr::Array) continue;
            GSHandle h = r.get<GSHandle>(pr::Value);
            if (h) BMKillHandle(&h);
        }
    }
};

// Gives 0 for a single value, a null handle and a handle without a positive size, so write stores
// all three as entries without array data. Its two passes both size arrays through this function
// and so agree on the layout.
std::size_t array_bytes(const parameter_record& r) {
    if (r.get<std::int16_t>(pr::ArrayFlag) != pr::Array) return 0;
    const GSHandle h = r.get<GSHandle>(pr::Value);
    const Int64 size = h ? BMGetHandleSize(h) : 0;
    return size > 0 ? std::size_t(size) : 0;
}

// Whether `bytes` hold exactly `count` NUL-terminated UTF-16 texts and nothing after them.
bool holds_texts(const char* bytes, std::size_t size, std::int64_t count) {
    // An odd size cannot be whole UTF-16 units, and without this test the loop would read one byte
    // past the end.
    if (size % sizeof(char16_t) != 0) return false;
    std::int64_t texts = 0;
    for (std::size_t at = 0; at < size; at += sizeof(char16_t))
        if (api::get<char16_t>(bytes, at) == 0) ++texts;
    // Counting terminators is not enough: the units 'A', 0, 'B' contain one terminator and would
    // pass for one text with a stray 'B' behind it. Zero bytes hold zero texts, while 'A', 0, 0
    // are two texts, the second one empty.
    const bool ends_terminated = size == 0 || api::get<char16_t>(bytes, size - sizeof(char16_t)) == 0;
    return texts == count && ends_terminated;
}

std::string entry_name(std::size_t k, const char* record) {
    // The name comes from the block and may lack a terminator, so the search stops at the field's
    // width.
    const std::size_t n = strnlen(record + pr::Name, pr::NameSize);
    return "entry " + std::to_string(k + 1) + " (\"" + std::string(record + pr::Name, n) + "\")";
}

// The array data of one entry agrees with its record: a single value has none, an array of
// numbers rows x columns values of 8 bytes, an array of texts exactly rows x columns texts.
void check_entry_sizes(std::size_t k, const char* record, const char* data, std::uint32_t size) {
    const std::string where = entry_name(k, record);
    const std::uint32_t type = api::get<std::uint32_t>(record, pr::Type);
    const bool valueless = type == Archi_separator_parameter::type_id || type == Archi_title_parameter::type_id;
    // Tested before the sizes, since a separator marked as a 0 x 0 array without data would pass
    // all the checks below.
    if (valueless && api::get<std::int16_t>(record, pr::ArrayFlag) == pr::Array)
        damaged(where + " is a separator or title, which holds no values, yet is marked as an array");
    if (api::get<std::int16_t>(record, pr::ArrayFlag) != pr::Array) {
        if (size != 0) damaged(where + " is a single value yet carries " + std::to_string(size) + " bytes of array data");
        return;
    }
    const std::int32_t rows = api::get<std::int32_t>(record, pr::Dim1);
    const std::int32_t columns = api::get<std::int32_t>(record, pr::Dim2);
    const std::string dims = std::to_string(rows) + " x " + std::to_string(columns);
    // Each dimension is tested by itself because two negative ones multiply to a plausible count:
    // -2 x -3 gives 6.
    if (rows < 0 || columns < 0) damaged(where + " has " + dims + " elements");
    // Widened before multiplying, as a product such as 65536 x 65536 does not fit in 32 bits.
    const std::int64_t count = std::int64_t(rows) * columns;
    if (type == string_type) {
        if (!holds_texts(data, size, count))
            damaged(where + " has " + std::to_string(size) + " bytes of array data, which do not hold exactly " + dims +
                    " texts");
    } else if (size % number_element_size != 0 || count != std::int64_t(size / number_element_size)) {
        // A 2 x 3 array of numbers needs 48 bytes. With 52 bytes the division would still give 6,
        // so the remainder is tested as well.
        damaged(where + " has " + dims + " values of " + std::to_string(number_element_size) + " bytes, but " +
                std::to_string(size) + " bytes of array data");
    }
}

}  // namespace

composite_data::composite_data() : library_part_name_(part_names::frame::part) {}

void composite_data::clear_parameters() { parameters_.clear(); }

void composite_data::reset() {
    enabled_ = false;
    clear_parameters();
}

void composite_data::set_library_part_name(std::string name) {
    // A name of 128 bytes or more is cut to 127, which leaves room in the stored field for the
    // terminator that read insists on.
    if (name.size() >= name_field_size) name.resize(name_field_size - 1);
    library_part_name_ = std::move(name);
}

bool composite_data::read(GSConstHandle data, std::uint32_t platform_sign, std::int16_t version) {
    if (data == nullptr) damaged("there is no block");
    const Int64 size = BMGetHandleSize(data);
    // A size that is not positive becomes 0, which the header check of the other overload then
    // refuses.
    return read(*data, std::size_t(size > 0 ? size : 0), platform_sign, version);
}

bool composite_data::read(const char* bytes, std::size_t size, std::uint32_t platform_sign, std::int16_t version) {
    // A block of another platform holds the host's records in that platform's byte order,
    // which this add-on cannot turn field by field; it is refused, never read as it stands.
    if (platform_sign != own_platform_sign)
        throw Archi_exception("Change of platform", "Wall Framing does not allow for miltiple platforms");
    // Every version except 1 is read with the long header. A block with one single-value parameter
    // is 8 + 1088 = 1096 bytes in version 1 and 136 + 1088 = 1224 otherwise.
    const std::size_t header = version == 1 ? version1_header_size : header_size;
    // Must come before the subtraction of the header from the size further down, which would wrap
    // round for a shorter block.
    if (bytes == nullptr || size < header)
        damaged("the block holds " + std::to_string(size) + " bytes, less than its " + std::to_string(header) +
                "-byte header");
    const std::uint32_t stored_enabled = api::get<std::uint32_t>(bytes, enabled_at);
    const std::uint32_t count = api::get<std::uint32_t>(bytes, count_at);
    // A version 1 block has no name field, so the default part's name stands in for it.
    std::string name = part_names::frame::part;
    if (version != 1) {
        const char* field = bytes + name_at;
        const std::size_t n = strnlen(field, name_field_size);
        if (n == name_field_size) damaged("the part name has no terminator within its 128 bytes");
        name.assign(field, n);
    }
    // Each entry needs at least its fixed part: a count the block cannot hold is refused
    // before anything is allocated for it.
    if (std::uint64_t(count) * entry_size > size - header)
        damaged("the header counts " + std::to_string(count) + " parameters, but the block holds " +
                std::to_string(size) + " bytes");

    const std::map<std::uint32_t, parameter_creator> creators = Archi_parameter_memo::creator_map();
    // Filled apart from parameters_, so that an exception at a late entry leaves the earlier
    // settings whole.
    parameter_list read_list;
    // The read position never passes size: each step forward is first compared with size - at,
    // which therefore cannot wrap.
    std::size_t at = header;
    for (std::size_t k = 0; k < count; ++k) {
        if (size - at < entry_size) damaged(entry_name(k, bytes + at) + " runs past the end of the block");
        parameter_record record;
        // Works on a copy, so the handle field can be replaced below without writing into the
        // caller's block.
        std::memcpy(record.data(), bytes + at, pr::Size);
        const std::uint32_t array_size = api::get<std::uint32_t>(bytes, at + array_size_at);
        at += entry_size;
        if (array_size > size - at)
            damaged(entry_name(k, static_cast<const char*>(record.data())) + " has " + std::to_string(array_size) +
                    " bytes of array data, past the end of the block");
        check_entry_sizes(k, static_cast<const char*>(record.data()), bytes + at, array_size);
        // The stored handle reference means nothing here: an array's data goes into a
        // handle of our own for as long as the parameter reads it.
        owned_handle values;
        if (record.get<std::int16_t>(pr::ArrayFlag) == pr::Array) {
            if (array_size > 0) {
                values.h = BMAllocateHandle(Int64(array_size), 0, 0);
                if (!values.h) damaged(entry_name(k, static_cast<const char*>(record.data())) + ": no memory for its array data");
                std::memcpy(*values.h, bytes + at, array_size);
            }
            // Done for an empty array too, where it stores null; otherwise the creator would meet
            // the reference left in the block.
            record.set<GSHandle>(pr::Value, values.h);
        }
        at += array_size;
        auto creator = creators.find(record.get<std::uint32_t>(pr::Type));
        // An entry whose type has no creator is dropped, but its data has already been checked and
        // stepped over, so the next entry is still found at the right place.
        if (creator != creators.end()) read_list.push_back(creator->second(record.data()));  // it copies the values
    }
    if (at != size)
        damaged("the block holds " + std::to_string(size - at) + " bytes after its " + std::to_string(count) +
                " parameters");

    parameters_ = std::move(read_list);
    // The count here is the stored one, not the number of parameters kept. A flagged block whose
    // only entry has an unknown type ends up enabled with an empty list.
    enabled_ = stored_enabled != 0 && count >= 1;
    // When the block is not enabled its name is ignored and the current one stays.
    if (enabled_) set_library_part_name(std::move(name));
    return true;
}

bool composite_data::write(GSHandle& out, std::uint32_t& size) const {
    out = nullptr;
    size = 0;
    kept_records kept;
    // A single value and a 2 x 3 array of numbers, for example, come to 136 + 1088 + 1088 + 48 =
    // 2360 bytes.
    std::size_t total = header_size;
    for (const auto& p : parameters_) {
        // Each record is fetched once and kept, because its array handle is needed again in the
        // copying pass; kept frees those handles on every way out.
        kept.records.push_back(p->record());
        total += entry_size + array_bytes(kept.records.back());
    }
    // The cleared memory matters: the name is copied without a terminator, and the zeros behind it
    // provide one.
    GSHandle h = BMAllocateHandle(Int64(total), ALLOCATE_CLEAR, 0);
    if (!h) return false;
    char* bytes = *h;
    api::set<std::uint32_t>(bytes, enabled_at, enabled_ ? 1 : 0);
    api::set<std::uint32_t>(bytes, count_at, std::uint32_t(parameters_.size()));
    std::memcpy(bytes + name_at, library_part_name_.data(), std::min(library_part_name_.size(), name_field_size - 1));
    std::size_t at = header_size;
    for (const parameter_record& r : kept.records) {
        // The record goes out with its current handle value in it. That value is of no use later;
        // read puts its own handle there and fills it from the bytes that follow the entry.
        std::memcpy(bytes + at, r.data(), pr::Size);
        const std::size_t n = array_bytes(r);
        api::set<std::uint32_t>(bytes, at + array_size_at, std::uint32_t(n));
        at += entry_size;
        if (n > 0) std::memcpy(bytes + at, *r.get<GSHandle>(pr::Value), n);
        at += n;
    }
    // From here the caller owns the handle.
    out = h;
    size = std::uint32_t(total);
    return true;
}

bool composite_data::read_object_settings(const void* object_settings) {
    namespace os = api::rec::object_settings;
    const std::uint32_t index = api::get<std::uint32_t>(object_settings, os::LibraryIndex);
    // If the index yields no definition, the previous part name is kept.
    if (auto definition = application().project().library().create_definition(index))
        set_library_part_name(narrow_string(definition->name()));
    const std::map<std::uint32_t, parameter_creator> creators = Archi_parameter_memo::creator_map();
    parameter_list chosen;
    const GSHandle params = api::get<GSHandle>(object_settings, os::Parameters);
    const Int64 handle_size = params ? BMGetHandleSize(params) : 0;
    // No parameter count is consulted; it follows from the handle's size, and an incomplete record
    // at the end is left out. A null handle gives no records and so empties the list.
    const std::size_t records = handle_size > 0 ? std::size_t(handle_size) / pr::Size : 0;
    for (std::size_t k = 0; k < records; ++k) {
        const char* record = *params + k * pr::Size;
        auto creator = creators.find(api::get<std::uint32_t>(record, pr::Type));
        // Unlike in read, the record is passed on with its array handle as it stands, and the
        // host's handles are not freed here.
        if (creator != creators.end()) chosen.push_back(creator->second(record));
    }
    parameters_ = std::move(chosen);
    return true;
}

void composite_data::apply_to_object(Archi_object& object) const { object.copy_values_from_list(parameters_, true); }

bool composite_data::find_parameter(const std::string& name, const Archi_parameter*& out) const {
    const std::string wanted = make_lower(name);
    for (const auto& p : parameters_) {
        if (make_lower(p->name_view()) != wanted) continue;
        // The pointer still belongs to parameters_ and is good only until that list is cleared or
        // replaced. When nothing matches, out is left untouched.
        out = p.get();
        return true;
    }
    return false;
}

std::int32_t composite_data::rows(const std::string& name) const {
    const Archi_parameter* p = nullptr;
    return find_parameter(name, p) ? p->first_dimension() : 0;
}

bool composite_data::string_value(const std::string& name, std::u16string& value, std::int32_t i,
                                  std::int32_t j) const {
    const Archi_parameter* p = nullptr;
    if (!find_parameter(name, p)) return false;
    // Gives null for a parameter of another type, which the return line turns into false.
    const auto* text = dynamic_cast<const Archi_string_parameter*>(p);
    return text != nullptr && text->get(value, i, j);
}

std::string composite_data::skin_preset_list() const {
    if (!enabled_ || parameters_.empty()) return {};
    std::u16string text;
    for (std::int32_t i = 0; i < rows(skin_preset); ++i) {
        std::u16string value;
        if (!string_value(skin_preset, value, i, 0)) continue;
        // The break is added only once there is text, so empty values at the start leave no blank
        // lines while later ones do: "", "A", "", "B" become "A", a blank line and "B".
        if (!text.empty()) text += u'\n';
        text += value;
    }
    return narrow_string(text);
}
