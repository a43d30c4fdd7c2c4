#include "framing/placement/junction_end.h"

#include "library/object.h"
#include "services/string_utils.h"

using namespace Archi_frame;

junction_end::junction_end() : partner_text_(guid_to_string(API_Guid())) {}

junction_end::junction_end(const junction_end& other)
    : partner_frame_(other.partner_frame_ ? other.partner_frame_->copy() : nullptr),
      partner_text_(other.partner_text_),
      composite_name_(other.composite_name_),
      composite_guid_text_(other.composite_guid_text_),
      point_(other.point_),
      angle_(other.angle_),
      partner_thickness_(other.partner_thickness_),
      kind_(other.kind_),
      second_kind_(other.second_kind_),
      partner_flipped_(other.partner_flipped_),
      meeting_end_(other.meeting_end_),
      extra_ints_(other.extra_ints_),
      extra_lengths_(other.extra_lengths_),
      extra_texts_(other.extra_texts_) {}

junction_end& junction_end::operator=(const junction_end& other) {
    if (this != &other) {
        junction_end copy(other);
        std::swap(partner_frame_, copy.partner_frame_);
        partner_text_ = std::move(copy.partner_text_);
        composite_name_ = std::move(copy.composite_name_);
        composite_guid_text_ = std::move(copy.composite_guid_text_);
        point_ = copy.point_;
        angle_ = copy.angle_;
        partner_thickness_ = copy.partner_thickness_;
        kind_ = copy.kind_;
        second_kind_ = copy.second_kind_;
        partner_flipped_ = copy.partner_flipped_;
        meeting_end_ = copy.meeting_end_;
        extra_ints_ = std::move(copy.extra_ints_);
        extra_lengths_ = std::move(copy.extra_lengths_);
        extra_texts_ = std::move(copy.extra_texts_);
    }
    return *this;
}

junction_end::~junction_end() = default;
