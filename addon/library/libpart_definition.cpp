// Library-part definitions: the host records of a part, its default parameters and sizes,
// and its sections.
#include "library/libpart_definition.h"

#include <cstring>

#include "api/record.h"
#include "core/application.h"
#include "core/host_call.h"
#include "core/project.h"
#include "platform/gsroot/GSMemory.hpp"
#include "library/library.h"
#include "core/string_utils.h"

namespace Archi_frame {

namespace lp = api::rec::libpart;
namespace sh = api::rec::libpart_section;

std::u16string libpart_name_field(const void* record, std::size_t offset) {
    std::u16string text;
    for (std::size_t i = 0; i < lp::NameUnits; ++i) {
        // The offset counts bytes and i counts UTF-16 units, so the unit at i = 3 is read 6 bytes
        // into the field.
        const char16_t c = api::get<char16_t>(record, offset + i * sizeof(char16_t));
        if (c == 0) break;
        text += c;
    }
    return text;
}

std::string libpart_id_field(const void* record, std::size_t offset) {
    // The length is sought only inside the field, so an id that fills it without a terminator is
    // copied whole and does not run into the next field.
    const char* text = reinterpret_cast<const char*>(api::at(record, offset));
    return std::string(text, strnlen(text, lp::UniqueIdBytes));
}

namespace {

// The sub-identifier field holds 16 bits, so values must stay within 0 to 65535; 65537 would be
// written as 1.
section_header header_of(std::uint32_t section_type, std::uint32_t sub_id) {
    section_header header;
    header.set<std::uint32_t>(sh::Type, section_type);
    header.set<std::uint16_t>(sh::SubId, static_cast<std::uint16_t>(sub_id));
    return header;
}

// Kills its handle on every way out of a function, early returns included. It must not be copied,
// as both copies would kill the same handle.
struct handle_owner {
    GSHandle h = nullptr;
    ~handle_owner() {
        if (h) BMKillHandle(&h);
    }
};

}  // namespace

Archi_libpart_definition::Archi_libpart_definition() = default;

Archi_libpart_definition::Archi_libpart_definition(std::uint32_t library_index) { load(library_index); }

Archi_libpart_definition::Archi_libpart_definition(const char* name) {
    const std::u16string wide = to_unicode(name);
    const std::int32_t index = application().project().library().find_index(wide, 0);
    if (index != 0) {
        load(std::uint32_t(index));
        return;
    }
    // Nothing is loaded here, so index() stays 0 and the memo methods treat this as a definition
    // of no part.
    record_[lp::MissingFlag] = 1;
}

Archi_libpart_definition::Archi_libpart_definition(const void* record1344, const void* details3200) {
    // Both sources must be full host records, as their whole length is read. The bytes are copied
    // as they are, so the location pointer inside the record still refers to the host's object.
    std::memcpy(record_.data(), record1344, record_.size());
    std::memcpy(details_.data(), details3200, details_.size());
}

Archi_libpart_definition::Archi_libpart_definition(const Archi_libpart_definition& other)
    : Archi_memo(other), Archi_parameter_memo(other), a_(other.a_), b_(other.b_), record_(other.record_),
      details_(other.details_) {
    // The copied state may say loaded. With the flag down, a copy of a real part reads the host
    // again on first use, so changes to the source that were not saved are replaced then. A copy
    // with index 0 keeps its parameters, since load_memo only checks that there are some.
    set_loaded(false);
}

Archi_libpart_definition::~Archi_libpart_definition() = default;

std::unique_ptr<Archi_libpart_definition> Archi_libpart_definition::clone() const {
    return std::make_unique<Archi_libpart_definition>(*this);
}

// The sizes arrive together with the parameters, so asking for one loads both. A failed load gives
// 0.0 even if a_ still holds an earlier size.
double Archi_libpart_definition::default_a() { return load_memo() ? a_ : 0.0; }
double Archi_libpart_definition::default_b() { return load_memo() ? b_ : 0.0; }

// ---- the memo slots ----

bool Archi_libpart_definition::load_memo() {
    if (is_loaded()) return true;
    if (index() == 0) {
        // A definition of no part counts as loaded once parameters were put into it.
        set_loaded(has_parameters());
        return is_loaded();
    }
    return read_memo_from_host();
}

// Without an index there is nothing to read again, so the parameters stay and only the flag is
// worked out afresh.
bool Archi_libpart_definition::reload_memo() {
    if (index() == 0) {
        set_loaded(has_parameters());
        return is_loaded();
    }
    return read_memo_from_host();
}

bool Archi_libpart_definition::read_memo_from_host() {
    // This cannot loop, because load_memo comes back here only when the index is not 0.
    if (index() == 0) return load_memo();
    set_loaded(false);
    // The host writes into locals, so a failed call leaves a_ and b_ as they were.
    double a = 0, b = 0;
    std::int32_t count = 0;
    GSHandle params = nullptr;
    if (host::call<api::fn::LibpartParamsGet>(api::LibpartParamsGet, std::int32_t(index()), &a, &b, &count,
                                              &params) != api::err::NoError)
        return false;
    a_ = a;
    b_ = b;
    host_memo memo;
    // The memo only lends the handle to read_memo. It is freed once, by ParamsDispose below, so
    // this memo must not go through dispose_memo as well.
    memo.set<GSHandle>(api::rec::memo::Params, params);
    // A negative count is passed on as 0, since the cast would otherwise turn -1 into 4294967295.
    set_loaded(read_memo(memo, count > 0 ? std::uint32_t(count) : 0));
    host::call<api::fn::ParamsDispose>(api::ParamsDispose, &params);
    return is_loaded();
}

bool Archi_libpart_definition::write_memo_to_host(host_memo& memo) {
    if (!load_memo()) return false;
    memo = host_memo{};
    return write_memo(memo);
}

// ---- records ----

std::uint32_t Archi_libpart_definition::index() const { return api::get<std::uint32_t>(record_.data(), lp::Index); }
std::int32_t Archi_libpart_definition::type() const { return api::get<std::int32_t>(record_.data(), lp::Type); }
std::u16string Archi_libpart_definition::name() const { return libpart_name_field(record_.data(), lp::DocumentName); }
std::u16string Archi_libpart_definition::file_name() const { return libpart_name_field(record_.data(), lp::FileName); }
std::string Archi_libpart_definition::unique_id() const { return libpart_id_field(record_.data(), lp::OwnUniqueId); }
std::string Archi_libpart_definition::parent_id() const { return libpart_id_field(record_.data(), lp::ParentUniqueId); }
bool Archi_libpart_definition::missing() const { return record_[lp::MissingFlag] != 0; }

IO::Location Archi_libpart_definition::location() const {
    // The record holds a pointer, null for a part without a file location. The caller gets its own
    // copy of what it points to.
    const auto* location = api::get<const IO::Location*>(record_.data(), lp::Location);
    return location ? *location : IO::Location();
}

// With the record zeroed, index() is 0 and this becomes a definition of no part. The sizes and the
// loaded flag stay too, so parameters already loaded remain usable.
void Archi_libpart_definition::clear() {
    record_.fill(0);
    details_.fill(0);
}

void Archi_libpart_definition::load(std::uint32_t library_index) {
    record_.fill(0);
    // The index goes in before the call because the host finds the part by it. The parameters,
    // sizes and loaded flag are not touched, so after loading another index, call reload_memo to
    // get that part's values.
    api::set<std::uint32_t>(record_.data(), lp::Index, library_index);
    if (host::call<api::fn::LibpartGet>(api::LibpartGet, static_cast<void*>(record_.data())) != api::err::NoError)
        record_[lp::MissingFlag] = 1;
    details_.fill(0);
    host::call<api::fn::LibpartDetailsGet>(api::LibpartDetailsGet, std::int32_t(library_index),
                                           static_cast<void*>(details_.data()));
}

bool Archi_libpart_definition::read_parameter_handle(GSHandle params) {
    set_loaded(read_handle(params));
    return is_loaded();
}

bool Archi_libpart_definition::save_parameters() {
    // Saves only what is already in hand. A definition never read, or a fresh copy, gives false
    // and leaves the part unchanged.
    if (!is_loaded()) return false;
    host_memo memo;
    // The section is rewritten only once the memo has been built, and the memo is freed below in
    // either case.
    bool ok = write_memo_to_host(memo) && rewrite_parameter_section(memo);
    dispose_memo(memo);
    return ok;
}

// ---- sections ----

GSHandle Archi_libpart_definition::get_section(std::uint32_t section_type, std::uint32_t sub_id) const {
    section_header header = header_of(section_type, sub_id);
    GSHandle data = nullptr;
    if (host::call<api::fn::LibpartSectionGet>(api::LibpartSectionGet, std::int32_t(index()), header.data(), &data) !=
        api::err::NoError)
        return nullptr;
    return data;
}

std::int32_t Archi_libpart_definition::list_sections(std::vector<section_header>& headers) const {
    handle_owner list;
    if (host::call<api::fn::LibpartSectionList>(api::LibpartSectionList, std::int32_t(index()), &list.h) !=
        api::err::NoError)
        return 0;
    const Int64 size = list.h ? BMGetHandleSize(list.h) : 0;
    // Whole headers only: the division drops a remainder, so a handle of three and a half headers
    // gives 3. A null or empty handle gives 0.
    const std::size_t n = size > 0 ? std::size_t(size) / sh::Size : 0;
    for (std::size_t k = 0; k < n; ++k) {
        section_header header;
        std::memcpy(header.data(), *list.h + k * sh::Size, sh::Size);
        headers.push_back(header);
    }
    // The number added by this call, not the size of the vector, which may have held headers
    // before.
    return std::int32_t(n);
}

bool Archi_libpart_definition::rewrite_section(std::uint32_t section_type, std::uint32_t sub_id) {
    handle_owner content{get_section(section_type, sub_id)};
    // A section the host does not give is not written, so an update never puts a null handle in
    // its place.
    if (!content.h) return false;
    const section_header header = header_of(section_type, sub_id);
    return host::call<api::fn::LibpartSectionUpdate>(api::LibpartSectionUpdate, std::int32_t(index()), header.data(),
                                                     content.h, static_cast<const char16_t*>(nullptr)) ==
           api::err::NoError;
}

// The section is built from the part record, the memo's parameters and the sizes a_ and b_, so the
// sizes must be loaded before this runs. The memo stays the caller's to free.
bool Archi_libpart_definition::rewrite_parameter_section(const host_memo& memo) {
    handle_owner built;
    if (host::call<api::fn::LibpartParamSectionBuild>(
            api::LibpartParamSectionBuild, static_cast<const void*>(record_.data()),
            memo.get<GSHandle>(api::rec::memo::Params), a_, b_, GSHandle(nullptr), &built.h) != api::err::NoError)
        return false;
    section_header header = header_of(api::code::PARD, 0);
    // The present section is fetched before the update, so a part that has none gives false and is
    // not written. Its content is not used, only freed on return, while the same header goes on to
    // the update.
    handle_owner existing;
    if (host::call<api::fn::LibpartSectionGet>(api::LibpartSectionGet, std::int32_t(index()), header.data(),
                                               &existing.h) != api::err::NoError)
        return false;
    return host::call<api::fn::LibpartSectionUpdate>(api::LibpartSectionUpdate, std::int32_t(index()), header.data(),
                                                     built.h, static_cast<const char16_t*>(nullptr)) ==
           api::err::NoError;
}

bool Archi_libpart_definition::change_object_defaults(const host_memo& memo) {
    namespace el = api::rec::element;
    api::Record<el::Size> element;
    // The type is that of objects whatever the class of this definition, and the library index
    // picks the part.
    element.set<std::int32_t>(api::rec::header::Type, api::rec::param_owner::ObjectType);
    element.set<std::uint32_t>(el::ObjectLibraryIndex, index());
    api::Record<el::Size> mask;
    return host::call<api::fn::ElementDefaultsChange>(api::ElementDefaultsChange, element.data(), memo.data(),
                                                      mask.data()) == api::err::NoError;
}

// ---- kinds ----

std::unique_ptr<Archi_libpart_definition> Archi_object_definition::clone() const {
    // Each class must clone itself: the base version would make a plain Archi_libpart_definition,
    // and details_flag would be lost.
    return std::make_unique<Archi_object_definition>(*this);
}

// A definition of no part has zeroed details and so gives false.
bool Archi_object_definition::details_flag() const {
    return static_cast<const unsigned char*>(details())[api::rec::libpart_details::FixedSize] != 0;
}

std::unique_ptr<Archi_libpart_definition> Archi_joinery_definition::clone() const {
    return std::make_unique<Archi_joinery_definition>(*this);
}

}  // namespace Archi_frame
