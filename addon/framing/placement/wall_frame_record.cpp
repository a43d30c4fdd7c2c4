// The record of one wall: its construction in the three ways the commands make it, the
// lazy lookups of the wall (with its composite) and of its frame, the accessors that run
// them, and the middle junctions. A frame is an object of the frame part linked to the
// wall; any other object linked to it is left alone.
#include "framing/placement/wall_frame_record.h"

#include <algorithm>

#include "attributes/attribute_wrappers.h"
#include "attributes/spec_cache.h"
#include "core/application.h"
#include "core/project.h"
#include "elements/element_links.h"
#include "elements/plan.h"
#include "elements/wall.h"
#include "framing/part_names.h"
#include "library/object.h"
#include "core/string_utils.h"

using namespace Archi_frame;

namespace {

// Reference-line location codes of a wall drawn from its other face: its composite's skins
// run the other way. Not the frame's flip value (wall_frame_record::flip_value): a code
// past 3 flips the frame but not the composite.
bool flipped_reference_line(std::int32_t location) { return location == 1 || location == 2; }

std::string string_parameter(Archi_object& object, const char* name) {
    return unicode_to_ansi(object.get_string(name, 0, 0));
}

}  // namespace

// All three lookup flags stay false, so the first accessor that needs the wall or the frame does
// the fetching, by this GUID.
wall_frame_record::wall_frame_record(const API_Guid& wall_guid)
    : wall_guid_(wall_guid), guid_text_(guid_to_string(wall_guid)) {}

// Members are initialized in declaration order, and has_frame_ is declared before frame_, so the
// null test runs before the pointer is moved away. Both frame flags start true, which makes
// find_frame return at once. Records made this way share one guid_text_, so a frame_record_map
// holds at most one of them.
wall_frame_record::wall_frame_record(std::unique_ptr<Archi_object> frame)
    : frame_looked_up_(true), end_junctions_read_(true), guid_text_(guid_to_string(API_Guid())), has_frame_(frame != nullptr),
      frame_(std::move(frame)) {
    if (!frame_) return;
    composite_name_ = string_parameter(*frame_, part_names::frame::composite_name);
    composite_guid_ = string_parameter(*frame_, part_names::frame::composite_guid);
}

// With wall_loaded_ set, load_wall leaves this wrapper alone. The GUID is taken from the wrapper
// before its text is made, because the later frame lookup and the map order depend on them.
wall_frame_record::wall_frame_record(std::unique_ptr<Archi_wall> wall)
    : wall_loaded_(true), wall_(std::move(wall)) {
    if (wall_) wall_guid_ = wall_->guid();
    guid_text_ = guid_to_string(wall_guid_);
    if (wall_) load_composite(*wall_);
}

// The lookup flags travel with what they describe, so a copy does not repeat a lookup that found
// nothing. The wall and frame wrappers are cloned, since each record owns its own.
wall_frame_record::wall_frame_record(const wall_frame_record& other)
    : wall_loaded_(other.wall_loaded_),
      frame_looked_up_(other.frame_looked_up_),
      end_junctions_read_(other.end_junctions_read_),
      layer_(other.layer_),
      wall_guid_(other.wall_guid_),
      guid_text_(other.guid_text_),
      composite_guid_(other.composite_guid_),
      composite_name_(other.composite_name_),
      wall_(other.wall_ ? other.wall_->copy() : nullptr),
      centre_line_(other.centre_line_),
      composite_flipped_(other.composite_flipped_),
      centre_line_ready_(other.centre_line_ready_),
      selected_(other.selected_),
      has_frame_(other.has_frame_),
      frame_(other.frame_ ? other.frame_->copy() : nullptr),
      frame_values_let_go_(other.frame_values_let_go_),
      written_partner_values_(other.written_partner_values_),
      placement_deferred_(other.placement_deferred_),
      deferred_placement_reached_(other.deferred_placement_reached_),
      deferred_partner_values_(other.deferred_partner_values_),
      deferred_position_(other.deferred_position_),
      start_junction_(other.start_junction_),
      end_junction_(other.end_junction_),
      start_joined_(other.start_joined_),
      end_joined_(other.end_joined_),
      junctions_(other.junctions_),
      openings_(other.openings_),
      openings_collected_(other.openings_collected_) {}

