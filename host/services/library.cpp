// The loaded library: searching a part by name (87), reading a part by index (111), the
// number of parts (112), a part's details (200) and own parameters (201), and its
// sections (109, 202, 203), the parameter section built from a list of parameters (204),
// and the writing of a part section by section (205 create, 206 section add, 207 save).
#include <cstring>
#include <filesystem>
#include <vector>

#include "api/core_records.h"
#include "api/host_records.h"
#include "api/record.h"
#include "host/services/service_util.h"
#include "platform/gsroot/GSMemory.hpp"
#include "platform/gsroot/Guid.hpp"

namespace host::services {

namespace {

namespace lp = api::rec::libpart;

// Fills an add-on's record from the loaded part with this 1-based index. The part is dereferenced
// without a test, so callers must have made sure that the index names one.
void fill_record(HostState& d, void* rec, std::int32_t index) {
    const LibraryPart& part = *d.model.part(index);
    api::set<std::int32_t>(rec, lp::Type, part.type);
    api::set<std::int32_t>(rec, lp::Index, index);
    text::write_u16_field(api::at(rec, lp::DocumentName), lp::NameUnits, part.name);
    text::write_u16_field(api::at(rec, lp::FileName), lp::NameUnits, part.file_name);
    // The first library folder is used, or parts_dir when the model lists none.
    std::filesystem::path folder = d.model.library_folders.empty() ? std::filesystem::path(d.parts_dir)
                                                                   : std::filesystem::path(d.model.library_folders.front());
    // The location object is held by the host and the record gets only a pointer to it. Filling a
    // record for the same index again rewrites the object that an earlier record points to.
    IO::Location& where = d.part_locations[index];
    where = IO::Location(folder / std::filesystem::path(text::utf8(part.file_name)));
    api::set<IO::Location*>(rec, lp::Location, &where);
    text::write_c_field(api::at(rec, lp::OwnUniqueId), lp::UniqueIdBytes, part.unique_id);
    text::write_c_field(api::at(rec, lp::ParentUniqueId), lp::UniqueIdBytes, part.parent_id);
}

// Finds the first loaded part that fits the record and fills the record from it. Deleted parts are
// passed over, and a type of 0 accepts parts of any type.
api::GSErrCode libpart_search(api::ModuleHandle handle, void* rec, bool) {
    HostState* d = host_for(handle, "library part search");
    if (!d) return api::err::BadParameter;
    if (!rec) return api::err::BadParameter;
    std::u16string name = text::read_u16_field(api::at(rec, lp::DocumentName), lp::NameUnits);
    std::u16string file = text::read_u16_field(api::at(rec, lp::FileName), lp::NameUnits);
    const char* id_field = reinterpret_cast<const char*>(api::at(rec, lp::OwnUniqueId));
    // strnlen stops at the end of the field, so an id that fills it without a terminator is still
    // read within bounds.
    const std::string id(id_field, strnlen(id_field, lp::UniqueIdBytes));
    const std::int32_t type = api::get<std::int32_t>(rec, lp::Type);
    const auto& lib = d->model.library;
    for (std::size_t i = 0; i < lib.size(); ++i) {
        const LibraryPart& part = lib[i];
        if (part.deleted || (type != 0 && part.type != type)) continue;
        // Only the first key that is filled in counts: name, then file name, then unique id. A
        // record with both a name and a file name is matched by name alone, even if only the file
        // name would fit. Names must be equal exactly, file names may differ in case, and with all
        // three empty nothing matches.
        bool match = !name.empty()   ? part.name == name
                     : !file.empty() ? text::equal_ignoring_case(part.file_name, file)
                                     : !id.empty() && part.unique_id == id;
        if (!match) continue;
        // Positions in the vector count from 0 and part indexes from 1, so lib[0] is reported as
        // index 1.
        fill_record(*d, rec, std::int32_t(i + 1));
        return api::err::NoError;
    }
    // No such part: the record keeps its index 0, and the answer is the host's "not found".
    return api::err::LibpartNotFound;
}

// The index in the record is the input, and the rest of the record is filled from that part.
api::GSErrCode libpart_get(api::ModuleHandle handle, void* rec) {
    HostState* d = host_for(handle, "library part get");
    if (!d) return api::err::BadParameter;
    if (!rec) return api::err::BadParameter;
    std::int32_t index = api::get<std::int32_t>(rec, lp::Index);
    const LibraryPart* part = d->model.part(index);
    // A deleted part keeps its place in the library so that the indexes of the others do not
    // shift; asking for it answers BadIndex.
    if (!part || part->deleted) return api::err::BadIndex;
    fill_record(*d, rec, index);
    return api::err::NoError;
}

// The count is also the highest index and includes deleted parts: with 5 loaded and one of them
// deleted it is still 5. A loop from 1 to the count must therefore expect BadIndex from
// libpart_get.
api::GSErrCode libpart_count(api::ModuleHandle handle, std::int32_t* count) {
    HostState* d = host_for(handle, "library part count");
    if (!d) return api::err::BadParameter;
    if (!count) return api::err::BadParameter;
    *count = std::int32_t(d->model.library.size());
    return api::err::NoError;
}

// The part's sections in the host's order: the parameter section, then the others.
std::vector<Section> sections_of(const LibraryPart& part) {
    std::vector<Section> all;
    // The parameter section is not stored in part.sections but made from the part's fields on each
    // call, so it shows their current values. This is why section_update and section_add treat it
    // apart from the others.
    all.push_back(Section{api::code::PARD, 0, parameter_section(part)});
    all.insert(all.end(), part.sections.begin(), part.sections.end());
    return all;
}

// Copies the bytes into a new handle, which is null when the allocation fails; callers answer that
// with ErrMemoryFull. For empty input the copy is skipped.
GSHandle handle_of(const std::vector<std::uint8_t>& bytes) {
    GSHandle h = BMAllocateHandle(Int64(bytes.size()), ALLOCATE_CLEAR, 0);
    if (h && !bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
    return h;
}

// Copies the content out and leaves the handle with its owner. A null or empty handle gives an
// empty vector.
std::vector<std::uint8_t> bytes_of(GSHandle h) {
    const Int64 size = h ? BMGetHandleSize(h) : 0;
    if (size <= 0) return {};
    return std::vector<std::uint8_t>(*h, *h + size);
}

namespace sh = api::rec::libpart_section;

// Hands out a copy of one section in a new handle that passes to the caller, so changing it does
// not touch the part. *data is written only on success.
api::GSErrCode section_get(api::ModuleHandle handle, std::int32_t index, const void* header, GSHandle* data) {
    HostState* d = host_for(handle, "library part section get");
    if (!d) return api::err::BadParameter;
    if (!header || !data) return api::err::BadParameter;
    const LibraryPart* part = d->model.part(index);
    if (!part || part->deleted) return api::err::BadIndex;
    const std::uint32_t type = api::get<std::uint32_t>(header, sh::Type);
    const std::uint16_t sub = api::get<std::uint16_t>(header, sh::SubId);
    for (const Section& s : sections_of(*part)) {
        // A section is identified by type and sub id together; either one alone is not enough.
        if (s.type != type || s.sub_id != sub) continue;
        GSHandle h = handle_of(s.data);
        if (!h) return ErrMemoryFull;
        *data = h;
        return api::err::NoError;
    }
    return api::err::BadIndex;
}

api::GSErrCode section_list(api::ModuleHandle handle, std::int32_t index, GSHandle* headers) {
    HostState* d = host_for(handle, "library part section list");
    if (!d) return api::err::BadParameter;
    if (!headers) return api::err::BadParameter;
    const LibraryPart* part = d->model.part(index);
    if (!part || part->deleted) return api::err::BadIndex;
    const std::vector<Section> all = sections_of(*part);
    // One block holds all headers in a row. It is allocated cleared, so header fields that are not
    // set below read as zero.
    GSHandle h = BMAllocateHandle(Int64(all.size() * sh::Size), ALLOCATE_CLEAR, 0);
    if (!h) return ErrMemoryFull;
    for (std::size_t k = 0; k < all.size(); ++k) {
        // Header k starts at k * sh::Size. The parameter section comes first, so a part with two
        // stored sections gives three headers and a part with none still gives one.
        api::set<std::uint32_t>(*h + k * sh::Size, sh::Type, all[k].type);
        api::set<std::uint16_t>(*h + k * sh::Size, sh::SubId, all[k].sub_id);
    }
    *headers = h;
    return api::err::NoError;
}

// Replaces the content of a section the loaded part already has. Unlike section_add it does not
// append: an unknown type and sub id answers BadIndex.
api::GSErrCode section_update(api::ModuleHandle handle, std::int32_t index, const void* header, GSHandle content,
                              const char16_t*) {
    HostState* d = host_for(handle, "library part section update");
    if (!d) return api::err::BadParameter;
    if (!header || !content) return api::err::BadParameter;
    LibraryPart* part = d->model.part(index);
    if (!part || part->deleted) return api::err::BadIndex;
    const std::uint32_t type = api::get<std::uint32_t>(header, sh::Type);
    const std::uint16_t sub = api::get<std::uint16_t>(header, sh::SubId);
    if (type == api::code::PARD && sub == 0) {
        // The new parameters are applied to a copy, so a format error found halfway leaves the
        // loaded part as it was. The copy replaces the part only once all of it has been read.
        LibraryPart changed = *part;
        try {
            apply_parameter_section(changed, bytes_of(content));
        } catch (const JsonFormatError& e) {
            d->add_log(std::string("parameter section of '") + text::utf8(part->name) + "' refused: " + e.what());
            return api::err::BadParameter;
        }
        *part = std::move(changed);
        d->changed();
        return api::err::NoError;
    }
    for (Section& s : part->sections) {
        if (s.type != type || s.sub_id != sub) continue;
        // Other sections are taken over as raw bytes, without a check of their content.
        s.data = bytes_of(content);
        d->changed();
        return api::err::NoError;
    }
    return api::err::BadIndex;
}

// ---- writing a part ----

std::string new_unique_id() {
    // Two freshly generated Guids, each in braces, joined by a hyphen.
    return "{" + GS::Guid::Generate().ConvertToString() + "}-{" + GS::Guid::Generate().ConvertToString() + "}";
}

// The loaded part, other than `except`, that carries the name; 0 when none does.
std::int32_t holder_of(const HostState& d, const std::u16string& name, std::int32_t except) {
    const std::int32_t index = d.model.find_part_by_name(name);
    // Lets a part keep its own name: a match on the part being renamed counts as free. An except
    // of 0 leaves nothing out, since 0 is not a part index.
    return index == except ? 0 : index;
}

// Begins the writing of a part, which section_add then fills and libpart_save ends. The host holds
// one such writing at a time, and a new part does not enter the library before the save.
api::GSErrCode libpart_create(api::ModuleHandle handle, const void* rec) {
    HostState* d = host_for(handle, "library part create");
    if (!d) return api::err::BadParameter;
    if (!rec) return api::err::BadParameter;
    const std::u16string name = text::read_u16_field(api::at(rec, lp::DocumentName), lp::NameUnits);
    // This refusal comes before the reset below, so a record without a name does not disturb a
    // writing already begun.
    if (name.empty()) {
        d->add_log("library part create refused: the record has no name");
        return api::err::BadParameter;
    }
    if (d->writing_part) d->add_log("library part \"" + text::utf8(d->writing_part->part.name) + "\" dropped: another was created");
    // From here on the earlier writing is gone, even if this create is refused further down.
    d->writing_part.reset();
    // The index found doubles as the condition: 0 means that the name is free.
    if (const std::int32_t existing = d->model.find_part_by_name(name)) {
        if (!d->library_overwrite) {
            d->add_log("library part create refused: \"" + text::utf8(name) + "\" is loaded and overwriting is not allowed");
            return api::err::LibpartExists;
        }
        // A rewritten part takes its sections where it stands; the save renames or deletes it.
        LibraryPart rewritten;
        // Only the name is filled in, which the log line about a dropped part needs. The sections
        // go to the loaded part itself, found by its index.
        rewritten.name = name;
        d->writing_part = HostState::PartWriting{existing, std::move(rewritten)};
        return api::err::NoError;
    }
    const auto* where = api::get<const IO::Location*>(rec, lp::Location);
    // The location has to be present and hold a path, but it is not stored; the file name is made
    // from the part's name.
    if (!where || where->NativePathText().empty()) {
        d->add_log("library part create refused: a new part needs a location");
        return api::err::BadParameter;
    }
    LibraryPart part;
    part.name = name;
    part.type = api::get<std::int32_t>(rec, lp::Type);
    // A part named Chair gets the file name Chair.gsm.
    part.file_name = name + u".gsm";
    // Index 0 marks a new part; section_add and libpart_save choose their way by it.
    d->writing_part = HostState::PartWriting{0, std::move(part)};
    return api::err::NoError;
}

// Adds a section to the part being written, or replaces the one with the same type and sub id, so
// adding it twice keeps the second content. It does not call changed(); the save does that.
api::GSErrCode section_add(api::ModuleHandle handle, const void* header, GSHandle content, const char16_t*) {
    HostState* d = host_for(handle, "library part section add");
    if (!d) return api::err::BadParameter;
    if (!header || !content) return api::err::BadParameter;
    if (!d->writing_part) {
        d->add_log("library part section add refused: no part is being written");
        return api::err::BadParameter;
    }
    // For a rewritten part this is the loaded part itself, so its new sections are in effect
    // before the save. For a new part it is the pending one, which the library does not see yet.
    LibraryPart& part = d->writing_part->index != 0 ? *d->model.part(d->writing_part->index) : d->writing_part->part;
    const std::uint32_t type = api::get<std::uint32_t>(header, sh::Type);
    const std::uint16_t sub = api::get<std::uint16_t>(header, sh::SubId);
    // The parameter section is read into the part's fields instead of being stored, because
    // sections_of makes it from those fields.
    if (type == api::code::PARD && sub == 0) {
        try {
            give_parameter_section(part, bytes_of(content));
        } catch (const JsonFormatError& e) {
            d->add_log(std::string("parameter section of '") + text::utf8(part.name) + "' refused: " + e.what());
            return api::err::BadParameter;
        }
        return api::err::NoError;
    }
    for (Section& s : part.sections) {
        if (s.type != type || s.sub_id != sub) continue;
        s.data = bytes_of(content);
        return api::err::NoError;
    }
    part.sections.push_back(Section{type, sub, bytes_of(content)});
    return api::err::NoError;
}

// Ends the writing begun by libpart_create in one of three ways: a rewritten part is deleted, a
// rewritten part is kept under its old or a new name, or a new part is appended to the library.
api::GSErrCode libpart_save(api::ModuleHandle handle, void* rec) {
    HostState* d = host_for(handle, "library part save");
    if (!d) return api::err::BadParameter;
    if (!rec) return api::err::BadParameter;
    if (!d->writing_part) {
        d->add_log("library part save refused: no part is being written");
        return api::err::BadParameter;
    }
    // The writing is taken out before anything is decided, so each exit below ends it. After a
    // refused save the add-on has to start again with create.
    HostState::PartWriting writing = std::move(*d->writing_part);
    d->writing_part.reset();
    if (writing.index != 0) {
        LibraryPart* part = d->model.part(writing.index);
        // For a rewritten part this flag in the record asks for deletion. The part is only marked,
        // which keeps the indexes after it unchanged.
        if (api::get<std::uint8_t>(rec, lp::MissingFlag) != 0) {
            part->deleted = true;
            d->add_log("library part \"" + text::utf8(part->name) + "\" deleted");
            d->changed();
            return api::err::NoError;
        }
        const std::u16string name = text::read_u16_field(api::at(rec, lp::DocumentName), lp::NameUnits);
        // An empty or unchanged name means no rename; the save then only reports the change.
        if (!name.empty() && name != part->name) {
            if (holder_of(*d, name, writing.index) != 0) {
                d->add_log("library part rename refused: \"" + text::utf8(name) + "\" is loaded");
                return api::err::LibpartExists;
            }
            d->add_log("library part \"" + text::utf8(part->name) + "\" renamed \"" + text::utf8(name) + "\"");
            part->name = name;
            // The file name follows the name, as it does for a new part.
            part->file_name = name + u".gsm";
        }
        d->changed();
        return api::err::NoError;
    }
    // Create found the name free, but it is tested again at the moment the part enters the
    // library.
    if (holder_of(*d, writing.part.name, 0) != 0) {
        d->add_log("library part save refused: \"" + text::utf8(writing.part.name) + "\" is loaded");
        return api::err::LibpartExists;
    }
    // The id has to be set before fill_record, which copies it into the add-on's record.
    writing.part.unique_id = new_unique_id();
    d->model.library.push_back(std::move(writing.part));
    // After the append the size is the new part's 1-based index: with 7 parts before, it is 8.
    const std::int32_t index = std::int32_t(d->model.library.size());
    fill_record(*d, rec, index);
    // The name is read from the library, because writing.part has been moved from.
    d->add_log("library part \"" + text::utf8(d->model.library.back().name) + "\" created");
    d->changed();
    return api::err::NoError;
}

api::GSErrCode details_get(api::ModuleHandle handle, std::int32_t index, void* details) {
    HostState* d = host_for(handle, "library part details get");
    if (!d) return api::err::BadParameter;
    if (!details) return api::err::BadParameter;
    const LibraryPart* part = d->model.part(index);
    if (!part) return api::err::BadIndex;
    namespace dt = api::rec::libpart_details;
    // The whole block is cleared first, so every detail other than the fixed-size flag reads as
    // zero.
    std::memset(details, 0, dt::Size);
    api::set<std::uint8_t>(details, dt::FixedSize, part->fixed_size ? 1 : 0);
    return api::err::NoError;
}

// Gives the part's two values a and b, the number of its parameters and a new handle with the
// parameters, which passes to the caller.
api::GSErrCode params_get(api::ModuleHandle handle, std::int32_t index, double* a, double* b, std::int32_t* count,
                          GSHandle* params) {
    HostState* d = host_for(handle, "library part parameters get");
    if (!d) return api::err::BadParameter;
    if (!a || !b || !count || !params) return api::err::BadParameter;
    const LibraryPart* part = d->model.part(index);
    if (!part) return api::err::BadIndex;
    GSHandle h = make_parameter_handle(part->parameters);
    // Tested before any output is written, so a failed allocation leaves all four outputs
    // untouched.
    if (!h) return ErrMemoryFull;
    *a = part->a;
    *b = part->b;
    *count = std::int32_t(part->parameters.size());
    *params = h;
    return api::err::NoError;
}

// Builds a parameter section from values the add-on supplies. A temporary part carries them, so no
// loaded part is looked up or changed, and the name in the record need not belong to one.
api::GSErrCode param_section_build(api::ModuleHandle handle, const void* record, GSHandle params, double a, double b,
                                   GSHandle, GSHandle* section) {
    HostState* d = host_for(handle, "parameter section build");
    if (!d) return api::err::BadParameter;
    if (!record || !params || !section) return api::err::BadParameter;
    LibraryPart built;
    built.name = text::read_u16_field(api::at(record, lp::DocumentName), lp::NameUnits);
    built.file_name = text::read_u16_field(api::at(record, lp::FileName), lp::NameUnits);
    // The section is built for the part the record names: a record without a name names none.
    if (built.name.empty()) {
        d->add_log("parameter section build refused: the library-part record has no name");
        return api::err::BadParameter;
    }
    // An empty file name is filled in by the same rule that libpart_create uses, the name followed
    // by .gsm.
    if (built.file_name.empty()) built.file_name = built.name + u".gsm";
    built.a = a;
    built.b = b;
    std::string why;
    // The parameters are read into the temporary part; on failure the reason goes to the log and
    // *section stays unwritten.
    if (!read_parameter_handle(params, built.parameters, &why)) {
        d->add_log("parameter section build refused: " + why);
        return api::err::BadParameter;
    }
    // parameter_section also makes the section for loaded parts in sections_of, so both have the
    // same layout.
    GSHandle h = handle_of(parameter_section(built));
    if (!h) return ErrMemoryFull;
    *section = h;
    return api::err::NoError;
}

}  // namespace

// Puts the library calls into the add-on's function table. Each slot is given with its function
// type, so a changed signature has to be changed in both places.
void bind_library(api::FunctionTable& table) {
    put<api::fn::LibpartSearch>(table, api::LibpartSearch, &libpart_search);
    put<api::fn::LibpartGet>(table, api::LibpartGet, &libpart_get);
    put<api::fn::LibpartCount>(table, api::LibpartCount, &libpart_count);
    put<api::fn::LibpartSectionGet>(table, api::LibpartSectionGet, &section_get);
    put<api::fn::LibpartDetailsGet>(table, api::LibpartDetailsGet, &details_get);
    put<api::fn::LibpartParamsGet>(table, api::LibpartParamsGet, &params_get);
    put<api::fn::LibpartSectionList>(table, api::LibpartSectionList, &section_list);
    put<api::fn::LibpartSectionUpdate>(table, api::LibpartSectionUpdate, &section_update);
    put<api::fn::LibpartParamSectionBuild>(table, api::LibpartParamSectionBuild, &param_section_build);
    put<api::fn::LibpartCreate>(table, api::LibpartCreate, &libpart_create);
    put<api::fn::LibpartSectionAdd>(table, api::LibpartSectionAdd, &section_add);
    put<api::fn::LibpartSave>(table, api::LibpartSave, &libpart_save);
}

}  // namespace host::services
