// The attribute services: the count of a type's attributes (70), one attribute's record
// by index or by name (71), creating (170) and changing (171) an attribute, the release
// of definitions (173) and the lists kept outside the record (172: a composite's skins,
// a layer combination's layer states). The count is the highest index, since a deleted
// attribute leaves its index empty; reading an empty index answers err::BadIndex.
#include <cstring>

#include "api/host_records.h"
#include "api/record.h"
#include "host/services/service_util.h"
#include "platform/gsroot/GSMemory.hpp"

namespace host::services {

namespace {

namespace ar = api::rec::attribute;

std::string type_text(std::int32_t type) { return "attribute type " + std::to_string(type); }

// The table of a type, handed to `f`; types that exist but have no table here (12 to 14)
// get `none`, unknown types err::BadParameter.
template <typename F, typename None>
api::GSErrCode with_table(Model& m, std::int32_t type, F f, None none) {
    // Each case hands `f` a vector of a different element type, so `f` has to be a generic lambda
    // whose body compiles for every table listed here. A step that suits only some types must sit
    // behind `if constexpr`, as in attribute_create and attribute_memo_get.
    switch (type) {
    case ar::PenType: return f(m.pens);
    case ar::LayerType: return f(m.layers);
    case ar::LineTypeType: return f(m.line_types);
    case ar::FillType: return f(m.fills);
    case ar::CompositeType: return f(m.composites);
    case ar::MaterialType: return f(m.materials);
    case ar::CityType: return f(m.cities);
    case ar::LayerCombinationType: return f(m.layer_combinations);
    case ar::ZoneCategoryType: return f(m.zone_categories);
    case ar::FontType: return f(m.fonts);
    case ar::ProfileType: return f(m.profiles);
    // A type that is zero, negative or above LastType fails this test and is refused, while one
    // between ProfileType and LastType goes to `none`, so each caller decides what a type without
    // a table means: a count of 0, or an empty index.
    default: return type > ar::ProfileType && type <= ar::LastType ? none() : api::err::BadParameter;
    }
}

// The header's flags word as each table keeps it.
template <typename T>
std::int16_t flags_of(const T& a) { return a.flags; }
// Being plain functions, this overload and the two below win over the template for their types.
// Fills and materials read as flags 0, and the matching set_flags overloads drop whatever a caller
// writes, so such flags do not survive a write and a read.
std::int16_t flags_of(const Fill&) { return 0; }
std::int16_t flags_of(const Material&) { return 0; }
// The word is built from three booleans. A layer that is hidden and locked gives LayerHidden |
// LayerLocked; a bit outside the three is not stored, so it is gone from the record once
// fill_record has written it back.
std::int16_t flags_of(const Layer& l) {
    return std::int16_t((l.hidden ? ar::LayerHidden : 0) | (l.locked ? ar::LayerLocked : 0) |
                        (l.outside_workspace ? ar::LayerOutsideWorkspace : 0));
}

template <typename T>
void set_flags(T& a, std::int16_t flags) { a.flags = flags; }
void set_flags(Fill&, std::int16_t) {}
void set_flags(Material&, std::int16_t) {}
// All three states are set from the word, so a clear bit resets its state. A caller that wants to
// lock a layer without showing it has to pass the hidden bit as well.
void set_flags(Layer& l, std::int16_t flags) {
    l.hidden = (flags & ar::LayerHidden) != 0;
    l.locked = (flags & ar::LayerLocked) != 0;
    l.outside_workspace = (flags & ar::LayerOutsideWorkspace) != 0;
}

// The fields after the header that the host fills for each type.
void put_fields(HostState&, const NamedAttribute&, void*) {}
// These overloads run after fill_record has zeroed the record, so they write only what differs
// from zero. A type without an overload of its own converts to NamedAttribute and takes the empty
// one above.
void put_fields(HostState&, const Layer&, void* record) { api::set<std::uint32_t>(record, ar::LayerField, 1); }
void put_fields(HostState&, const Fill& f, void* record) {
    api::set<std::int32_t>(record, ar::FillKind, f.kind);
    std::memcpy(api::at(record, ar::FillPattern), f.pattern.data(), f.pattern.size());
}
// Only the number of skins fits in the record; the skins themselves are fetched through
// attribute_memo_get.
void put_fields(HostState&, const Composite& c, void* record) {
    api::set<std::int16_t>(record, ar::SkinCount, std::int16_t(c.skins.size()));
}
void put_fields(HostState& d, const Material& mat, void* record) {
    api::set<std::int32_t>(record, ar::MaterialFill, mat.fill);
    api::set<double>(record, ar::SurfaceRed, mat.red);
    api::set<double>(record, ar::SurfaceGreen, mat.green);
    api::set<double>(record, ar::SurfaceBlue, mat.blue);
    // Without a texture the flag, file name and location stay zero from fill_record, which
    // take_fields reads back as no texture.
    if (mat.texture.empty()) return;
    api::set<std::uint32_t>(record, ar::TextureFlags, ar::TextureFlagPresent);
    text::write_u16_field(api::at(record, ar::TextureFile), ar::TextureFileUnits, text::utf16(mat.texture));
    // The location stays valid while the project is open, as the host's own would.
    IO::Location& where = d.texture_locations[mat.index];
    where = IO::Location(std::filesystem::path(mat.texture));
    // The record gets a pointer to the host's own entry, not a copy, so the caller does not own
    // it. The entry is keyed by the material's index: reading the same material again assigns to
    // it, and a pointer handed out earlier then shows the newer path.
    api::set<IO::Location*>(record, ar::TextureLocation, &where);
}
void put_fields(HostState&, const LayerCombination& c, void* record) {
    api::set<std::int16_t>(record, ar::StateCount, std::int16_t(c.states.size()));
}

// The fields after the header that the host takes from a written record. Counts of the
// lists kept in the memo are the host's and are not taken.
void take_fields(NamedAttribute&, const void*) {}
void take_fields(Layer&, const void*) {}
void take_fields(Composite&, const void*) {}
void take_fields(LayerCombination&, const void*) {}
void take_fields(Fill& f, const void* record) {
    f.kind = api::get<std::int32_t>(record, ar::FillKind);
    std::memcpy(f.pattern.data(), api::at(record, ar::FillPattern), f.pattern.size());
}
void take_fields(Material& mat, const void* record) {
    mat.fill = api::get<std::int32_t>(record, ar::MaterialFill);
    mat.red = api::get<double>(record, ar::SurfaceRed);
    mat.green = api::get<double>(record, ar::SurfaceGreen);
    mat.blue = api::get<double>(record, ar::SurfaceBlue);
    // The texture is cleared first, so a record without the present flag removes it. To keep a
    // texture, a caller has to send back the flag and file name it read. The location pointer in
    // the record is not looked at.
    mat.texture.clear();
    if (api::get<std::uint32_t>(record, ar::TextureFlags) & ar::TextureFlagPresent)
        mat.texture = text::utf8(text::read_u16_field(api::at(record, ar::TextureFile), ar::TextureFileUnits));
}

std::string record_name(const void* record) { return text::read_c_field(api::at(record, ar::Name), ar::NameSize); }

// The stored names are UTF-8 and the record's name is ANSI, so the comparison is made in ANSI. Two
// names that differ only in characters the conversion maps alike therefore count as the same, and
// the first in the table is returned.
template <typename T>
const T* find_by_name(const std::vector<T>& list, const std::string& ansi_name) {
    for (const T& a : list)
        if (text::ansi_from_utf8(a.name) == ansi_name) return &a;
    return nullptr;
}

// Fills the record from the header on; its type stays as the caller gave it.
template <typename T>
void fill_record(HostState& d, std::int32_t type, const T& a, void* record) {
    // This wipes the caller's index, name, flags and fields, so everything needed from the record
    // must be read before the call. attribute_create and attribute_modify run set_flags and
    // take_fields first for that reason.
    std::memset(api::at(record, ar::Index), 0, ar::Size - ar::Index);
    api::set<std::int16_t>(record, ar::Index, std::int16_t(a.index));
    api::set<std::int16_t>(record, ar::Flags, flags_of(a));
    text::write_c_field(api::at(record, ar::Name), ar::NameSize, text::ansi_from_utf8(a.name));
    // The GUID is asked for by type and index alone, so renaming an attribute does not enter into
    // it.
    api::set<GS::Guid>(record, ar::Guid, attribute_guid(type, a.index));
    put_fields(d, a, record);
}

// With attributes at 1, 2 and 5 the answer is 5, and a caller stepping from 1 to 5 meets BadIndex
// at 3 and 4. A type without a table counts 0 and succeeds, so the same loop simply does nothing.
// On an error `*count` is left as it was.
api::GSErrCode attribute_count(api::ModuleHandle handle, std::int32_t type, std::int32_t* count) {
    HostState* d = host_for(handle, "attribute count");
    if (!d) return api::err::BadParameter;
    if (!count) return api::err::BadParameter;
    const api::GSErrCode err = with_table(
        d->model, type, [&](const auto& list) { *count = highest_index(list); return api::err::NoError; },
        [&] { *count = 0; return api::err::NoError; });
    if (err != api::err::NoError) d->add_log("attribute count refused: unsupported " + type_text(type));
    return err;
}

// The record is both question and answer: type, index and name are read before fill_record
// overwrites them. After a search by name its index tells the caller which attribute was found;
// when none is found the record is left untouched.
api::GSErrCode attribute_get(api::ModuleHandle handle, void* record) {
    HostState* d = host_for(handle, "attribute get");
    if (!d) return api::err::BadParameter;
    if (!record) return api::err::BadParameter;
    const auto type = api::get<std::int32_t>(record, ar::Type);
    const auto index = api::get<std::int16_t>(record, ar::Index);
    const api::GSErrCode err = with_table(
        d->model, type,
        [&](const auto& list) {
            // Index 0 asks by name.
            const auto* a = index == 0 ? find_by_name(list, record_name(record)) : find_attribute(list, index);
            if (!a) return api::err::BadIndex;
            fill_record(*d, type, *a, record);
            return api::err::NoError;
        },
        [] { return api::err::BadIndex; });
    // Only an unknown type is logged. BadIndex is an ordinary answer for a caller stepping through
    // indexes with gaps.
    if (err == api::err::BadParameter) d->add_log("attribute get refused: unsupported " + type_text(type));
    return err;
}

// A name the table can take for the attribute of `index` (0 for a new one): not empty and
// not another attribute's of the same type.
template <typename T>
bool name_free(const std::vector<T>& list, const std::string& ansi_name, std::int32_t index) {
    if (ansi_name.empty()) return false;
    const T* other = find_by_name(list, ansi_name);
    // The index comparison lets an attribute keep its own name: writing index 3 with the name it
    // already has passes, while giving it the name of index 5 fails.
    return !other || other->index == index;
}

template <typename T>
std::string describe(std::int32_t type, const T& a) {
    return type_text(type) + " index " + std::to_string(a.index) + " \"" + a.name + "\"";
}

api::GSErrCode attribute_create(api::ModuleHandle handle, void* record, void* defs) {
    HostState* d = host_for(handle, "attribute create");
    if (!d) return api::err::BadParameter;
    // The undo scope is asked for before the record is even looked at, so nothing in the model
    // changes when it is refused.
    if (const api::GSErrCode scope = d->undo_scope("attribute create"); scope != api::err::NoError) return scope;
    if (!record) return api::err::BadParameter;
    (void)defs;  // the definitions' lists are not taken: types that need them are refused
    const auto type = api::get<std::int32_t>(record, ar::Type);
    const std::string name = record_name(record);
    return with_table(
        d->model, type,
        [&](auto& list) {
            using T = typename std::decay_t<decltype(list)>::value_type;
            // Composites and layer combinations are made of lists that this call does not take, so
            // creating one would leave it empty. The compile-time test also keeps the code below
            // from being built for those two types.
            if constexpr (std::is_same_v<T, Composite> || std::is_same_v<T, LayerCombination>) {
                d->add_log("attribute create refused: " + type_text(type) + " needs its list");
                return api::err::BadParameter;
            } else {
                if (!name_free(list, name, 0)) {
                    d->add_log("attribute create refused: " + type_text(type) + " name \"" +
                               text::utf8_from_ansi(name) + "\" is empty or in use");
                    return api::err::BadParameter;
                }
                // Gaps are not filled: with 1, 2 and 5 in use the new index is 6, so an index
                // freed below the highest one is not given to a different attribute.
                const std::int32_t index = highest_index(list) + 1;
                // The record keeps the index in 16 bits, so 32767 is the last one that can be
                // handed out.
                if (index > INT16_MAX) return api::err::BadParameter;
                T a;
                a.index = index;
                a.name = text::utf8_from_ansi(name);
                set_flags(a, api::get<std::int16_t>(record, ar::Flags));
                take_fields(a, record);
                // Growing the vector may move its entries, so no pointer or reference to an
                // attribute of this table may be held across this line. The record is then filled
                // from the stored entry, which gives the caller the new index and GUID.
                list.push_back(a);
                fill_record(*d, type, list.back(), record);
                d->changed();
                d->add_log("attribute created: " + describe(type, a));
                return api::err::NoError;
            }
        },
        [&] {
            d->add_log("attribute create refused: " + type_text(type) + " has no table");
            return api::err::BadParameter;
        });
}

api::GSErrCode attribute_modify(api::ModuleHandle handle, void* record, void* defs) {
    HostState* d = host_for(handle, "attribute modify");
    if (!d) return api::err::BadParameter;
    if (const api::GSErrCode scope = d->undo_scope("attribute modify"); scope != api::err::NoError) return scope;
    if (!record) return api::err::BadParameter;
    (void)defs;
    const auto type = api::get<std::int32_t>(record, ar::Type);
    const auto index = api::get<std::int16_t>(record, ar::Index);
    const std::string name = record_name(record);
    return with_table(
        d->model, type,
        [&](auto& list) {
            auto* a = find_attribute(list, index);
            if (!a) return api::err::BadIndex;
            if (!name_free(list, name, index)) {
                d->add_log("attribute modify refused: " + type_text(type) + " name \"" + text::utf8_from_ansi(name) +
                           "\" is empty or in use");
                return api::err::BadParameter;
            }
            // The copy serves two later tests: whether a layer's flags changed, and whether
            // anything changed at all. Renaming a layer therefore marks the project changed but
            // leaves the current layer combination alone.
            const auto before = *a;
            a->name = text::utf8_from_ansi(name);
            set_flags(*a, api::get<std::int16_t>(record, ar::Flags));
            take_fields(*a, record);
            // Layers set one by one no longer follow the combination that was current.
            if (type == ar::LayerType && flags_of(before) != flags_of(*a)) d->model.current_layer_combination = 0;
            // The record is refreshed even when nothing changed, so the caller sees what was
            // really stored, without flags the table does not keep.
            fill_record(*d, type, *a, record);
            if (!(before == *a)) {
                d->changed();
                d->add_log("attribute modified: " + describe(type, *a));
            }
            return api::err::NoError;
        },
        [] { return api::err::BadIndex; });
}

// A new handle of one record of `size` bytes per item, each written by `put`; null when
// the memory cannot be had.
template <typename T, typename Put>
GSHandle list_records(const std::vector<T>& items, std::size_t size, Put put) {
    // The block is cleared, so bytes of a record that `put` does not set are zero. The host keeps
    // no copy of the handle; it passes to whoever receives the memo.
    GSHandle h = BMAllocateHandle(Int64(items.size() * size), ALLOCATE_CLEAR, 0);
    if (!h) return nullptr;
    // Records lie back to back: with a size of 24 the third one starts at byte 48. `put` must stay
    // within `size` bytes.
    for (std::size_t i = 0; i < items.size(); ++i) put(reinterpret_cast<unsigned char*>(*h) + i * size, items[i]);
    return h;
}

GSHandle skin_records(const Composite& c) {
    namespace sk = api::rec::skin;
    return list_records(c.skins, sk::Size, [](unsigned char* r, const Skin& s) {
        api::set<std::int16_t>(r, sk::Fill, s.fill);
        api::set<std::int16_t>(r, sk::Pen, s.pen);
        api::set<std::int16_t>(r, sk::Flags, s.core ? sk::Core : std::int16_t(0));
        api::set<double>(r, sk::Thickness, s.thickness);
    });
}

// The flags use the same bits as a layer's own record, but a state carries only hidden and locked,
// not the outside-workspace bit.
GSHandle state_records(const LayerCombination& c) {
    namespace ls = api::rec::layer_state;
    return list_records(c.states, ls::Size, [](unsigned char* r, const LayerState& s) {
        api::set<std::int32_t>(r, ls::Layer, s.layer);
        api::set<std::int16_t>(r, ls::Flags, std::int16_t((s.hidden ? ar::LayerHidden : 0) | (s.locked ? ar::LayerLocked : 0)));
    });
}

// At most one slot of the memo is written, the one for the type's list, and the others keep what
// they held. A type without a list succeeds and leaves the memo as it was, so a caller should
// clear it first to tell the cases apart.
api::GSErrCode attribute_memo_get(api::ModuleHandle handle, std::int32_t type, std::int16_t index, void* memo) {
    HostState* d = host_for(handle, "attribute memo get");
    if (!d) return api::err::BadParameter;
    if (!memo) return api::err::BadParameter;
    namespace am = api::rec::attribute_memo;
    return with_table(
        d->model, type,
        [&](const auto& list) {
            const auto* a = find_attribute(list, index);
            if (!a) return api::err::BadIndex;
            using T = std::decay_t<decltype(*a)>;
            if constexpr (std::is_same_v<T, Composite>) {
                GSHandle h = skin_records(*a);
                if (!h) return api::GSErrCode(ErrMemoryFull);
                api::set<GSHandle>(memo, am::Skins, h);
            } else if constexpr (std::is_same_v<T, LayerCombination>) {
                GSHandle h = state_records(*a);
                if (!h) return api::GSErrCode(ErrMemoryFull);
                api::set<GSHandle>(memo, am::LayerStates, h);
            }
            return api::err::NoError;
        },
        [] { return api::err::BadIndex; });
}

api::GSErrCode attribute_defs_dispose(api::ModuleHandle handle, void* defs) {
    HostState* d = host_for(handle, "attribute definitions dispose");
    if (!d) return api::err::BadParameter;
    if (!defs) return api::err::BadParameter;
    namespace ad = api::rec::attribute_definitions;
    // The definitions are walked as a plain array of handles, so each slot must hold either null
    // or a live handle that belongs to the caller.
    for (std::size_t i = 0; i < ad::Size / sizeof(GSHandle); ++i) {
        GSHandle h = api::get<GSHandle>(defs, i * sizeof(GSHandle));
        if (h) BMKillHandle(&h);
    }
    // Clearing the slots makes a second call on the same definitions harmless: it finds only nulls
    // and frees nothing.
    std::memset(defs, 0, ad::Size);
    return api::err::NoError;
}

}  // namespace

// Create and modify share one function type, so exchanging their two slots would still compile;
// the pairing of slot and function has to be checked by eye.
void bind_attributes(api::FunctionTable& table) {
    put<api::fn::AttributeCount>(table, api::AttributeCount, &attribute_count);
    put<api::fn::AttributeGet>(table, api::AttributeGet, &attribute_get);
    put<api::fn::AttributeWrite>(table, api::AttributeCreate, &attribute_create);
    put<api::fn::AttributeWrite>(table, api::AttributeModify, &attribute_modify);
    put<api::fn::AttributeMemoGet>(table, api::AttributeMemoGet, &attribute_memo_get);
    put<api::fn::AttributeDefsDispose>(table, api::AttributeDefsDispose, &attribute_defs_dispose);
}

}  // namespace host::services
