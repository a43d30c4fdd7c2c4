// The cursor over the host's element database. Commands never walk the database
// themselves: they fix a type and filters on the project's plan, walk the matching
// elements (the whole database, type after type and index after index, or only the
// host's selection loaded as a pick list), ask for wrappers of the current element, and
// write records back through it. The factory map makes the wrapper of each host type.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "api/core_records.h"
#include "api/host_records.h"
#include "api/record.h"
#include "api/services_records.h"
#include "core/database.h"
#include "elements/element.h"
#include "platform/gsroot/Guid.hpp"

namespace Archi_frame {

class Archi_element_set;
class Archi_path;
class Archi_rect;
class Archi_select;

using database_info_record = api::Record<api::rec::database_info::Size>;
using database_id = std::array<unsigned char, api::rec::database_info::IdSize>;
using param_result = api::Record<api::rec::param_result::Size>;

// A command's own element filter, plugged into the cursor. The drawing that holds one
// owns it and deletes it through this base.
class Screen_elem {
public:
    virtual bool accept(const Archi_element* element) = 0;
    virtual ~Screen_elem() = default;
};

// Makes the wrapper of a host element record, or none when it declines the record.
using element_factory = Archi_element* (*)(const host_record& record, Archi_drawing* drawing, const host_pick* pick);
// The process-wide map from host element type id to factory. Classes enter their factory
// as they are built (register_element_factory); types without one are passed over.
std::map<std::uint32_t, element_factory>& element_factory_map();
// What enters the factory of every element class that is built: the composition root,
// which knows the classes of every layer, gives it when the add-on's code is loaded
// (app/element_factories.h); the first drawing made calls it while the map is empty.
using element_factory_filler = void (*)(std::map<std::uint32_t, element_factory>& map);
void set_element_factory_filler(element_factory_filler filler);
void register_element_factory(std::uint32_t type, element_factory factory);
element_factory factory_of(std::uint32_t type);

// Deletes the elements the headers name (by GUID, or by type and index when the GUID is
// null) in one host call; false when the host refuses or no handle can be had.
bool delete_headers_in_host(const std::vector<host_header>& headers);

// The pick records of the host's current selection, in selection order (`flag` is the
// host's selection-get argument); false, `out` untouched, when nothing is selected or the
// host cannot say.
bool host_selection_picks(std::int32_t flag, std::vector<host_pick>& out);

// The walk's type order: t + 1 up to the highest type, then 0 (the end); and back.
std::uint32_t next_element_type(std::uint32_t type);
std::uint32_t previous_element_type(std::uint32_t type);

// What the cursor asks of a cut-plane wrapper (cut planes and elevations) to find the one
// behind a section or elevation window.
class Archi_cut_plane_source {
public:
    virtual ~Archi_cut_plane_source() = default;
    // The id of the database the plane links to (the 8-byte id of the database info).
    virtual database_id linked_database() const = 0;
    virtual bool looks_forward() const = 0;
    // The plane's line; null when it cannot be read.
    virtual const Archi_path* cut_path() = 0;
};

class Archi_drawing : public Archi_database {
public:
    Archi_drawing(Archi_project* owner, std::uint32_t tag, bool empty);
    ~Archi_drawing() override;
    Archi_drawing(const Archi_drawing&) = delete;
    Archi_drawing& operator=(const Archi_drawing&) = delete;

