// Committing the framing macro manager's changes by copying library-part sections.
#include "framing/dialogs/macro_commit.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "api/core_records.h"
#include "api/record.h"
#include "core/application.h"
#include "core/host_call.h"
#include "core/project.h"
#include "core/string_utils.h"
#include "framing/dialogs/macro_manager.h"
#include "library/library.h"
#include "platform/gsroot/GSMemory.hpp"

using namespace Archi_frame;

namespace {

namespace lp = api::rec::libpart;
namespace sh = api::rec::libpart_section;

// Only new parts get this type, through written_record; a rewritten part goes on with the record
// the search filled.
constexpr std::int32_t written_part_type = 4;
constexpr const char* part_file_extension = ".gsm";

// read_sections skips a section whose type is not listed here, so a part made by create_part does
// not receive it.
constexpr std::uint32_t copied_sections[] = {
    api::fourcc("GDLP"), api::fourcc("ANCS"), api::fourcc("COMD"), api::fourcc("CTXT"), api::fourcc("DESD"),
    api::fourcc("3DSC"), api::fourcc("1DSC"), api::fourcc("2DDR"), api::fourcc("2DSC"), api::fourcc("3DBN"),
    api::fourcc("TYPE"), api::fourcc("UISC"), api::fourcc("VLSC"), api::fourcc("PRSC"), api::fourcc("GIFF"),
    api::fourcc("MCRS"), api::fourcc("PARD"), api::fourcc("PICT")};

using part_record = api::Record<lp::Size>;

// One section read from a part: its header and a host handle with its content (owned).
struct section_copy {
    section_header header;
    // Null after a move, which tells the destructor that the handle now belongs to another copy.
    GSHandle data = nullptr;

    section_copy(const section_header& header, GSHandle data) : header(header), data(data) {}
    // The source's handle is cleared so that it is killed once only. The vector needs this move
    // when it grows, since copying is deleted.
    section_copy(section_copy&& other) noexcept : header(other.header), data(other.data) { other.data = nullptr; }
    section_copy(const section_copy&) = delete;
    section_copy& operator=(const section_copy&) = delete;
    section_copy& operator=(section_copy&&) = delete;
    ~section_copy() {
        if (data) BMKillHandle(&data);
    }
};
using section_copies = std::vector<section_copy>;

// The copied sections of the part, in the order the host lists them; a section whose read
// fails is not copied.
section_copies read_sections(const Archi_libpart_definition& definition) {
    std::vector<section_header> headers;
    const std::int32_t count = definition.list_sections(headers);
    // A negative count becomes 0 and a count above the headers received is cut to their number: -5
    // gives no sections, and 20 with 18 headers gives 18.
    const std::size_t listed = std::min<std::size_t>(std::size_t(std::max(count, 0)), headers.size());
    section_copies sections;
    for (std::size_t k = 0; k < listed; ++k) {
        if (!is_copied_section(headers[k].get<std::uint32_t>(sh::Type))) continue;
        GSHandle data = nullptr;
        // The result is not looked at: data starts as null, and a handle still null after the call
        // means there is nothing to copy.
        host::call<api::fn::LibpartSectionGet>(api::LibpartSectionGet, std::int32_t(definition.index()),
                                               static_cast<const void*>(headers[k].data()), &data);
        if (data) sections.emplace_back(headers[k], data);
    }
    return sections;
}

// Overwriting loaded library parts is allowed while it lives, and withdrawn however its
// scope ends.
class overwrite_permission {
public:
    // The host receives the value 1 in the pointer argument itself, not the address of a flag; the
    // destructor passes null in the same place.
    overwrite_permission() { host::environment(api::code::OWLP, reinterpret_cast<void*>(std::intptr_t(1))); }
    ~overwrite_permission() { host::environment(api::code::OWLP, nullptr); }
    overwrite_permission(const overwrite_permission&) = delete;
    overwrite_permission& operator=(const overwrite_permission&) = delete;
};

void set_name(void* record, const std::u16string& name) {
    std::memset(api::at(record, lp::DocumentName), 0, lp::NameUnits * sizeof(char16_t));
    // One unit of the field is kept back, and the whole field was zeroed before, so the name ends
    // in a zero even when it is cut. With the 255-character limit, a name of 300 units keeps its
    // first 255.
    const std::u16string field = name.substr(0, lp::NameUnits - 1);
    std::memcpy(api::at(record, lp::DocumentName), field.data(), field.size() * sizeof(char16_t));
}

part_record written_record() {
    part_record record;
    record.set<std::int32_t>(lp::Type, written_part_type);
    return record;
}

api::GSErrCode save(part_record& record) {
    return host::call<api::fn::LibpartSave>(api::LibpartSave, static_cast<void*>(record.data()));
}

// Rewrites the loaded part of that name: the record the search fills starts the writing under
// the overwrite permission, `change` works on it, and the record is saved. False when the
// part is not loaded or a step fails.
template <typename Change>
bool rewrite_part(const std::u16string& name, Change&& change) {
    // The search asks for a part of any type: one of type 4 only would miss a macro part
    // that is not an object.
    part_record record;
    if (!find_loaded_part(name, record.data())) return false;
    {
        // The inner block ends the permission before `change` and the save run. The early return
        // on a refused create withdraws it too, through the destructor.
        const overwrite_permission allowed;
        if (host::call<api::fn::LibpartCreate>(api::LibpartCreate, static_cast<const void*>(record.data())) !=
            api::err::NoError)
            return false;
    }
    // `change` runs between the create and the save, so it may alter the record as well as send
    // sections to the host.
    change(record);
    return save(record) == api::err::NoError;
}

bool delete_part(const std::u16string& name) {
    // Deleting is a rewrite too: the record is saved with its missing flag set, and no section is
    // sent.
    return rewrite_part(name, [](part_record& record) { record.set<std::uint8_t>(lp::MissingFlag, 1); });
}

bool update_sections(const std::u16string& name, const section_copies& sections) {
    // The sections go to the index the search left in the record. The handles still belong to
    // `sections`, which commit_macros keeps until the whole commit is over.
    return rewrite_part(name, [&](part_record& record) {
        for (const section_copy& s : sections)
            host::call<api::fn::LibpartSectionUpdate>(api::LibpartSectionUpdate, record.get<std::int32_t>(lp::Index),
                                                      static_cast<const void*>(s.header.data()), s.data,
                                                      static_cast<const char16_t*>(nullptr));
    });
}

bool rename_part(const std::u16string& name, const std::string& new_name) {
    // The part is searched for under its old name; only then does the new one replace it in the
    // record that is saved.
    return rewrite_part(name, [&](part_record& record) { set_name(record.data(), to_unicode(new_name)); });
}

// A new part of the item's name beside its source part, from the source's sections.
bool create_part(const macro_item& item, const section_copies& sections) {
    // The record stores a pointer to this local, so it has to live until the save below has
    // returned.
    IO::Location where = item.definition->location();
    // Both tests come before the first host call, so a refused name leaves nothing half written.
    if (!is_valid_macro_name(item.name) || !stays_in_folder(where, item.name)) return false;
    part_record record = written_record();
    set_name(record.data(), to_unicode(item.name));
    record.set<const IO::Location*>(lp::Location, &where);
    if (host::call<api::fn::LibpartCreate>(api::LibpartCreate, static_cast<const void*>(record.data())) !=
        api::err::NoError)
        return false;
    for (const section_copy& s : sections)
        host::call<api::fn::LibpartSectionAdd>(api::LibpartSectionAdd, static_cast<const void*>(s.header.data()), s.data,
                                               static_cast<const char16_t*>(nullptr));
    return save(record) == api::err::NoError;
}

// commit_macros reads sections for these states only; a state that starts to use sections in
// commit_item must be added here, or it gets an empty list.
bool needs_sections(std::uint32_t state) {
    return state == macro_state::edited || state == macro_state::renamed_and_edited || state == macro_state::created;
}

void commit_item(const macro_item& item, const section_copies& sections) {
    if (!item.definition) return;
    // `source` is the name of the part the item came from, and `name` is the one the user sees;
    // they differ once an item was renamed or duplicated.
    const std::u16string source = item.definition->name();
    const std::u16string name = to_unicode(item.name);
    switch (item.state) {
    case macro_state::renamed: rename_part(source, item.name); return;
    case macro_state::edited: update_sections(source, sections); return;
    case macro_state::renamed_and_edited:
        if (name == source) {
            update_sections(source, sections);
            return;
        }
        // The old part goes first, because delete_part finds its target by name and would
        // otherwise find the new part. If "A" was renamed over "B", the loaded "B" is deleted and
        // a "B" is made from the sections of "A". The result is not tested: when no part of that
        // name is loaded there is nothing to remove, and the creation still has to follow.
        delete_part(name);
        create_part(item, sections);
        return;
    case macro_state::created: create_part(item, sections); return;
    case macro_state::deleted:
        if (!item.made_here) delete_part(source);
        return;
    default: return;
    }
}

}  // namespace

