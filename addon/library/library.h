// The library parts the host has loaded for the project: a part's library index by name,
// file name or unique id; a part's definition in the class of its kind; a cursor over
// the parts that match a filter of type, name beginning and predicate. The library cache
// keeps one definition per library index and hands out copies of it.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/database.h"
#include "library/libpart_definition.h"

namespace Archi_frame {

class Archi_picture_part;

class Archi_project;

// A yes-or-no question about a definition, asked by the library's cursor filter.
class Archi_definition_predicate {
public:
    virtual ~Archi_definition_predicate() = default;
    virtual bool accept(Archi_libpart_definition& definition) = 0;
};

using definition_ptr = std::unique_ptr<Archi_libpart_definition>;
// Makes the definition of a kind from the host's library-part and details records.
using definition_maker = definition_ptr (*)(const void* record1344, const void* details3200);

class Archi_library : public Archi_database {
public:
    // Host library-part type codes the add-on uses (0 means any type in filters).
    static constexpr std::uint32_t type_window = 2, type_door = 3, type_object = 4, type_light = 5,
                                   type_room = 6, type_property = 7, type_plan_sign = 8, type_label = 9,
                                   type_macro = 10, type_picture = 11, type_last = 12;

    Archi_library();
    // Cursor on the first part the host can read.
    explicit Archi_library(Archi_project* owner);
    Archi_library(const Archi_library&) = delete;
    Archi_library& operator=(const Archi_library&) = delete;
    ~Archi_library() override;

    bool first() override;
    bool last() override;
    bool next() override;
    bool previous() override;
    // A new definition of the part at that index, or null; the caller owns it.
    virtual definition_ptr create_definition(std::uint32_t library_index);
    virtual definition_ptr definition_by_id(const std::string& unique_id);
    virtual definition_ptr definition_by_name(const std::u16string& name);
    // As definition_by_name, a name without "." being searched among pictures only.
    virtual definition_ptr definition_by_name_type11(const std::u16string& name);
    // The remembered number of parts, or the host's when none is remembered.
    virtual std::uint32_t count();
    // New filter (the predicate is taken over, may be null); the cursor goes to its first part.
    virtual bool set_filter(std::uint32_t type, std::unique_ptr<Archi_definition_predicate> predicate,
                            const std::u16string& name);
    virtual std::uint32_t update_count();
    virtual void reset_count() { cached_count_ = 0; }

    // The library index of the part of that name (a name with "." is a file name), 0
    // when the host finds none; type 11 restricts a document name to pictures.
    std::uint32_t find_index(const std::u16string& name, std::uint32_t type) const;
    std::uint32_t find_index_by_id(const std::string& unique_id) const;
    bool seek(std::uint32_t start, bool forwards);
    bool matches(const void* record1344);
    definition_ptr current_definition();
    std::u16string current_name();
    std::u16string current_file_name();
    std::uint32_t cursor() const { return cursor_; }

    // Kinds: the maker for a part's own id (never null: objects when no kind fits), the
    // subtype id of a type code, and the host's tests behind the kind test.
    static definition_maker definition_creator(const std::string& own_id);
    static std::string kind_id(std::uint32_t type);
    static bool is_of_kind(const std::string& kind_id, const std::string& own_id);
    static bool same_id(const std::string& kind_id, const std::string& own_id);
    static bool is_subtype(const std::string& own_id, const std::string& kind_id);
    static std::uint32_t next_type_code(std::uint32_t code) { return code >= type_last ? 0 : code + 1; }
    static std::uint32_t previous_type_code(std::uint32_t code) { return code == 0 || code > type_last ? type_last : code - 1; }

private:
    api::Record<api::rec::libpart::Size> current_;
    std::uint32_t cursor_ = 0;
    std::uint32_t cached_count_ = 0;
    std::unique_ptr<Archi_definition_predicate> predicate_;
    std::u16string name_filter_;
    std::uint32_t type_filter_ = 0;
};

// The unique ids of the host's standard subtypes, by kind (empty when the library has no
// such part), as the project's library names them; `looked_up` once they have been sought,
// so that a library without one of them is not searched again at every classification.
struct standard_subtype_ids {
    std::string door, window, light, zone;
    bool looked_up = false;
};

// The project's library with its definitions kept by library index, and the standard
// subtype ids that classify its parts. Both name parts of this project's libraries, so
// they live and go with the project context.
class Archi_lib_cache : public Archi_library {
public:
    Archi_lib_cache() = default;
    explicit Archi_lib_cache(Archi_project* owner) : Archi_library(owner) {}
    ~Archi_lib_cache() override;

    // A new copy of the cached definition (so every definition_by_* answers a copy).
    definition_ptr create_definition(std::uint32_t library_index) override { return copy_definition(library_index); }
    definition_ptr copy_definition(std::uint32_t library_index);
    // The cached definition, made on first request; null, and not kept, when the host
    // gives none. It stays the cache's until clear or forget.
    virtual Archi_libpart_definition* definition(std::uint32_t library_index);
    void clear();
    void forget(std::uint32_t library_index);
    std::size_t cached() const { return cache_.size(); }

    standard_subtype_ids& subtype_ids() { return subtype_ids_; }
    // The next classification looks the standard subtypes up again.
    void forget_subtype_ids() { subtype_ids_ = standard_subtype_ids{}; }

private:
    std::map<std::uint32_t, definition_ptr> cache_;
    standard_subtype_ids subtype_ids_;
};

// The part of that name among the loaded libraries of the open project, as a library
// picture is read from it (the image's picture part finder); null when none has it.
std::unique_ptr<Archi_picture_part> find_picture_part(const std::u16string& name);

}  // namespace Archi_frame
