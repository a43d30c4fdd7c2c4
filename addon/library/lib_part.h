// The common base of the element wrappers whose host element places a library part
// (objects, lamps, windows, doors, zones): the library index of the placed part and,
// through the library cache, its definition; the element's GDL parameters and gables in
// one memo, read from the element's memo in the project or, while the element is not
// placed, from the part's default parameters; and the factory that makes the wrapper of
// the right class for a part given by library index or by name. The class follows from
// the part's subtype: parts derived from the host's standard light, door, window and zone
// stamp parts become lamps, doors, windows and zones, all others objects.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "elements/element.h"
#include "elements/memo.h"
#include "library/parameter_memo.h"
#include "platform/gsroot/GSTypes.hpp"

namespace Archi_frame {

class Archi_library;
class Archi_libpart_definition;
class Archi_lib_part;

// Library-part types as the host numbers them; the factory's keys.
namespace libpart_kind {
constexpr std::uint32_t none = 0;
constexpr std::uint32_t window = 2;
constexpr std::uint32_t door = 3;
constexpr std::uint32_t object = 4;
constexpr std::uint32_t lamp = 5;
constexpr std::uint32_t zone = 6;
}  // namespace libpart_kind

// Makes a new, unplaced wrapper of one kind from a 1344-byte library-part record and a
// variation code; null when the host gives no default settings. The caller owns it.
using lib_part_creator = std::unique_ptr<Archi_lib_part> (*)(const void* record1344, std::uint32_t variation);
using lib_part_creator_map = std::map<std::uint32_t, lib_part_creator>;

// Enters the creator of every kind whose wrapper is built (lib_part_creators.cpp); the
// factory calls it once, while its map is empty. A kind without an entry makes nothing.
void fill_lib_part_creators(lib_part_creator_map& map);

// The host's default settings of element `type` and `variation`: a zeroed record and memo
// filled by the host; false (the memo freed) when it gives none. The memo is the caller's
// to free.
bool read_element_defaults(std::uint32_t type, std::uint32_t variation, host_record& record, host_memo& memo);

// What every kind's creator starts from: the defaults of `type` and `variation` with the
// has-memo flag set and, unless `index_offset` is 0, the part record's library index at
// that offset of the record; false when the host gives no defaults. The default memo is
// freed: its parameters are another part's, so a new wrapper loads its own part's
// defaults on first use.
bool default_record_for_part(std::uint32_t type, const void* record1344, std::uint32_t variation,
                             std::size_t index_offset, host_record& record);

class Archi_lib_part : public Archi_element, public Archi_parameter_memo, public Archi_gable_memo {
public:
    // A type only: no library index (the subclass keeps it in its record).
    explicit Archi_lib_part(std::uint32_t type);
    Archi_lib_part(std::uint32_t type, std::uint32_t library_index);
    Archi_lib_part(const host_record& record, std::uint32_t library_index, Archi_drawing* drawing,
                   const host_pick* pick);
    // The parameters are copied, the gables start empty, the library index is copied.
    Archi_lib_part(const Archi_lib_part& other);
    Archi_lib_part& operator=(const Archi_lib_part&) = delete;
    ~Archi_lib_part() override;

    // Archi_element::mark_changed, unchanged.
    void mark_changed() override;

    // The library-part protocol, which each part class overrides.
    // The part's definition from the project's library cache, asked anew on every call;
    // null when the library has none. The cache owns it: never delete or keep it.
    virtual Archi_libpart_definition* definition() const;
    // The library-index field of the subclass's host record.
    virtual std::uint32_t& library_index() = 0;
    virtual double default_a() const;  // 1.0 without a definition
    virtual double default_b() const;  // 0.0 without a definition
    virtual std::string part_name() const;
    virtual std::string unique_id() const;
    virtual std::string parent_id() const;
    // The element's parameters as the part's script leaves them (placed elements with a
    // drawing), else the part's defaults; the loaded flag.
    virtual bool read_parameters();

    // The memo: parameters and gables together, under one loaded flag.
    bool load_memo() override;
    bool reload_memo() override;
    bool read_memo_from_host() override;
    bool write_memo_to_host(host_memo& memo) override;
    // Every parameter change marks the element changed.
    void changed() override;
    std::string owner_name() const override { return part_name(); }

    // The part's default parameters replace the list; the loaded flag.
    bool read_default_parameters();
    // The list from a bare handle of 1080-byte records; the loaded flag.
    bool read_parameter_handle(GSHandle params);
    // A placed element lets go of its parameters and gables, which the next read takes
    // from the project again; one not placed keeps them, as they are nowhere else.
    void let_go_of_memo();

    // The library index the wrapper was made with (the value library_index() also holds).
    std::uint32_t part_index() const { return part_index_; }

    // The factory. Results belong to the caller.
    static void register_creators();
    // Enters (or, with null, removes) the creator of a kind.
    static void register_creator(std::uint32_t kind, lib_part_creator creator);
    static std::unique_ptr<Archi_lib_part> create_from_index(std::uint32_t library_index, std::uint32_t variation = 0);
    // A null library means the project's.
    static std::unique_ptr<Archi_lib_part> create_from_name(const std::string& name, Archi_library* library = nullptr,
                                                            std::uint32_t variation = 0);
    static std::uint32_t find_index(const std::u16string& name, Archi_library* library = nullptr);
    // The library-part kind (libpart_kind) of a part from its subtype.
    static std::uint32_t subtype_kind(const void* record1344);
    // Looks the standard subtype parts up by name and keeps their ids.
    static void load_subtype_ids();
    // The ids kept: door, window, light, zone (empty until found).
    static std::string subtype_id(std::uint32_t kind);

protected:
    void set_part_index(std::uint32_t library_index) { part_index_ = library_index; }
    // The placed element's parameters as the part's script leaves them, asked of its
    // drawing: the loaded flag, or none (the list untouched) when the element is not
    // placed, has no drawing or the host cannot give them.
    std::optional<bool> read_script_parameters();

private:
    std::uint32_t part_index_ = 0;
};

}  // namespace Archi_frame
