/*
 * Keeps a private copy of an attribute's host header and reads and changes its fields by record
 * offset. Setters touch only that copy; the project sees a change once the header is laid over a
 * full record and written through a specification. The header is then copied back, so that values
 * the host filled in reach the object. Creating an attribute takes a separate path that calls the
 * host directly and leaves the object's own header alone.
 */
#include "elements/attribute.h"

#include <algorithm>
#include <cstring>

#include "api/record.h"
#include "attributes/specification.h"
#include "core/host_call.h"

namespace Archi_frame {

namespace {

namespace ar = api::rec::attribute;

struct type_name {
    std::uint32_t type;
    const char* name;
};
// The entry with type 0 ends the table: the name search stops there, so new types must go before
// it.
constexpr type_name attribute_type_names[] = {{1, "Pen"},       {2, "Layer"},    {3, "LineType"}, {4, "FillType"},
                                              {5, "Composite"}, {6, "Material"}, {7, "City"},     {8, "LayerCombo"},
                                              {9, "Zone"},      {10, "Font"},    {0, ""}};
constexpr std::size_t kept_name_length = 31;

}  // namespace

Archi_attribute::Archi_attribute(std::uint32_t type) { api::set<std::uint32_t>(header_.data(), ar::Type, type); }

// Copies only the header's bytes, so the record need not outlive the object; the owner is kept as
// a plain pointer.
Archi_attribute::Archi_attribute(const void* record, Archi_specification* owner) : owner_(owner) {
    std::memcpy(header_.data(), record, header_.size());
}

std::uint32_t Archi_attribute::type() const { return api::get<std::uint32_t>(header_.data(), ar::Type); }
std::int16_t Archi_attribute::index() const { return api::get<std::int16_t>(header_.data(), ar::Index); }
std::int16_t Archi_attribute::flags() const { return api::get<std::int16_t>(header_.data(), ar::Flags); }
API_Guid Archi_attribute::guid() const { return api::get<API_Guid>(header_.data(), ar::Guid); }

std::string Archi_attribute::name() const {
    const char* field = reinterpret_cast<const char*>(api::at(header_.data(), ar::Name));
    // The length is bounded by the field size, so a name that fills the field without a closing
    // zero is still read correctly.
    return std::string(field, strnlen(field, ar::NameSize));
}

// Unlike the setters for flags and name, this leaves the changed flag alone.
void Archi_attribute::set_index(std::int16_t index) { api::set<std::int16_t>(header_.data(), ar::Index, index); }

void Archi_attribute::set_flags(std::int16_t flags) {
    api::set<std::int16_t>(header_.data(), ar::Flags, flags);
    changed_ = true;
}

void Archi_attribute::set_name(const std::string& name) {
    unsigned char* field = api::at(header_.data(), ar::Name);
    // Clearing the whole field first keeps the tail of a longer old name from showing after a
    // shorter new one.
    std::memset(field, 0, ar::NameSize);
    std::memcpy(field, name.data(), std::min(name.size(), kept_name_length));
    changed_ = true;
}

// The match is exact, case included: "Pen" gives 1, while "pen" or an unknown name gives 0.
std::uint32_t Archi_attribute::type_from_name(const std::string& name) {
    for (const type_name* t = attribute_type_names; t->type != 0; ++t)
        if (name == t->name) return t->type;
    return 0;
}

bool Archi_attribute::write_header(void* record, Archi_specification& owner) {
    // Only the header part is replaced; the type's own data after it stays as the caller prepared
    // it.
    std::memcpy(record, header_.data(), header_.size());
    const bool written = owner.write_attribute(record, nullptr);
    std::memcpy(header_.data(), record, header_.size());
    changed_ = false;
    return written;
}

bool Archi_attribute::read_header(const void* record) {
    std::memcpy(header_.data(), record, header_.size());
    changed_ = false;
    return false;
}

bool Archi_attribute::create_in_project(void* record) {
    api::Record<ar::Size> work;
    std::memcpy(work.data(), record, ar::HeaderSize);
    // Copies the full work record back, so the caller's bytes past the header are replaced and
    // only the header's values go on to the host.
    std::memcpy(record, work.data(), ar::Size);
    api::Record<api::rec::attribute_defs::Size> defs;
    const api::GSErrCode err = host::call<api::fn::AttributeWrite>(api::AttributeCreate, record, defs.data());
    // The definitions are disposed of whether or not the creation succeeded; the result rests on
    // the error code saved before this call.
    host::call<api::fn::AttributeDefsDispose>(api::AttributeDefsDispose, defs.data());
    return err == api::err::NoError;
}

}  // namespace Archi_frame
