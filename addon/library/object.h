// The wrapper of a placed GDL object (host element type 6), through which the framing
// commands place and change every frame, member, marker, label, cutting-list and truck
// drop-off object. It keeps the object part of the host's element record (328 bytes);
// a new object is made from a library part by the factory of the library-part base,
// given its position, rotation and sizes and its parameters, placed in the project, and
// stored back with the values that the part's own parameter script computes. It also
// answers the geometry of its axis, its height (the GDL parameter "zzyzx") and a move by
// a host element edit.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "api/host_records.h"
#include "api/record.h"
#include "geometry/line.h"
#include "geometry/point.h"
#include "library/lib_part.h"

namespace Archi_frame {

class Archi_attribute;
class Archi_dimension_point;
class Archi_layer;

using object_record = api::Record<api::rec::element::ObjectPart>;

class Archi_object : public Archi_lib_part {
public:
    Archi_object(const host_record& record, Archi_drawing* drawing, const host_pick* pick);
    // As above, and the parameters from the memo's parameter handle.
    Archi_object(const host_record& record, const host_memo& memo, Archi_drawing* drawing);
    // Parameters copied, gables empty, record block and loaded flag copied.
    Archi_object(const Archi_object& other);
    Archi_object& operator=(const Archi_object&) = delete;
    ~Archi_object() override;

    // A new copy the caller owns.
    std::unique_ptr<Archi_object> copy() const;

    // The element factory's creator of host element type 6.
    static Archi_element* create_from_element(const host_record& record, Archi_drawing* drawing,
                                              const host_pick* pick);
    // The creator of library-part kind 4: an unplaced object with the host's default
    // object settings for the part; null when the host gives no defaults.
    static std::unique_ptr<Archi_lib_part> create_default_for_part(const void* record1344, std::uint32_t variation);
    static Archi_object* as_object(Archi_element* element);
    static const Archi_object* as_object(const Archi_element* element);

    // Element slots.
    bool store(const host_record* template_record = nullptr, host_memo* memo = nullptr) override;
    bool replace(Archi_drawing* drawing = nullptr) override;
    bool refresh() override;
    const Archi_attribute* fill_attribute(std::uint32_t selector = 0) const override;
    std::int16_t fill_index(std::uint32_t selector = 0) const override;
    bool size_a(double& out) const override;
    bool size_b(double& out) const override;
    bool height(double& out) const override;
    // The midpoint of the insertion point and the end point (z of `out` kept).
    bool position(Archi_point& out) const override;
    std::string name() const override;
    void set_name(const std::string& name) override;
    bool uses_pen(const Archi_attribute& a) const override;
    bool uses_material(const Archi_attribute& a) const override;
    bool uses_line_type(const Archi_attribute& a) const override;
    bool uses_fill(const Archi_attribute& a) const override;
    bool uses_composite(const Archi_attribute& a) const override;
    void set_pen(const Archi_attribute& a) override;
    void set_material(const Archi_attribute& a) override;
    void set_line_type(const Archi_attribute& a) override;
    void set_fill(const Archi_attribute& a) override;
    void set_composite(const Archi_attribute& a) override;

    // Archi_lib_part::library_index: the library-index field of the object's record.
    std::uint32_t& library_index() override;

    // The object's own virtual functions.
    virtual void set_material_index(const Archi_attribute& a);
    virtual void set_fill_index(const Archi_attribute& a);
    virtual void set_fill_index_2(const Archi_attribute& a);
    virtual void set_line_type_index(const Archi_attribute& a);
    virtual void set_pen_1(const Archi_attribute& a);
    virtual void set_pen_2(const Archi_attribute& a);
    virtual void set_pen_3(const Archi_attribute& a);
    virtual void set_pen_4(const Archi_attribute& a);

    // Record accessors. Angle, ratios, level, position and mirrored flag mark the object
    // changed; the option flags do not (they are set before the first write).
    double angle() const;
    void set_angle(double angle);
    double x_ratio() const;
    void set_x_ratio(double ratio);
    double y_ratio() const;
    void set_y_ratio(double ratio);
    double level() const;
    void set_level(double level);
    Archi_point position() const;  // x, y of the insertion point, z the level
    void set_position(const Archi_point& p);
    bool is_mirrored() const;
    void set_mirrored(bool mirrored);
    void set_option_flag_1(std::uint8_t value);
    void set_option_flag_2(std::uint8_t value);
    void set_option_flag_3(std::uint8_t value);
    void set_option_flag_4(std::uint8_t value);
    // Option flag 1 to 4 as stored; 0 for another number.
    std::uint8_t option_flag(int which) const;
    // Nothing for null; else the layer's index, without its sign, into the header.
    void put_on_layer(const Archi_layer* layer);

    // Geometry in plan, in model units.
    bool has_fixed_size() const;
    // The insertion point moved by the width along the rotated x axis (reversed when
    // mirrored), z the level.
    Archi_point end_point() const;
    Archi_segment axis() const;
    double width() const;
    double elevation(bool with_story) const;

    // The "zzyzx" length parameter at (0, 0); false when missing or not a length.
    bool set_height(double height);

