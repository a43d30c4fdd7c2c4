#include "framing/placement/wall_frame_record.h"

#include "elements/wall.h"
#include "library/object.h"
#include "services/string_utils.h"

using namespace Archi_frame;

wall_frame_record::wall_frame_record(const API_Guid& wall_guid)
    : wall_guid_(wall_guid), guid_text_(guid_to_string(wall_guid)) {}

wall_frame_record::wall_frame_record(const wall_frame_record& other)
    : wall_loaded_(other.wall_loaded_),
      frame_looked_up_(other.frame_looked_up_),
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
      start_junction_(other.start_junction_),
      end_junction_(other.end_junction_),
      junctions_(other.junctions_),
      openings_(other.openings_) {}

wall_frame_record& wall_frame_record::operator=(const wall_frame_record& other) {
    if (this != &other) {
        wall_frame_record copy(other);
        this->~wall_frame_record();
        new (this) wall_frame_record(copy);
    }
    return *this;
}

wall_frame_record::~wall_frame_record() = default;

bool wall_frame_record::operator<(const wall_frame_record& other) const { return guid_text_ < other.guid_text_; }

// ---- frame_record_map ----

wall_frame_record* frame_record_map::insert(const wall_frame_record& record) {
    auto probe = std::make_unique<wall_frame_record>(record.wall_guid());
    if (auto it = records_.find(probe); it != records_.end()) return it->get();
    return records_.insert(std::make_unique<wall_frame_record>(record)).first->get();
}

wall_frame_record* frame_record_map::find(const API_Guid& wall_guid) {
    auto probe = std::make_unique<wall_frame_record>(wall_guid);
    auto it = records_.find(probe);
    return it == records_.end() ? nullptr : it->get();
}

void frame_record_map::rewind() { cursor_ = records_.begin(); }

wall_frame_record* frame_record_map::next() {
    if (cursor_ == records_.end()) return nullptr;
    return (cursor_++)->get();
}

wall_frame_record* frame_record_map::next_selected() {
    while (cursor_ != records_.end() && !(*cursor_)->selected()) ++cursor_;
    return next();
}

void frame_record_map::clear() {
    records_.clear();
    cursor_ = records_.end();
}
