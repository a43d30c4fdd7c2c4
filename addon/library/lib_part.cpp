// Library-part elements: their definition and parameters, their memo, and the factory
// that makes the wrapper of a part's kind.
#include "library/lib_part.h"

#include <array>
#include <cstring>

#include "api/core_records.h"
#include "api/host_codes.h"
#include "core/application.h"
#include "core/host_call.h"
#include "core/project.h"
#include "elements/plan.h"
#include "library/libpart_definition.h"
#include "library/library.h"
#include "core/string_utils.h"

namespace Archi_frame {

namespace lp = api::rec::libpart;

namespace {

using libpart_record = std::array<unsigned char, lp::Size>;

// The standard subtype ids belong to the project's library cache: they name parts of the
// project's libraries and go with the project context, whose owner decides when.
standard_subtype_ids& standard_ids() { return application().project().lib_cache().subtype_ids(); }

// Built on the first call, so registration works however early it comes. The map starts empty, and
// register_creators takes emptiness as the sign that the standard creators are still to be
// entered.
lib_part_creator_map& creators() {
    static lib_part_creator_map map;
    return map;
}

// Unique ids compare over their first braced GUID.
constexpr std::size_t kMainIdLength = 38;

// The comparison ends after 38 characters or at a terminator, so ids that share their first GUID
// and differ in what follows count as the same. Two empty ids also match, so callers rule out an
// empty standard id first.
bool same_main_id(const std::string& a, const std::string& b) {
    return std::strncmp(a.c_str(), b.c_str(), kMainIdLength) == 0;
}

// The host's subtype test: 0 when the part of `own_id` derives from `standard_id`.
bool host_says_subtype(const std::string& own_id, const std::string& standard_id) {
    return host::utility(api::code::CLST, const_cast<char*>(own_id.c_str()), const_cast<char*>(standard_id.c_str())) ==
           api::err::NoError;
}

// The id points into the project cache's own strings. Use an entry at once and do not keep it past
// a change of project.
struct kind_of_id {
    const std::string* id;
    std::uint32_t kind;
};

// The order decides: subtype_kind takes the first entry that matches, so a part that would match
// both light and door is a lamp.
std::array<kind_of_id, 4> classification_order() {
    const standard_subtype_ids& ids = standard_ids();
    return {{{&ids.light, libpart_kind::lamp},
             {&ids.door, libpart_kind::door},
             {&ids.window, libpart_kind::window},
             {&ids.zone, libpart_kind::zone}}};
}

}  // namespace

bool read_element_defaults(std::uint32_t type, std::uint32_t variation, host_record& record, host_memo& memo) {
    namespace hd = api::rec::header;
    // Both are overwritten without freeing anything, so the memo passed in must not own handles.
    record = host_record{};
    memo = host_memo{};
    record.set(hd::Type, type);
    record.set(hd::Variation, variation);
    if (host::call<api::fn::ElementDefaultsGet>(api::ElementDefaultsGet, record.data(), memo.data()) ==
        api::err::NoError)
        return true;
    // A failed call may have left handles in the memo. They are freed here, so a caller that gets
    // false has nothing to free.
    dispose_memo(memo);
    return false;
}

bool default_record_for_part(std::uint32_t type, const void* record1344, std::uint32_t variation,
                             std::size_t index_offset, host_record& record) {
    host_memo memo;
    const bool read = read_element_defaults(type, variation, record, memo);
    dispose_memo(memo);
    if (!read) return false;
    record.set(api::rec::header::HasMemo, std::uint8_t(1));
    // The defaults name whatever part the host has set, so the index is replaced. A part record
    // with index 57 leaves 57 at index_offset, and the new wrapper then refers to that part.
    if (index_offset != 0) record.set(index_offset, api::get<std::uint32_t>(record1344, lp::Index));
    return true;
}

// ---- construction ----

Archi_lib_part::Archi_lib_part(std::uint32_t type) : Archi_element(type) {}

Archi_lib_part::Archi_lib_part(std::uint32_t type, std::uint32_t library_index)
    : Archi_element(type), part_index_(library_index) {}

Archi_lib_part::Archi_lib_part(const host_record& record, std::uint32_t library_index, Archi_drawing* drawing,
                               const host_pick* pick)
    : Archi_element(record, drawing, pick), part_index_(library_index) {}

// Archi_memo is a virtual base, which the most derived class initialises. A concrete subclass must
// name Archi_memo(other) in its own copy constructor too, or the shared memo state starts from its
// default.
Archi_lib_part::Archi_lib_part(const Archi_lib_part& other)
    : Archi_memo(other), Archi_element(other), Archi_parameter_memo(other), Archi_gable_memo(),
      part_index_(other.part_index_) {}

Archi_lib_part::~Archi_lib_part() = default;

void Archi_lib_part::mark_changed() { Archi_element::mark_changed(); }

// Goes through the virtual mark_changed, so a subclass that overrides it also hears of parameter
// changes.
void Archi_lib_part::changed() { mark_changed(); }

// ---- the part ----

Archi_libpart_definition* Archi_lib_part::definition() const {
    // Index 0 stands for no part, and the cache is not asked for it.
    if (part_index_ == 0) return nullptr;
    return application().project().lib_cache().definition(part_index_);
}

// The definition may have to read its parameters from the host to answer. If that read fails it
// gives 0.0, so 1.0 here means there was no definition at all.
double Archi_lib_part::default_a() const {
    Archi_libpart_definition* d = definition();
    return d ? d->default_a() : 1.0;
}

double Archi_lib_part::default_b() const {
    Archi_libpart_definition* d = definition();
    return d ? d->default_b() : 0.0;
}

std::string Archi_lib_part::part_name() const {
    Archi_libpart_definition* d = definition();
    return d ? unicode_to_ansi(d->name()) : std::string();
}

std::string Archi_lib_part::unique_id() const {
    Archi_libpart_definition* d = definition();
    return d ? d->unique_id() : std::string();
}

std::string Archi_lib_part::parent_id() const {
    Archi_libpart_definition* d = definition();
    return d ? d->parent_id() : std::string();
}

// ---- parameters and memo ----

bool Archi_lib_part::read_default_parameters() {
    // The flag is down while the list is replaced, so nothing reached from the read takes the old
    // list for a loaded one.
    set_loaded(false);
    set_loaded(read_part_defaults(std::int32_t(part_index_)));
    return is_loaded();
}

bool Archi_lib_part::read_parameter_handle(GSHandle params) {
    set_loaded(read_handle(params));
    return is_loaded();
}

void Archi_lib_part::let_go_of_memo() {
    if (!is_placed()) return;
    clear();
    clear_gables();
    // Without this, load_memo would return at once and leave the emptied lists standing as the
    // element's memo.
    set_loaded(false);
}

std::optional<bool> Archi_lib_part::read_script_parameters() {
    const std::optional<bool> read = read_element_parameters(*this);
    // No value leaves the flag as it was, while a value of false marks the memo as not loaded.
    if (read) set_loaded(*read);
    return read;
}

bool Archi_lib_part::read_parameters() {
    // This tests whether there is an answer, not whether it is true: a script read that ended in
    // false is returned as false and does not fall back to the defaults.
    if (std::optional<bool> read = read_script_parameters()) return *read;
    return read_default_parameters();
}

bool Archi_lib_part::load_memo() {
    if (is_loaded()) return true;
    if (is_placed()) return read_memo_from_host();
    // Parameters set or copied before the first load are the element's own.
    if (has_parameters()) {
        set_loaded(true);
        return true;
    }
    return read_default_parameters();
}

// Ignores the loaded flag. For an element not placed, this replaces parameters set on the wrapper
// with the part's defaults, which load_memo would have kept.
bool Archi_lib_part::reload_memo() {
    if (!is_placed()) return read_default_parameters();
    return read_memo_from_host();
}

bool Archi_lib_part::read_memo_from_host() {
    // This cannot loop, because load_memo comes back here only for a placed element.
    if (!is_placed()) return load_memo();
    set_loaded(false);
    host_memo memo;
    if (Archi_element::read_memo(memo)) {
        // The bases are named because each has its own read_memo. Gables are read only after the
        // parameters succeed, and one failure leaves the whole memo not loaded.
        const bool ok = Archi_parameter_memo::read_memo(memo, 0) && Archi_gable_memo::read_memo(memo);
        set_loaded(ok);
    }
    dispose_memo(memo);
    return is_loaded();
}

bool Archi_lib_part::write_memo_to_host(host_memo& memo) {
    // Loading comes first, so the host is not handed empty lists for an element whose memo was
    // never read.
    if (!load_memo()) return false;
    memo = host_memo{};
    if (!Archi_parameter_memo::write_memo(memo)) return false;
    return Archi_gable_memo::write_memo(memo);
}

// ---- the factory ----

void Archi_lib_part::register_creators() {
    if (creators().empty()) fill_lib_part_creators(creators());
}

void Archi_lib_part::register_creator(std::uint32_t kind, lib_part_creator creator) {
    // The standard creators must be in before this entry. Otherwise the map would no longer be
    // empty, the standard fill would be skipped from then on, and the other kinds would make
    // nothing.
    register_creators();
    if (creator) creators()[kind] = creator;
    else creators().erase(kind);
}

std::unique_ptr<Archi_lib_part> Archi_lib_part::create_from_index(std::uint32_t library_index,
                                                                  std::uint32_t variation) {
    alignas(8) libpart_record record{};
    api::set<std::uint32_t>(record.data(), lp::Index, library_index);
    if (host::call<api::fn::LibpartGet>(api::LibpartGet, record.data()) != api::err::NoError) return nullptr;
    register_creators();
    auto it = creators().find(subtype_kind(record.data()));
    // A kind that was removed, or entered with a null creator, gives no wrapper; it does not fall
    // back to an object.
    if (it == creators().end() || !it->second) return nullptr;
    return it->second(record.data(), variation);
}

std::unique_ptr<Archi_lib_part> Archi_lib_part::create_from_name(const std::string& name, Archi_library* library,
                                                                 std::uint32_t variation) {
    const std::uint32_t index = find_index(to_unicode(name), library);
    if (index == 0) return nullptr;
    return create_from_index(index, variation);
}

std::uint32_t Archi_lib_part::find_index(const std::u16string& name, Archi_library* library) {
    if (!library) library = &application().project().library();
    return library->find_index(name, 0);
}

// The host's test on the part's own id is tried against all four standards before any parent id is
// compared. A part the host relates to none of them, but whose parent id starts with the zone
// stamp's GUID, gets kind 6; with no match in either pass it gets 4.
std::uint32_t Archi_lib_part::subtype_kind(const void* record1344) {
    if (!standard_ids().looked_up) load_subtype_ids();
    const std::string own = libpart_id_field(record1344, lp::OwnUniqueId);
    const std::string parent = libpart_id_field(record1344, lp::ParentUniqueId);
    const auto order = classification_order();
    for (const kind_of_id& k : order)
        if (!k.id->empty() && host_says_subtype(own, *k.id)) return k.kind;
    for (const kind_of_id& k : order)
        if (!k.id->empty() && same_main_id(parent, *k.id)) return k.kind;
    return libpart_kind::object;
}

void Archi_lib_part::load_subtype_ids() {
    standard_subtype_ids& ids = standard_ids();
    // English names, then German ones (Windows-1252): the later name found wins.
    const struct {
        const char* name;
        std::string* id;
    } lookups[] = {
        {"Door (Wall)", &ids.door},    {"Window (Wall)", &ids.window},  {"Light", &ids.light},
        {"Zone Stamp", &ids.zone},     {"T\xFCr (Wand)", &ids.door},    {"Fenster (Wand)", &ids.window},
        {"Lichtquelle", &ids.light},   {"Raumstempel", &ids.zone},
    };
    Archi_library& library = application().project().library();
    // A name that is not found leaves the id alone, so a missing German part does not erase the
    // English one's id.
    for (const auto& l : lookups)
        if (definition_ptr d = library.definition_by_name(ansi_to_unicode(l.name))) *l.id = d->unique_id();
    // Set even when nothing was found, so the eight lookups are not repeated for each part.
    ids.looked_up = true;
}

// Does no lookup itself: before load_subtype_ids has run for this project, the ids are empty.
std::string Archi_lib_part::subtype_id(std::uint32_t kind) {
    const standard_subtype_ids& ids = standard_ids();
    switch (kind) {
    case libpart_kind::door: return ids.door;
    case libpart_kind::window: return ids.window;
    case libpart_kind::lamp: return ids.light;
    case libpart_kind::zone: return ids.zone;
    default: return std::string();
    }
}

}  // namespace Archi_frame