    // The drawing's operations, which subclasses may override.
    bool first() override;
    bool last() override;
    bool next() override;
    bool previous() override;
    virtual bool read_at(std::uint32_t index, std::uint32_t type);
    virtual bool read_record(host_record& record);
    virtual void set_position(std::uint32_t index);
    virtual bool seek(std::uint32_t start, std::uint32_t forward);
    virtual bool filter_test(const host_record& record);
    virtual bool read_by_guid(host_record& record, const API_Guid& guid, std::uint32_t type, bool skip_checks,
                              bool unused = false);
    virtual bool read_by_index(host_record& record, std::uint32_t index, std::uint32_t type, bool header_only,
                               bool from_pick_list);
    virtual std::int32_t count();
    virtual Archi_element* element_by_guid(const API_Guid& guid, std::uint32_t type);
    virtual Archi_element* element_at(std::uint32_t index, std::uint32_t type);
    virtual Archi_element* current_element();
    virtual void owned_element_by_guid(element_holder& out, const API_Guid& guid, std::uint32_t type);
    virtual void owned_element_at(element_holder& out, std::uint32_t index, std::uint32_t type);
    virtual bool create_with_marker(host_record& record, const host_memo* memo, const host_record* marker,
                                    const host_memo* marker_memo, const host_record* second = nullptr,
                                    const host_memo* second_memo = nullptr);
    virtual bool create_record(host_record& record, const host_memo* memo);
    virtual bool change_elements(host_record& record, const host_record* template_record, const host_memo* memo,
                                 const host_record* mask = nullptr);
    virtual bool change_record(host_record& record, const host_memo* memo);
    virtual bool read_header(host_record& record);
    virtual bool set_filter(std::uint32_t flags, std::uint32_t type, Screen_elem* filter, std::uint32_t variation);
    virtual std::int32_t enable_count_cache();
    virtual void disable_count_cache();
    virtual bool use_selection();
    virtual void use_all();
    virtual bool set_selection(Archi_select* selection);
    virtual void clear_selection_list();
    virtual bool add_to_selection_list(const Archi_element& element);
    virtual bool accepts(const Archi_element& element);
    virtual std::int32_t selection_count();
    virtual bool collect(Archi_select* selection);
    virtual void deselect_all();
    virtual bool read_guid(const API_Guid& guid, std::uint32_t type);
    virtual double drawing_scale();
    virtual bool set_drawing_scale(double scale);

    // Element writes and reads besides the walk.
    bool fetch_memo(const host_record& record, host_memo& memo, std::uint32_t mask);
    bool get_parameters(const host_record& record, param_result& result);
    bool delete_header(const host_header& header);
    bool delete_headers(const std::vector<host_header>& headers);
    bool release_elements(const Archi_select* selection);
    bool reserve_elements(const Archi_select* selection, void* argument);
    bool change_defaults(const host_record& record, const host_memo* memo);
    std::uint32_t element_sets_of(std::vector<std::unique_ptr<Archi_element_set>>& out, const Archi_element* element);

    // Databases and windows.
    bool change_database();
    bool restore_database();
    bool change_window_default();
    bool database_info(database_info_record& out);
    bool window_info(database_info_record& out);
    bool set_database(const database_info_record& info);
    bool set_database_by_id(std::uint32_t type, const database_id& id);
    bool set_window(const database_info_record& info);
    bool set_window_by_id(std::uint32_t type, const database_id& id);
    bool database_ids(std::uint32_t code, std::vector<database_id>& out);
    // The path of the cut plane behind the current section or elevation window, reversed
    // when the plane looks backward; a copy the caller owns, none for another window.
    std::unique_ptr<Archi_path> window_cut_plane_memo();
    void rebuild();
    void rebuild_database();
    bool zoom();
    Archi_rect zoom_box();
    bool zoom_to_box(const Archi_rect& box);
    bool doom_command();
    // Writes the project's second line type back into the project as the add-on reads it
    // (the attribute walk's first line type, then the next); false at the first step that fails.
    bool store_next_line_type();

    // The cursor's state.
    std::uint32_t tag() const { return tag_; }
    const host_record& current_record() const { return current_; }
    std::int32_t current_index() const { return current_index_; }
    std::uint32_t current_type() const { return current_type_; }
    std::uint32_t fixed_type() const { return fixed_type_; }
    std::uint32_t filter_flags() const { return filter_flags_; }
    bool pick_list_in_use() const { return pick_list_in_use_; }
    const std::vector<host_pick>& pick_list() const { return pick_list_; }
    bool database_changed() const { return database_changed_; }

private:
    const host_pick* current_pick() const;
    Archi_element* make_element(const host_record& record, const host_pick* pick);
    bool host_count(std::uint32_t type, std::int32_t& n) const;

    std::uint32_t tag_ = 0;
    host_record current_;
    database_info_record saved_database_;
    std::int32_t current_index_ = 0;
    std::int32_t cached_count_ = 0;
    std::uint32_t current_type_ = 1;
    std::uint32_t cached_count_type_ = 0;
    std::uint32_t fixed_type_ = 0;
    std::uint32_t filter_flags_ = 0;
    std::uint32_t variation_ = 0;
    std::unique_ptr<Screen_elem> screen_;
    bool database_changed_ = false;
    bool pick_list_in_use_ = false;
    std::vector<host_pick> pick_list_;
};

// The project's floor plan: the one cursor every command shares.
class Archi_plan : public Archi_drawing {
public:
    Archi_plan(Archi_project* owner, std::uint32_t tag, bool empty) : Archi_drawing(owner, tag, empty) {}
};

}  // namespace Archi_frame
