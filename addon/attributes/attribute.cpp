// The attribute base: the header copy, the type-name table, and the two writes (through
// the attribute specification that made the object, and a plain create in the project).
#include "attributes/attribute.h"

#include <algorithm>
#include <cstring>

#include "api/host_table.h"
#include "core/host_call.h"

namespace Archi_frame {

namespace ah = api::rec::attribute_header;

// Keeps an attribute's header as a private copy and moves it to and from full host records.
// Setters alter only the copy and mark it changed; write_header sends it through a writer and
// takes back what the host filled in. create_in_project works on the caller's record alone and
// leaves the object's own header as it was. The table's zero type ends the name search.
const attribute_type_name_entry attribute_type_names[11] = {
    {1, "Pen"},       {2, "Layer"},      {3, "LineType"},   {4, "FillType"}, {5, "Composite"}, {6, "Material"},
    {7, "City"},      {8, "LayerCombo"}, {9, "Zone"},       {10, "Font"},    {0, ""},
};

namespace {
constexpr std::size_t kNameKept = 31;

void header_from(Archi_attribute::header_record& header, const void* record) {
    std::memcpy(header.data(), record, ah::Size);
}
}  // namespace

Archi_attribute::Archi_attribute(std::uint32_t type) { header_.set(ah::Type, type); }

Archi_attribute::Archi_attribute(const void* record, Archi_specification* owner) : owner_(owner) {
    header_from(header_, record);
}

std::string Archi_attribute::name() const {
    // The search for the NUL is bounded by the field size, so a name that fills the field is still
    // read correctly.
    const char* p = reinterpret_cast<const char*>(api::at(header_.data(), ah::Name));
    return std::string(p, strnlen(p, ah::NameSize));
}

void Archi_attribute::set_flags(std::int16_t flags) {
    header_.set(ah::Flags, flags);
    changed_ = true;
}

void Archi_attribute::set_name(const std::string& name) {
    unsigned char* field = api::at(header_.data(), ah::Name);
    // The whole field is zeroed first, so a shorter name leaves no tail of the old one; a name of
    // 40 characters keeps its first 31.
    std::memset(field, 0, ah::NameSize);
    std::memcpy(field, name.data(), std::min(name.size(), kNameKept));
    changed_ = true;
}

std::uint32_t Archi_attribute::type_from_name(const std::string& name) {
    // The comparison is exact, case included: "Layer" gives 2, "layer" gives 0.
    for (const attribute_type_name_entry* e = attribute_type_names; e->type != 0; ++e)
        if (name == e->name) return e->type;
    return 0;
}

bool Archi_attribute::write_header(void* record, Archi_attribute_writer& writer) {
    // The caller must have filled its type's part of the record beforehand, as only the header
    // bytes are laid over it here.
    std::memcpy(record, header_.data(), ah::Size);
    const bool ok = writer.write_attribute(record, nullptr);
    header_from(header_, record);
    changed_ = false;
    return ok;
}

bool Archi_attribute::read_header(const void* record) {
    header_from(header_, record);
    changed_ = false;
    return false;
}

// Only the header of the caller's record travels: the rest of the record is zeroed.
bool Archi_attribute::create_in_project(void* record) {
    // The header is set aside because the clearing below wipes it along with the rest of the
    // record.
    header_record kept;
    header_from(kept, record);
    std::memset(record, 0, api::rec::Attribute);
    std::memcpy(record, kept.data(), ah::Size);
    api::Record<api::rec::attribute_definitions::Size> defs;
    const api::GSErrCode err = host::call<api::fn::AttributeWrite>(api::AttributeCreate, record, defs.data());
    // The definitions are disposed of whether or not the create succeeded, so its result is held
    // until then.
    host::call<api::fn::AttributeDefsDispose>(api::AttributeDefsDispose, defs.data());
    return err == api::err::NoError;
}

}  // namespace Archi_frame
