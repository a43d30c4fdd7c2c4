// The text wrapper, host type 15: a text in the memo, pen, font, an anchor on its box, an
// angle and a size in drawing units, from which the box the text covers in the plan is
// worked out with the plan's drawing scale.
#pragma once
#include <cstdint>

#include "api/drafting_records.h"
#include "drafting/record_element.h"
#include "geometry/point.h"

namespace Archi_frame {

namespace tx = api::rec::drafting::text;

class Archi_text : public Archi_record_element<api::rec::drafting::TextPart>, public Archi_text_memo {
public:
    Archi_text();
    Archi_text(const host_record& record, Archi_drawing* drawing, const host_pick* pick);
    // From an 80-byte text description and a text, over the host's default text settings.
    Archi_text(const void* description, const std::string& text);
    // The copy keeps the text and starts not loaded.
    Archi_text(const Archi_text& other);
    static Archi_element* create_from_element(const host_record& record, Archi_drawing* drawing,
                                              const host_pick* pick);

    // The plan box the text covers; always true.
    bool bounding_box(Archi_rect& out) const override { return text_box(out); }
    bool text_box(Archi_rect& out) const;
    bool uses_pen(const Archi_attribute& a) const override { return holds_attribute({tx::Pen}, a); }
    bool uses_font(const Archi_attribute& a) const override { return holds_attribute({tx::Font}, a); }
    void set_pen(const Archi_attribute& a) override { set_attribute_fields({tx::Pen}, a); }
    void set_font(const Archi_attribute& a) override { set_attribute_fields({tx::Font}, a); }
    virtual void set_font_1(const Archi_attribute& a) { set_attribute_fields({tx::Font}, a); }
    virtual void set_pen_1(const Archi_attribute& a) { set_attribute_fields({tx::Pen}, a); }

    bool load_memo() override;
    bool reload_memo() override;
    bool read_memo_from_host() override;
    bool write_memo_to_host(host_memo& memo) override;
    memo_rules rules();

    // Width and height in model units: the fields times the plan's drawing scale / 1000.
    double model_width() const;
    double model_height() const;
    Archi_point position_value() const;
    void set_position(const Archi_point& p);
    double angle() const { return field<double>(tx::Angle); }
    void set_angle(double a) { set_field(tx::Angle, a); }
    std::int32_t anchor() const { return field<std::int32_t>(tx::Anchor); }
    void set_anchor(std::int32_t code) { set_field(tx::Anchor, code); }
    void set_size(double width, double height);

protected:
    bool has_memo_parts() const override { return true; }
    bool write_own_memo(host_memo& memo) override { return write_memo_to_host(memo); }
    void after_refresh() override { set_loaded(false); }
};

// The offset from a text's anchor point to the centre of its box of size w x h, for the
// anchor codes 0-8 (top left to bottom right, row by row); (0, 0) for any other code.
Archi_point anchor_to_centre(std::int32_t code, double w, double h);

}  // namespace Archi_frame