// Copy and swap: the target is untouched when the copy throws, and its former wrappers go
// with the temporary.
wall_frame_record& wall_frame_record::operator=(const wall_frame_record& other) {
    if (this == &other) return *this;
    wall_frame_record copy(other);
    std::swap(wall_loaded_, copy.wall_loaded_);
    std::swap(frame_looked_up_, copy.frame_looked_up_);
    std::swap(end_junctions_read_, copy.end_junctions_read_);
    std::swap(layer_, copy.layer_);
    std::swap(wall_guid_, copy.wall_guid_);
    std::swap(guid_text_, copy.guid_text_);
    std::swap(composite_guid_, copy.composite_guid_);
    std::swap(composite_name_, copy.composite_name_);
    std::swap(wall_, copy.wall_);
    std::swap(centre_line_, copy.centre_line_);
    std::swap(composite_flipped_, copy.composite_flipped_);
    std::swap(centre_line_ready_, copy.centre_line_ready_);
    std::swap(selected_, copy.selected_);
    std::swap(has_frame_, copy.has_frame_);
    std::swap(frame_, copy.frame_);
    std::swap(frame_values_let_go_, copy.frame_values_let_go_);
    std::swap(written_partner_values_, copy.written_partner_values_);
    std::swap(placement_deferred_, copy.placement_deferred_);
    std::swap(deferred_placement_reached_, copy.deferred_placement_reached_);
    std::swap(deferred_partner_values_, copy.deferred_partner_values_);
    std::swap(deferred_position_, copy.deferred_position_);
    std::swap(start_junction_, copy.start_junction_);
    std::swap(end_junction_, copy.end_junction_);
    std::swap(start_joined_, copy.start_joined_);
    std::swap(end_joined_, copy.end_joined_);
    outline_.clear();  // an assigned record, like a copied one, starts without an outline
    outline_built_ = false;
    std::swap(junctions_, copy.junctions_);
    std::swap(openings_, copy.openings_);
    std::swap(openings_collected_, copy.openings_collected_);
    return *this;
}

wall_frame_record::~wall_frame_record() = default;

// Two records with the same text count as equal, which is what limits frame_record_map to one per
// wall. The text of a record inside the map must not change, or the set's order no longer holds.
bool wall_frame_record::operator<(const wall_frame_record& other) const { return guid_text_ < other.guid_text_; }

// ---- lazy loaders ----

void wall_frame_record::load_wall() {
    if (wall_loaded_) return;
    wall_loaded_ = true;  // also when there is no wall: the lookup is not repeated
    if (wall_guid_.IsNull()) return;
    element_holder element(application().project().plan().element_by_guid(wall_guid_, element_type::wall));
    // The type is tested while the holder still owns the element; releasing first would lose an
    // element that is not a wall.
    if (!as_wall(element.get())) return;
    wall_.reset(as_wall(element.release()));
    load_composite(*wall_);
}

// A negative index is the composite's number with its sign turned: -12 asks for composite 12. The
// negation is done in int, so even -32768 gives 32768, which fits the unsigned 16-bit index. The
// cast gives null when the attribute found is of another class.
const Archi_comp_wall* composite_of_wall(const Archi_wall& wall) {
    const std::int16_t structure = wall.fill_index();
    if (structure >= 0) return nullptr;
    return dynamic_cast<const Archi_comp_wall*>(application().project().spec_cache().get_attribute(
        static_cast<std::uint16_t>(-structure), attribute_type::composite));
}

// Without a composite the name and GUID text keep what they held, while the flip is still taken
// from the wall's location code.
void wall_frame_record::load_composite(Archi_wall& wall) {
    if (const Archi_comp_wall* composite = composite_of_wall(wall)) {
        assign_ansi_string(composite_name_, composite->name());
        composite_guid_ = guid_to_string(composite->guid());
    }
    composite_flipped_ = flipped_reference_line(wall.reference_line_location());
}

// The flag is set last, so a lookup that throws is tried again on the next call; one that finds no
// frame is remembered.
void wall_frame_record::look_up_frame() {
    if (frame_looked_up_) return;
    frame_ = frame_of_wall(wall_guid_);
    has_frame_ = frame_ != nullptr;
    frame_looked_up_ = true;
}

// The end junctions are read once. Those set after the first call stay, but those set before it
// can be replaced by the rows of a frame it finds.
void wall_frame_record::find_frame() {
    look_up_frame();
    if (end_junctions_read_) return;
    if (frame_) {
        read_end_junction(true, start_junction_);
        read_end_junction(false, end_junction_);
    }
    end_junctions_read_ = true;
}

// Only the object's id is converted to upper case, so the constant must already be in upper case
// to match.
bool wall_frame_record::is_frame(const Archi_object& object) {
    return to_upper(object.parent_id()) == part_names::wall_frame_subtype_id;
}

// The filter accepts only elements that cast to an object, so the cast after release cannot drop a
// found element that nobody owns any more.
std::unique_ptr<Archi_object> wall_frame_record::frame_of_wall(const API_Guid& wall_guid) {
    element_holder found = first_linked_element(wall_guid, element_type::object, [](const Archi_element& element) {
        const Archi_object* object = Archi_object::as_object(&element);
        return object && is_frame(*object);
    });
    return std::unique_ptr<Archi_object>(Archi_object::as_object(found.release()));
}

// ---- accessors ----

bool wall_frame_record::has_frame() {
    // This tells what the lookup found. A frame object that create_frame_object has made is not
    // counted, and place_or_refresh relies on that to place it instead of rewriting it.
    find_frame();
    return has_frame_;
}

Archi_object* wall_frame_record::frame_object() {
    // This can make a new, unplaced frame object for a framed composite, and it sets the flip
    // values on a held one. A caller that only wants to look uses held_frame.
    create_frame_object();
    return frame_.get();
}

