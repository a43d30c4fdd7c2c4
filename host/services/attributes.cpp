// The attribute services: the count of a type's attributes (70) and one attribute's record
// (71), from the project's layers, fills and materials. The count is the highest index,
// since a deleted attribute leaves its index empty; reading an empty index answers
// err::BadIndex.
#include <algorithm>
#include <cstring>

#include "api/host_records.h"
#include "api/record.h"
#include "host/services/service_util.h"

namespace host::services {

namespace {

namespace ar = api::rec::attribute;

std::string type_text(std::int32_t type) { return "attribute type " + std::to_string(type); }

api::GSErrCode attribute_count(api::ModuleHandle handle, std::int32_t type, std::int32_t* count) {
    HostState* d = host_for(handle, "attribute count");
    if (!d) return api::err::BadParameter;
    if (!count) return api::err::BadParameter;
    const Model& m = d->model;
    switch (type) {
    case ar::LayerType: {
        std::int32_t highest = 0;
        for (const Layer& l : m.layers) highest = std::max(highest, l.index);
        *count = highest;
        return api::err::NoError;
    }
    case ar::FillType: *count = highest_index(m.fills); return api::err::NoError;
    case ar::MaterialType: *count = highest_index(m.materials); return api::err::NoError;
    default:
        d->add_log("attribute count refused: unsupported " + type_text(type));
        return api::err::BadParameter;
    }
}

void put_name(void* record, const std::string& utf8_name) {
    text::write_c_field(api::at(record, ar::Name), ar::NameSize, text::ansi_from_utf8(utf8_name));
}

api::GSErrCode attribute_get(api::ModuleHandle handle, void* record) {
    HostState* d = host_for(handle, "attribute get");
    if (!d) return api::err::BadParameter;
    if (!record) return api::err::BadParameter;
    const Model& m = d->model;
    const auto type = api::get<std::int32_t>(record, ar::Type);
    const auto index = api::get<std::int32_t>(record, ar::Index);

    // The record is filled from the header on: everything after type and index is the host's.
    auto clear_body = [record] { std::memset(api::at(record, ar::Flags), 0, ar::Size - ar::Flags); };
    switch (type) {
    case ar::LayerType: {
        for (const Layer& l : m.layers) {
            if (l.index != index) continue;
            clear_body();
            put_name(record, l.name);
            return api::err::NoError;
        }
        return api::err::BadIndex;
    }
    case ar::FillType: {
        const Fill* f = find_fill(m.fills, index);
        if (!f) return api::err::BadIndex;
        clear_body();
        put_name(record, f->name);
        api::set<std::int32_t>(record, ar::FillKind, f->kind);
        std::memcpy(api::at(record, ar::FillPattern), f->pattern.data(), f->pattern.size());
        return api::err::NoError;
    }
    case ar::MaterialType: {
        const Material* mat = find_material(m.materials, index);
        if (!mat) return api::err::BadIndex;
        clear_body();
        put_name(record, mat->name);
        api::set<std::int32_t>(record, ar::MaterialFill, mat->fill);
        api::set<double>(record, ar::SurfaceRed, mat->red);
        api::set<double>(record, ar::SurfaceGreen, mat->green);
        api::set<double>(record, ar::SurfaceBlue, mat->blue);
        if (!mat->texture.empty()) {
            api::set<std::uint32_t>(record, ar::TextureFlags, ar::TextureFlagPresent);
            text::write_u16_field(api::at(record, ar::TextureFile), ar::TextureFileUnits, text::utf16(mat->texture));
        }
        return api::err::NoError;
    }
    default:
        d->add_log("attribute get refused: unsupported " + type_text(type));
        return api::err::BadParameter;
    }
}

}  // namespace

void bind_attributes(api::FunctionTable& table) {
    put<api::fn::AttributeCount>(table, api::AttributeCount, &attribute_count);
    put<api::fn::AttributeGet>(table, api::AttributeGet, &attribute_get);
}

}  // namespace host::services
