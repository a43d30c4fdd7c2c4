// The library cursor and lookups, the kinds of definition by the host's standard
// subtypes, and the cache of definitions by library index.
#include "library/library.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "api/record.h"
#include "core/application.h"
#include "core/host_call.h"
#include "core/project.h"
#include "services/image.h"

namespace Archi_frame {

namespace lp = api::rec::libpart;

namespace {

// The longest name a name field of the library-part record takes.
constexpr std::size_t name_units = lp::NameUnits - 1;

// Each instantiation has the definition_maker signature, so a class can stand in the kinds table
// as a plain function pointer. The two records are passed straight to the constructor of the
// class, and the caller owns the result.
template <typename Kind>
definition_ptr make(const void* record, const void* details) {
    return std::make_unique<Kind>(record, details);
}

// One row ties a type code to a subtype id and a maker. definition_creator searches the rows by
// subtype and kind_id searches them by type code, so a new kind needs all three fields.
struct kind_entry {
    std::uint32_t type;
    const char* subtype_id;
    definition_maker maker;
};

// The standard subtypes in the order the kinds are tested: a part that derives from two
// of them takes the earlier.
const kind_entry kinds[] = {
    {Archi_library::type_door, "{11E85B84-8DD1-491B-A2FE-337454A91545}-{B048F933-A411-48E6-A43C-51517599774E}",
     &make<Archi_door_definition>},
    {Archi_library::type_window, "{4ABD0A6E-634B-4931-B3AA-9BEE01F35CDF}-{EA3EB7BB-732D-492B-A607-E7B4CE3A398A}",
     &make<Archi_window_definition>},
    {Archi_library::type_light, "{51A838E5-0F40-4F6D-A658-CF2845581749}-{A8509390-DCF5-47B1-B3C5-DAE2C9C9F097}",
     &make<Archi_light_definition>},
    {Archi_library::type_label, "{BDB8C3EE-4019-46C8-91D0-7A8DE0A5EC6D}-{F575507C-9ED1-47FE-970A-17BB5AB4FC40}",
     &make<Archi_label_definition>},
    {Archi_library::type_room, "{A73622DE-E40A-4E63-ADB7-52D13422BD06}-{42E28523-A3B4-45F3-8AC1-FB73D1F1B911}",
     &make<Archi_room_definition>},
    {Archi_library::type_plan_sign, "{4FD10D67-2F29-4844-A65A-6597589B0CB5}-{00000000-0000-0000-0000-000000000000}",
     &make<Archi_plan_sign_definition>},
    {Archi_library::type_macro, "{B2970E4C-8680-4061-8670-2F4B638F3953}-{2509D0DD-D71D-4936-9086-3936A27AD8B3}",
     &make<Archi_macro_definition>},
    {Archi_library::type_property, "{8F157ABA-E5C9-48B6-9DCE-68F0F02A808E}-{22A74F75-70F0-4AF8-8EFC-0E842A381B10}",
     &make<Archi_property_definition>},
};

// The host's general object subtype, the kind of every other type code.
constexpr const char* general_object_id =
    "{F938E33A-329D-4A36-BE3E-85E126820996}-{521978C3-D372-4DCF-B035-CECAF1886F27}";

std::string own_id_of(const void* record) { return libpart_id_field(record, lp::OwnUniqueId); }

// The record is both request and answer: it is cleared, given the index, and filled in place by
// the host. On false it must not be used as a part.
bool read_part(std::uint32_t index, void* record) {
    std::memset(record, 0, lp::Size);
    api::set<std::uint32_t>(record, lp::Index, index);
    return host::call<api::fn::LibpartGet>(api::LibpartGet, record) == api::err::NoError;
}

// The details come from a second host call keyed by the index alone, so they are read only where a
// definition is about to be made.
api::Record<api::rec::libpart_details::Size> read_details(std::uint32_t index) {
    api::Record<api::rec::libpart_details::Size> details;
    host::call<api::fn::LibpartDetailsGet>(api::LibpartDetailsGet, std::int32_t(index), details.data());
    return details;
}

// The caller puts the search keys (a name, an id, a type) into the record and the host answers in
// the same record. Indexes start at 1, which leaves 0 free to mean not found.
std::uint32_t search(void* record) {
    if (host::call<api::fn::LibpartSearch>(api::LibpartSearch, record, false) != api::err::NoError) return 0;
    return api::get<std::uint32_t>(record, lp::Index);
}

}  // namespace

// ---- construction and the cursor ----

Archi_library::Archi_library() = default;

// During construction virtual calls stay in this class, so this set_filter runs here even when the
// object being built is an Archi_lib_cache.
Archi_library::Archi_library(Archi_project* owner) : Archi_database(owner) { set_filter(0, nullptr, u""); }

Archi_library::~Archi_library() = default;

// seek leaves out its start index, so starting from 0 tests part 1 first.
bool Archi_library::first() { return seek(0, true); }
// When count() gives 40, seek gets 41 and tests part 40 first.
bool Archi_library::last() { return seek(count() + 1, false); }
// At the last matching part this returns false and the cursor stays there, so previous() still
// steps back from that part.
bool Archi_library::next() { return seek(cursor_, true); }
bool Archi_library::previous() { return seek(cursor_, false); }

// Zero doubles as the mark for nothing remembered, so an empty library or a failed call is asked
// for again the next time.
std::uint32_t Archi_library::count() {
    if (cached_count_ != 0) return cached_count_;
    std::int32_t n = 0;
    if (host::call<api::fn::LibpartCount>(api::LibpartCount, &n) != api::err::NoError || n < 0) return 0;
    return std::uint32_t(n);
}

// count() answers with a remembered number if there is one, so reset_count() has to come first
// when a fresh number is wanted.
std::uint32_t Archi_library::update_count() {
    cached_count_ = count();
    return cached_count_;
}

bool Archi_library::set_filter(std::uint32_t type, std::unique_ptr<Archi_definition_predicate> predicate,
                               const std::u16string& name) {
    // All three parts of the filter must be in place before first(), because seek tests every
    // candidate against them.
    name_filter_ = name;
    type_filter_ = type;
    predicate_ = std::move(predicate);
    return first();
}

// Walks one index at a time from the neighbour of start: with start 3 and five parts, forwards
// tests 4 and 5, backwards tests 2 and 1. cursor_ and current_ change only when a part matches, so
// a failed seek leaves both as they were.
bool Archi_library::seek(std::uint32_t start, bool forwards) {
    std::int32_t n = 0;
    // The host is asked directly instead of through count(), so the bound is the present number of
    // parts and not a remembered one.
    if (host::call<api::fn::LibpartCount>(api::LibpartCount, &n) != api::err::NoError || n < 0) return false;
    const std::int64_t total = n;
    api::Record<lp::Size> record;
    // The index is signed and 64 bits wide, so a backward seek from 0 gives -1 and ends the loop
    // instead of wrapping to a huge index.
    for (std::int64_t index = std::int64_t(start) + (forwards ? 1 : -1); index >= 1 && index <= total;
         index += forwards ? 1 : -1) {
        // A part the host cannot read is skipped like one that does not match; it does not end the
        // walk.
        if (!read_part(std::uint32_t(index), record.data()) || !matches(record.data())) continue;
        // The record and the cursor are set together, since current_name() and current_file_name()
        // read the record while current_definition() goes by the index.
        current_ = record;
        cursor_ = std::uint32_t(index);
        return true;
    }
    return false;
}

// The tests run from cheap to costly: the subtype, then the name, and only with a predicate the
// details call and the making of a definition.
bool Archi_library::matches(const void* record) {
    // A type code without a row in the kinds table, such as type_object, is tested against the
    // general object subtype.
    if (type_filter_ != 0 && !is_of_kind(kind_id(type_filter_), own_id_of(record))) return false;
    if (!name_filter_.empty()) {
        const std::u16string name = libpart_name_field(record, lp::DocumentName);
        // The name must begin with the filter, and case counts: "Door" accepts "Door 90" but
        // neither "door 90" nor the shorter "Doo".
        if (name.compare(0, name_filter_.size(), name_filter_) != 0) return false;
    }
    if (!predicate_) return true;
    // The index is taken from the record itself, so a record passed in must carry it, as one
    // filled by read_part does.
    const auto details = read_details(api::get<std::uint32_t>(record, lp::Index));
    definition_ptr definition = definition_creator(own_id_of(record))(record, details.data());
    // The definition is destroyed on return, so a predicate must not keep a reference to it.
    return predicate_->accept(*definition);
}

// A cursor of 0 means no part has been found yet, so first() is tried once more. create_definition
// is virtual, so in the cache this yields a copy of the kept definition.
definition_ptr Archi_library::current_definition() {
    if (cursor_ == 0 && !first()) return nullptr;
    return create_definition(cursor_);
}

// The name comes from the record that seek kept, without another read of the part.
std::u16string Archi_library::current_name() {
    if (cursor_ == 0 && !first()) return {};
    return libpart_name_field(current_.data(), lp::DocumentName);
}

std::u16string Archi_library::current_file_name() {
    if (cursor_ == 0 && !first()) return {};
    return libpart_name_field(current_.data(), lp::FileName);
}

// ---- lookups ----

std::uint32_t Archi_library::find_index(const std::u16string& name, std::uint32_t type) const {
    api::Record<lp::Size> record;
    // One dot anywhere makes the name a file name: "Shelf 2.5" is sought in the file name field,
    // "Shelf 2" in the document name field.
    const bool file_name = name.find(u'.') != std::u16string::npos;
    // A longer name is cut, which leaves the last unit of the field for the terminator.
    const std::size_t n = std::min(name.size(), name_units);
    std::memcpy(api::at(record.data(), file_name ? lp::FileName : lp::DocumentName), name.data(),
                n * sizeof(char16_t));
    // Only the picture type narrows the search; any other type code passed in has no effect on it.
    if (!file_name && type == type_picture) record.set<std::int32_t>(lp::Type, lp::TypePictureFile);
    return search(record.data());
}

// The id is cut to one byte less than its field, as the names are.
std::uint32_t Archi_library::find_index_by_id(const std::string& unique_id) const {
    api::Record<lp::Size> record;
    std::memcpy(api::at(record.data(), lp::OwnUniqueId), unique_id.data(),
                std::min(unique_id.size(), lp::UniqueIdBytes - 1));
    return search(record.data());
}

definition_ptr Archi_library::create_definition(std::uint32_t library_index) {
    api::Record<lp::Size> record;
    if (!read_part(library_index, record.data())) return nullptr;
    const auto details = read_details(library_index);
    return definition_creator(own_id_of(record.data()))(record.data(), details.data());
}

// Index 0 stops here, before any read by index. The virtual create_definition lets the cache
// answer this lookup with a copy.
definition_ptr Archi_library::definition_by_id(const std::string& unique_id) {
    const std::uint32_t index = find_index_by_id(unique_id);
    return index == 0 ? nullptr : create_definition(index);
}

definition_ptr Archi_library::definition_by_name(const std::u16string& name) {
    const std::uint32_t index = find_index(name, 0);
    return index == 0 ? nullptr : create_definition(index);
}

definition_ptr Archi_library::definition_by_name_type11(const std::u16string& name) {
    const std::uint32_t index = find_index(name, type_picture);
    return index == 0 ? nullptr : create_definition(index);
}

// ---- kinds ----

definition_maker Archi_library::definition_creator(const std::string& own_id) {
    // A part that fits no row costs two host calls for each of the eight rows, sixteen in all,
    // before it is taken as an object.
    for (const kind_entry& kind : kinds)
        if (is_of_kind(kind.subtype_id, own_id)) return kind.maker;
    return &make<Archi_object_definition>;
}

std::string Archi_library::kind_id(std::uint32_t type) {
    for (const kind_entry& kind : kinds)
        if (kind.type == type) return kind.subtype_id;
    return general_object_id;
}

// The subtype test is asked only when the ids differ. Mind the argument order: the kind comes
// first here and in same_id, but second in is_subtype, and as all are strings the compiler does
// not catch a swap.
bool Archi_library::is_of_kind(const std::string& kind, const std::string& own_id) {
    return same_id(kind, own_id) || is_subtype(own_id, kind);
}

bool Archi_library::same_id(const std::string& kind, const std::string& own_id) {
    const api::GSErrCode err = host::utility(api::code::COMP, const_cast<char*>(kind.c_str()),
                                             const_cast<char*>(own_id.c_str()));
    // Two host codes count as equal, so a test for NoError alone would miss matches.
    return err == api::err::NoError || err == api::err::AcceptedD2;
}

bool Archi_library::is_subtype(const std::string& own_id, const std::string& kind) {
    return host::utility(api::code::CLST, const_cast<char*>(own_id.c_str()), const_cast<char*>(kind.c_str()),
                         nullptr) == api::err::NoError;
}

// ---- the cache ----

Archi_lib_cache::~Archi_lib_cache() { clear(); }

// The pointer stays valid while other parts are added, because a map does not move its entries. It
// must not be deleted by the caller.
Archi_libpart_definition* Archi_lib_cache::definition(std::uint32_t library_index) {
    if (const auto it = cache_.find(library_index); it != cache_.end()) return it->second.get();
    // The call names the base class on purpose: the override in this class goes through
    // copy_definition back to this method and would never end.
    definition_ptr made = Archi_library::create_definition(library_index);
    if (!made) return nullptr;
    return cache_.emplace(library_index, std::move(made)).first->second.get();
}

// The caller may change or destroy the clone without touching the kept definition.
definition_ptr Archi_lib_cache::copy_definition(std::uint32_t library_index) {
    Archi_libpart_definition* cached = definition(library_index);
    return cached ? cached->clone() : nullptr;
}

// Pointers handed out by definition() dangle after this; copies live on. The standard subtype ids
// are kept.
void Archi_lib_cache::clear() { cache_.clear(); }

// Forgetting an index that is not cached does nothing; otherwise a pointer to that definition
// dangles.
void Archi_lib_cache::forget(std::uint32_t library_index) { cache_.erase(library_index); }

namespace {

constexpr std::int32_t picture_file_part = 11;  // a library part that is a picture file

// A found part as the picture reader sees it.
class definition_picture_part : public Archi_picture_part {
public:
    // The reader takes the part over and keeps it alive. The part must not be null, since the
    // methods use it unchecked; find_picture_part tests it first.
    explicit definition_picture_part(definition_ptr part) : part_(std::move(part)) {}
    bool is_picture_file() const override { return part_->type() == picture_file_part; }
    std::u16string file_name() const override { return part_->file_name(); }
    IO::Location location() const override { return part_->location(); }
    GSHandle section(std::uint32_t section_type, std::uint32_t sub_id) const override {
        return part_->get_section(section_type, sub_id);
    }

private:
    definition_ptr part_;
};

}  // namespace

// The search is not limited to pictures, so the result may be an ordinary library part;
// is_picture_file() tells the two apart.
std::unique_ptr<Archi_picture_part> find_picture_part(const std::u16string& name) {
    definition_ptr part = application().project().library().definition_by_name(name);
    if (!part) return nullptr;
    return std::make_unique<definition_picture_part>(std::move(part));
}

}  // namespace Archi_frame