    // Writes record and memo; with refresh, rereads the parameters as the part's script
    // leaves them and writes again.
    bool store_and_refresh(const host_record* mask, host_memo* memo, bool refresh);
    // As store and replace, but the parameters reread from the host are not written again:
    // for a part whose script, run on the values it left, leaves them as they are, the second
    // write of store and replace changes nothing.
    bool store_and_reread();
    bool replace_and_reread(Archi_drawing* drawing = nullptr);
    // Moves the placed object by a host element edit; the record follows with the next store.
    bool move_to(const Archi_point& target);
    // As replace, but changes the element in place with every field and memo part, and
    // without refresh.
    bool change_element(Archi_drawing* drawing);
    // This object takes the parameter values of another placed element of the same part;
    // false when the parts differ or the values cannot be had.
    bool fill_memo_of_same_part(Archi_lib_part& other);

    // Hotspots (object_hotspots.cpp), read from the host by number from 1. The searches
    // ask for hotspots 1, 2, ... up to the first the host cannot give or the first past
    // `limit` (0: no limit), keep the first of equally good ones, and answer false, with
    // `out` untouched, when they considered none.
    bool hotspot_point(std::int32_t n, Archi_dimension_point& out) const;
    // Nearest in plan; nearest along x (then y), or along y (then x), at 5 decimals.
    bool nearest_hotspot(const Archi_point& p, Archi_dimension_point& out, std::int32_t limit) const;
    bool nearest_hotspot_in_x(const Archi_point& p, Archi_dimension_point& out, std::int32_t limit) const;
    bool nearest_hotspot_in_y(const Archi_point& p, Archi_dimension_point& out, std::int32_t limit) const;
    // The extremes: the first key, then the second on an equal first key.
    bool hotspot_min_x_min_y(Archi_dimension_point& out, std::int32_t limit) const;
    bool hotspot_min_x_max_y(Archi_dimension_point& out, std::int32_t limit) const;
    bool hotspot_max_x_min_y(Archi_dimension_point& out, std::int32_t limit) const;
    bool hotspot_max_x_max_y(Archi_dimension_point& out, std::int32_t limit) const;
    bool hotspot_max_y_min_x(Archi_dimension_point& out, std::int32_t limit) const;
    bool hotspot_max_y_max_x(Archi_dimension_point& out, std::int32_t limit) const;
    bool hotspot_min_y_min_x(Archi_dimension_point& out, std::int32_t limit) const;
    bool hotspot_min_y_max_x(Archi_dimension_point& out, std::int32_t limit) const;
    // The box of hotspots 1 to `limit` (0 asks for none: both corners at the origin) and its centre.
    void hotspot_bounds(Archi_rect& out, std::int32_t limit) const;
    void hotspot_centre(Archi_point& out, std::int32_t limit) const;

    // The host's default object settings and its object settings dialog (object_settings.cpp).
    // This object's settings become the defaults; false, changing nothing, when no memo can be had.
    bool make_default(Archi_drawing* drawing);
    // The object's parameters become its part's defaults, and with `and_object_defaults`
    // the part with them the host's default object; the last result.
    bool save_as_part_defaults(bool and_object_defaults);
    // A new, unplaced object from the host's default object settings of the variation.
    static std::unique_ptr<Archi_object> create_from_defaults(std::uint32_t variation);
    // The user chooses and sets up an object in the host's dialog, starting from *object
    // when it holds one; with `check_layer` the chosen layer must be usable, and with
    // `keep_defaults` the host's default object settings are as before afterwards. The
    // new object, or null; *object then holds a copy of it. The caller owns both.
    static std::unique_ptr<Archi_object> edit_in_settings_dialog(std::unique_ptr<Archi_object>* object,
                                                                 bool use_own_id, bool keep_defaults,
                                                                 std::uint32_t variation, bool check_layer);
    // The alert for a layer the dialog's choice cannot use (kinds: 0 missing, 1 hidden,
    // 2 locked, 4 not in the workspace); true when the user chose to show or unlock it.
    // "Cancel" sets `error` to err::Cancelled.
    static bool layer_alert(GSErrCode& error, std::int16_t kind, const std::string& layer_name);
    // The layer of that name, created when the project has none; null when it cannot be.
    static std::unique_ptr<Archi_layer> find_or_create_layer(const std::string& name);

    const object_record& record() const { return record_; }

protected:
    object_record& record_block() { return record_; }

private:
    using block_write = std::function<bool(host_record& record, host_memo* memo)>;
    // One write of the record block with a memo (the given one, else one made from the
    // memo parts or read from the project); the block is taken back from the host's answer.
    bool write_block(host_memo* memo, const block_write& write);
    bool store_element(const host_record* mask, host_memo* memo);
    // The memo a write carries when none is given; false when none can be had.
    bool memo_for_write(host_memo& memo);
    bool refresh_parameters();
    void set_pen_field(std::size_t offset, const Archi_attribute& a);

    object_record record_;
};

// Keeps the host's default object settings as they were when it was made, and makes them
// the defaults again when it goes.
class object_defaults_saver {
public:
    object_defaults_saver();
    object_defaults_saver(const object_defaults_saver&) = delete;
    object_defaults_saver& operator=(const object_defaults_saver&) = delete;
    ~object_defaults_saver();

    bool saved() const { return saved_; }

private:
    host_record record_;
    host_memo memo_;
    bool saved_ = false;
};

// The object's parameters and gables into the caller's memo, else the object's memo read
// from the project; the caller's memo.
host_memo& fill_host_memo(Archi_object& object, host_memo& memo);

}  // namespace Archi_frame
