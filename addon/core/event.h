// Event records: every call that reaches the tasks is first wrapped in an Archi_event,
// which says which kind of host call it is, carries the result word returned to the host,
// and gives the host's parameters through accessors that tolerate a missing parameter
// block. A record lives for one dispatch; its host record pointer is only valid during
// the host's call.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "api/host_records.h"
#include "api/host_table.h"
#include "platform/gsroot/Guid.hpp"
#include "core/archi_file.h"

namespace IO { class Location; }

namespace Archi_frame {

namespace event_kind {
constexpr std::uint32_t none = 0;
constexpr std::uint32_t generic_1 = 1;
constexpr std::uint32_t generic_2 = 2;
constexpr std::uint32_t menu = 3;
constexpr std::uint32_t module_command = 4;
constexpr std::uint32_t generic_5 = 5;
constexpr std::uint32_t project = 6;
constexpr std::uint32_t generic_7 = 7;
constexpr std::uint32_t element = 8;
constexpr std::uint32_t selection = 9;
constexpr std::uint32_t generic_10 = 10;
constexpr std::uint32_t dialog = 11;
constexpr std::uint32_t generic_13 = 13;
constexpr std::uint32_t numbers = 14;
}  // namespace event_kind

// The 160-byte record that Archi_event::action_transform fills.
namespace transform_result {
constexpr std::size_t Size = 160;
constexpr std::size_t Code = 0;     // u32 transformation code
constexpr std::size_t Filled = 4;   // u8
constexpr std::size_t First = 8;    // x, y
constexpr std::size_t Second = 24;  // x, y, z
constexpr std::size_t Third = 48;   // x, y, z
}  // namespace transform_result

class Archi_event {
public:
    // The common part alone: kind and result 0.
    Archi_event() = default;
    // An empty record of a kind: no host record, numbers 0; a project event's code is 64.
    explicit Archi_event(std::uint32_t kind);
    Archi_event(const Archi_event&) = default;
    Archi_event& operator=(const Archi_event&) = default;

    // Records from their fields.
    // Kinds 1, 2, 3, 5, 7, 8, 9, 10 and 13: the host's parameter block.
    Archi_event(std::uint32_t kind, const void* host_record);
    static Archi_event menu(const void* menu_params) { return Archi_event(event_kind::menu, menu_params); }
    static Archi_event element_notification(const void* record) { return Archi_event(event_kind::element, record); }
    static Archi_event selection(const void* record) { return Archi_event(event_kind::selection, record); }
    static Archi_event project(std::uint32_t code, std::uint32_t parameter);
    static Archi_event module_command(std::uint32_t code, std::uint32_t version, GSHandle params, GSHandle result,
                                      bool silent);
    // The second form of kind 4: code, version, a word, a flag, then a word.
    static Archi_event module_command_2(std::uint32_t code, std::uint32_t version, std::uint64_t first_word,
                                        bool flag, std::uint64_t second_word);
    static Archi_event dialog(std::uint16_t message, std::uint16_t dialog_id, std::uint16_t item,
                              std::uint64_t user_data, std::uint64_t message_data);
    static Archi_event numbers(std::uint32_t first, std::uint32_t second);
    Archi_event copy_dialog_event() const { return *this; }

    std::uint32_t kind() const { return kind_; }
    std::uint32_t result() const { return result_; }
    void set_result(std::uint32_t value) { result_ = value; }
    const void* host_record() const { return record_; }

    // Menu command (kind 3): 0 without a host record.
    std::int16_t menu_resource_id() const;
    std::int16_t menu_item_index() const;
    // Set or clear flag bit 1 of any menu item, or flag bit 2 of this record's own item,
    // through the host's 'GMIF' and 'SMIF'. The host's code of the failing call.
    api::GSErrCode set_menu_item_flag(std::int16_t menu_id, std::int32_t item, bool on) const;
    api::GSErrCode set_own_menu_item_flag(bool on) const;

    // Add-on command (kind 4).
    std::uint32_t command_code() const { return code_; }
    std::uint32_t command_version() const { return version_; }
    GSHandle command_params() const { return params_; }
    GSHandle command_result() const { return result_handle_; }
    bool command_silent() const { return flag_; }
    std::uint64_t first_command_word() const { return first_word_; }
    std::uint64_t second_command_word() const { return second_word_; }

    // Project event (kind 6).
    std::uint32_t code() const { return code_; }
    std::uint32_t parameter() const { return version_; }

    // Element notification (kind 8): -1, 0, the null GUID, zeros without a host record.
    std::int32_t element_notification() const;
    std::int32_t element_type() const;
    API_Guid element_guid() const;
    std::array<std::uint8_t, api::rec::ElementHeader> element_header() const;
    std::uint64_t element_extra() const;
    // Fills the 160-byte result from the host's transformation record of the user action
    // being notified; false (result cleared) when the host refuses it.
    bool action_transform(void* result160) const;

    // Selection change (kind 9): 0 and the null GUID without a host record.
    std::uint32_t selected_element_type() const;
    API_Guid selected_guid() const;

    // Dialog message (kind 11).
    std::uint16_t dialog_message() const { return message_; }
    std::uint16_t dialog_id() const { return dialog_id_; }
    std::uint16_t dialog_item() const { return item_; }
    std::uint64_t user_data() const { return first_word_; }
    std::uint64_t message_data() const { return second_word_; }

    // Kind 1: a file object on the host location at offset 16; empty without a host record.
    Archi_file file() const;
    // Kind 2: the 16-bit numbers at 0 and 2 (-1 without a host record), the location at 8
    // and the file name (UTF-16) at 16.
    std::int16_t first_number() const;
    std::int16_t second_number() const;
    Archi_file file_location() const;
    std::u16string file_name() const;
    // Kinds 7 and 10: the 32-bit numbers at 0 and 4 (0 without a host record); kind 14:
    // its two numbers.
    std::uint32_t first_word() const;
    std::uint32_t second_word() const;

private:
    std::uint32_t kind_ = event_kind::none;
    std::uint32_t result_ = 0;
    const void* record_ = nullptr;
    std::uint32_t code_ = 0;
    std::uint32_t version_ = 0;  // the version of a command, the parameter of a project event
    GSHandle params_ = nullptr;
    GSHandle result_handle_ = nullptr;
    bool flag_ = false;
    std::uint16_t message_ = 0;
    std::uint16_t dialog_id_ = 0;
    std::uint16_t item_ = 0;
    std::uint64_t first_word_ = 0;
    std::uint64_t second_word_ = 0;
};

}  // namespace Archi_frame
