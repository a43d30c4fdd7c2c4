// Archi_event's constructors for each kind of host call, and its accessors over the host's
// parameter records, which answer a neutral value when the record is missing.
#include "core/event.h"

#include <cstring>

#include "api/core_records.h"
#include "api/host_records.h"
#include "api/record.h"
#include "core/host_call.h"
#include "core/text_helpers.h"
#include "platform/io/Location.hpp"

namespace Archi_frame {

// The factories below that take separate values start from this constructor, so record_ stays null
// in their events and the accessors that read a host record give their neutral values. The 64 is
// only a starting value: project() overwrites it with the caller's code.
Archi_event::Archi_event(std::uint32_t kind) : kind_(kind) {
    if (kind == event_kind::project) code_ = 64;
}

// Only the pointer is kept, so copies of the event share the same host block and nothing here
// frees it.
Archi_event::Archi_event(std::uint32_t kind, const void* host_record) : kind_(kind), record_(host_record) {}

Archi_event Archi_event::project(std::uint32_t code, std::uint32_t parameter) {
    Archi_event e(event_kind::project);
    e.code_ = code;
    e.version_ = parameter;
    return e;
}

Archi_event Archi_event::module_command(std::uint32_t code, std::uint32_t version, GSHandle params,
                                        GSHandle result, bool silent) {
    Archi_event e(event_kind::module_command);
    e.code_ = code;
    e.version_ = version;
    e.params_ = params;
    e.result_handle_ = result;
    e.flag_ = silent;
    return e;
}

// Has the same kind as the first form, but params_ and result_handle_ stay null, so a task
// handling kind 4 must be ready for null handles. The flag lands in the member that
// command_silent() returns.
Archi_event Archi_event::module_command_2(std::uint32_t code, std::uint32_t version, std::uint64_t first_word,
                                          bool flag, std::uint64_t second_word) {
    Archi_event e(event_kind::module_command);
    e.code_ = code;
    e.version_ = version;
    e.first_word_ = first_word;
    e.flag_ = flag;
    e.second_word_ = second_word;
    return e;
}

// The two 64-bit values share members with the second command form. They are read back through
// user_data() and message_data(); first_word() and second_word() look at the host record instead
// and would give 0 here.
Archi_event Archi_event::dialog(std::uint16_t message, std::uint16_t dialog_id, std::uint16_t item,
                                std::uint64_t user_data, std::uint64_t message_data) {
    Archi_event e(event_kind::dialog);
    e.message_ = message;
    e.dialog_id_ = dialog_id;
    e.item_ = item;
    e.first_word_ = user_data;
    e.second_word_ = message_data;
    return e;
}

Archi_event Archi_event::numbers(std::uint32_t first, std::uint32_t second) {
    Archi_event e(event_kind::numbers);
    e.code_ = first;
    e.version_ = second;
    return e;
}

// Menu command.

std::int16_t Archi_event::menu_resource_id() const {
    // Neither this nor the other record accessors check kind_. The caller must match accessor to
    // kind, or the bytes are read with the wrong layout.
    return record_ ? api::get<std::int16_t>(record_, api::rec::menu_params::MenuId) : std::int16_t(0);
}

// The host's 32-bit item is narrowed to 16 bits, so an index must fit: 70000 would come back as
// 4464.
std::int16_t Archi_event::menu_item_index() const {
    return record_ ? static_cast<std::int16_t>(api::get<std::int32_t>(record_, api::rec::menu_params::Item))
                   : std::int16_t(0);
}

namespace {

// Reads an item's flags, changes one bit and writes them back.
api::GSErrCode change_menu_item_flag(std::int16_t menu_id, std::int32_t item, std::uint32_t bit, bool on) {
    namespace ref = api::rec::menu_item_ref;
    api::Record<ref::Size> reference;
    reference.set<std::int16_t>(ref::MenuId, menu_id);
    reference.set<std::int32_t>(ref::Item, item);
    std::uint32_t flags = 0;
    // The current flags are fetched first because the write passes the whole word. When the fetch
    // fails, the function returns before writing, so the initial 0 never replaces the item's real
    // flags.
    api::GSErrCode err = host::interface(api::code::GMIF, reference.data(), &flags);
    if (err != api::err::NoError) return err;
    // With flags 5 and bit 2, switching on gives 7 and switching off leaves 5; the other bits are
    // kept.
    flags = on ? (flags | bit) : (flags & ~bit);
    return host::interface(api::code::SMIF, reference.data(), &flags);
}

}  // namespace

api::GSErrCode Archi_event::set_menu_item_flag(std::int16_t menu_id, std::int32_t item, bool on) const {
    return change_menu_item_flag(menu_id, item, api::rec::menu_item_ref::FlagDisabled, on);
}

api::GSErrCode Archi_event::set_own_menu_item_flag(bool on) const {
    return change_menu_item_flag(menu_resource_id(), menu_item_index(), api::rec::menu_item_ref::FlagChecked, on);
}

// Element notification.

std::int32_t Archi_event::element_notification() const {
    // A missing record gives -1 rather than 0, so code 0 stays distinguishable from no record.
    return record_ ? static_cast<std::int32_t>(api::get<std::uint32_t>(record_, api::rec::element_notify::Code)) : -1;
}

std::int32_t Archi_event::element_type() const {
    return record_ ? api::get<std::int32_t>(record_, api::rec::element_notify::Type) : 0;
}

API_Guid Archi_event::element_guid() const {
    return record_ ? api::get<API_Guid>(record_, api::rec::element_notify::Guid) : API_Guid();
}

std::array<std::uint8_t, api::rec::ElementHeader> Archi_event::element_header() const {
    std::array<std::uint8_t, api::rec::ElementHeader> header{};
    if (record_) std::memcpy(header.data(), api::at(record_, api::rec::element_notify::Header), header.size());
    return header;
}

std::uint64_t Archi_event::element_extra() const {
    return record_ ? api::get<std::uint64_t>(record_, api::rec::element_notify::Extra) : 0;
}

// The buffer must be writable for 160 bytes. It is cleared before the host is asked, so a refusal
// leaves zeros and any slot a transformation does not use reads as 0.
bool Archi_event::action_transform(void* result160) const {
    namespace out = transform_result;
    zero_memory(result160, out::Size);
    api::Record<api::rec::action_transform::Size> host_record;
    if (host::call<api::fn::ActionTransformGet>(api::ActionTransformGet, host_record.data()) != api::err::NoError)
        return false;
    auto h = [&](std::size_t offset) { return host_record.get<double>(offset); };
    auto put2 = [&](std::size_t offset, double x, double y) {
        api::set<double>(result160, offset, x);
        api::set<double>(result160, offset + 8, y);
    };
    auto put3 = [&](std::size_t offset, double x, double y, double z) {
        put2(offset, x, y);
        api::set<double>(result160, offset + 16, z);
    };
    const std::uint32_t code = host_record.get<std::uint32_t>(api::rec::action_transform::Code);
    namespace c = api::code;
    bool known = true;
    if (code == c::DRAG) {
        put3(out::Third, h(8), h(16), h(72));
    } else if (code == c::ROTZ) {
        // If the doubles at 40 and 48 are (5, 2) and those at 56 and 64 are (0, 1), First is (5,
        // 2), Second is (6, 2, 0) and Third is (5, 3, 0).
        put2(out::First, h(40), h(48));
        put3(out::Second, h(40) + 1, h(48), 0);
        put3(out::Third, h(40) + h(56), h(48) + h(64), 0);
    } else if (code == c::MIRR) {
        // First stays zero here; the base point goes to Second, and Third is that point plus the
        // offset at 24 and 32.
        put3(out::Second, h(40), h(48), 0);
        put3(out::Third, h(40) + h(24), h(48) + h(32), 0);
    } else if (code == c::ELEV || code == c::VSTR || code == c::PHST) {
        put3(out::Third, 0, 0, h(72));
    } else if (code == c::STRE || code == c::RSIZ || code == c::PDST) {
        // Same x and y as for DRAG, but z is forced to 0 instead of taking the double at 72.
        put3(out::Third, h(8), h(16), 0);
    } else if (code != c::GENE) {
        // GENE skips this branch, so its code is stored without any points. Any other unlisted
        // code leaves Code at 0 while the function still sets Filled and returns true, so callers
        // must look at Code as well.
        known = false;
    }
    if (known) api::set<std::uint32_t>(result160, out::Code, code);
    api::set<std::uint8_t>(result160, out::Filled, 1);
    return true;
}

// Selection change.

std::uint32_t Archi_event::selected_element_type() const {
    if (!record_) return 0;
    std::uint32_t type = 0;
    // The cast only fits the call's non-const parameter. The call's result is not examined, so
    // type starts at 0 to have a defined value.
    host::utility(api::code::NTOE, const_cast<void*>(record_), &type);
    return type;
}

API_Guid Archi_event::selected_guid() const {
    return record_ ? api::get<API_Guid>(record_, api::rec::selection::Guid) : API_Guid();
}

// Generic kinds.

Archi_file Archi_event::file() const {
    // Offset 16 holds a pointer to the location, not the location itself, so both the record and
    // that pointer are tested before the dereference.
    const auto* location = record_ ? api::get<const IO::Location*>(record_, 16) : nullptr;
    return location ? Archi_file(*location) : Archi_file();
}

std::int16_t Archi_event::first_number() const { return record_ ? api::get<std::int16_t>(record_, 0) : -1; }
std::int16_t Archi_event::second_number() const { return record_ ? api::get<std::int16_t>(record_, 2) : -1; }

Archi_file Archi_event::file_location() const {
    const auto* location = record_ ? api::get<const IO::Location*>(record_, 8) : nullptr;
    return location ? Archi_file(*location) : Archi_file();
}

std::u16string Archi_event::file_name() const {
    if (!record_) return std::u16string();
    const auto* name = api::get<const char16_t*>(record_, 16);
    // Copies up to the terminating zero, so the returned text does not depend on the host's buffer
    // afterwards.
    return name ? std::u16string(name) : std::u16string();
}

std::uint32_t Archi_event::first_word() const {
    // Must come before the record test: an event from numbers(7, 9) has no host record, yet has to
    // answer 7 here and 9 from second_word().
    if (kind_ == event_kind::numbers) return code_;
    return record_ ? api::get<std::uint32_t>(record_, 0) : 0;
}

std::uint32_t Archi_event::second_word() const {
    if (kind_ == event_kind::numbers) return version_;
    return record_ ? api::get<std::uint32_t>(record_, 4) : 0;
}

}  // namespace Archi_frame