bool find_loaded_part(const std::u16string& name, void* record) {
    // Whatever the name field held is overwritten, so the caller may pass a record that was used
    // before.
    set_name(record, name);
    return host::call<api::fn::LibpartSearch>(api::LibpartSearch, record, false) == api::err::NoError;
}

bool is_copied_section(std::uint32_t section_type) {
    return std::find(std::begin(copied_sections), std::end(copied_sections), section_type) != std::end(copied_sections);
}

bool stays_in_folder(const IO::Location& source, const std::string& name) {
    const std::filesystem::path folder = source.ToNativePath().parent_path().lexically_normal();
    if (folder.empty() || name.empty()) return false;
    const std::filesystem::path file = (folder / std::filesystem::path(name + part_file_extension)).lexically_normal();
    // Both tests are needed. In folder /lib the name "../x" gives /x.gsm, whose parent is not
    // /lib. The name "./x" normalises to /lib/x.gsm, whose parent fits, but its file name x.gsm
    // differs from the "./x.gsm" asked for, so it is refused too.
    return file.parent_path() == folder && file.filename() == std::filesystem::path(name + part_file_extension);
}

void commit_macros(const std::vector<macro_item*>& items) {
    // Runs parallel to items: entry k belongs to item k and stays empty when its state needs no
    // sections.
    std::vector<section_copies> sections(items.size());
    for (std::size_t k = 0; k < items.size(); ++k)
        if (items[k]->definition && needs_sections(items[k]->state)) sections[k] = read_sections(*items[k]->definition);
    for (std::size_t k = 0; k < items.size(); ++k) commit_item(*items[k], sections[k]);
    // The cached definitions may name parts that were renamed or deleted.
    Archi_project& project = application().project();
    project.lib_cache().clear();
    project.library().reset_count();
}