void wall_frame_record::let_go_of_frame_values() {
    // An unplaced frame has no stored values to read back, so it must keep those it holds.
    if (!frame_ || !frame_->is_placed()) return;
    // The summary has to be taken before the values go. If they are already gone, the earlier
    // summary stays.
    if (frame_->is_loaded()) written_partner_values_ = summarize_partner_frame(*frame_);
    frame_->let_go_of_memo();
    frame_values_let_go_ = true;
}

std::optional<partner_frame_summary> wall_frame_record::partner_values() {
    // While placement is deferred no frame object may be made here; the answer comes from the
    // deferred values.
    if (!placement_deferred_) create_frame_object();
    return held_partner_values();
}

std::optional<partner_frame_summary> wall_frame_record::held_partner_values() const {
    if (placement_deferred_) return deferred_partner_values_;
    if (!frame_) return std::nullopt;
    // Values read again since they were let go of are the frame's as it stands.
    if (frame_values_let_go_ && written_partner_values_ && !frame_->is_loaded()) return written_partner_values_;
    return summarize_partner_frame(*frame_);
}

void wall_frame_record::take_back_frame_values() {
    // frame_values_let_go_ stays true, so create_frame_object still does not set the flip again,
    // while held_partner_values goes back to reading the frame itself.
    if (frame_) frame_->load_memo();
}

Archi_wall* wall_frame_record::wall() {
    load_wall();
    return wall_.get();
}

bool wall_frame_record::composite_flipped() {
    load_wall();
    return composite_flipped_;
}

std::string wall_frame_record::composite_name() {
    // For a record made from a frame there is no wall to load, and the name read from the frame's
    // parameters stays.
    load_wall();
    return composite_name_;
}

std::string wall_frame_record::composite_guid_text() {
    load_wall();
    return composite_guid_;
}

double wall_frame_record::wall_thickness() {
    load_wall();
    return wall_ ? wall_->thickness() : 0.0;
}

std::string wall_frame_record::partner_text(bool side) {
    // Until this has run, the end junctions may be empty defaults although the wall has a frame.
    // True for side means the start.
    find_frame();
    return junction_at_end(side).partner_text();
}

// ---- middle junctions ----

void wall_frame_record::add_junction(junction_end junction) {
    // Both must match: a partner that meets this wall at two different points keeps two junctions.
    const bool known = std::any_of(junctions_.begin(), junctions_.end(), [&](const junction_end& j) {
        return j.partner_text() == junction.partner_text() && j.point() == junction.point();
    });
    if (!known) junctions_.push_back(std::move(junction));
}

void wall_frame_record::remove_junction(std::string partner_text) {
    // If the partner has two junctions, the second stays; an unknown partner changes nothing.
    auto it = std::find_if(junctions_.begin(), junctions_.end(),
                           [&](const junction_end& j) { return j.partner_text() == partner_text; });
    if (it != junctions_.end()) junctions_.erase(it);
}

void wall_frame_record::remove_junctions_with(const std::string& partner_text) {
    std::erase_if(junctions_, [&](const junction_end& j) { return j.partner_text() == partner_text; });
}

bool wall_frame_record::sync_junctions() {
    find_frame();
    // A frame object made but not found by the lookup leaves has_frame_ false, so its rows are not
    // read.
    if (!has_frame_ || !frame_) return false;
    read_junction_rows();
    return true;
}

// ---- frame_record_map ----

wall_frame_record* frame_record_map::insert(const wall_frame_record& record) {
    // A record already there is returned as it stands, without taking anything from the argument.
    // Searching by text first also avoids a deep copy.
    if (auto it = records_.find(record.guid_text()); it != records_.end()) return it->get();
    // The map holds its own copy, so later changes must go through the returned pointer. That
    // pointer stays valid through further inserts, until clear.
    return records_.insert(std::make_unique<wall_frame_record>(record)).first->get();
}

wall_frame_record* frame_record_map::find(const API_Guid& wall_guid) {
    auto it = records_.find(guid_to_string(wall_guid));
    return it == records_.end() ? nullptr : it->get();
}

wall_frame_record* frame_record_map::find(const std::string& wall_text) {
    API_Guid guid;
    // Turning the GUID back into text gives the spelling the keys use, so the caller's text need
    // not match it letter for letter.
    return guid.ConvertFromString(wall_text) ? find(guid) : nullptr;
}

// This must be called before a walk: a new or cleared map has its cursor at the end, where next
// gives null.
void frame_record_map::rewind() { cursor_ = records_.begin(); }

wall_frame_record* frame_record_map::next() {
    if (cursor_ == records_.end()) return nullptr;
    // The cursor moves on before the record is handed out. With A and C stored, a B inserted while
    // A is being handled is missed, because the cursor already stands on C.
    return (cursor_++)->get();
}

wall_frame_record* frame_record_map::next_selected() {
    while (cursor_ != records_.end() && !(*cursor_)->selected()) ++cursor_;
    // The cursor is now on a selected record or at the end, and next handles both. Both walks
    // share this one cursor, so they cannot be nested.
    return next();
}

void frame_record_map::clear() {
    records_.clear();
    // Clearing invalidates an iterator to a removed record, so the cursor must be set anew.
    cursor_ = records_.end();
}
