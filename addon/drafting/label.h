// The label wrapper, host type 16. A symbol label ('SYMB') shows a label library part
// whose parameters live in the memo; a text label ('TEXT') with text source 0 carries its
// own text there. A label names the element it labels and has a three-point leader.
// Placing or storing a symbol label reads back the parameters the host's part script left
// and stores them again, so the label carries what the part made of the values given.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "api/drafting_records.h"
#include "drafting/record_element.h"
#include "geometry/point.h"
#include "library/parameter_memo.h"

namespace Archi_frame {

namespace lb = api::rec::drafting::label;

class Archi_label : public Archi_record_element<api::rec::drafting::LabelPart>,
                    public Archi_parameter_memo,
                    public Archi_text_memo {
public:
    Archi_label();
    Archi_label(const host_record& record, Archi_drawing* drawing, const host_pick* pick);
    // The copy's memo parts start empty and not loaded.
    Archi_label(const Archi_label& other);
    static Archi_element* create_from_element(const host_record& record, Archi_drawing* drawing,
                                              const host_pick* pick);
    static Archi_label* as_label(Archi_element* element) { return dynamic_cast<Archi_label*>(element); }
    // A new, unplaced label from the host's label defaults; a symbol label takes the given
    // library part. Null when the host gives no defaults.
    static Archi_label* create_default(std::uint32_t variation, std::int32_t library_index);

    // One write, then for a symbol label the parameters read back and written again; false
    // when a write fails, the label cannot be located or its parameters cannot be read.
    bool store(const host_record* template_record = nullptr, host_memo* memo = nullptr) override;
    bool replace(Archi_drawing* drawing = nullptr) override;
    // A parameter changed through the memo marks the label changed.
    void changed() override { mark_changed(); }

    bool uses_pen(const Archi_attribute& a) const override { return holds_attribute({lb::Pen1, lb::Pen2, lb::Pen3}, a); }
    bool uses_font(const Archi_attribute& a) const override { return holds_attribute({lb::Font}, a); }
    void set_pen(const Archi_attribute& a) override { set_attribute_fields({lb::Pen1, lb::Pen2, lb::Pen3}, a); }
    void set_font(const Archi_attribute& a) override { set_attribute_fields({lb::Font}, a); }
    // The default parameters of the label's library part (symbol labels; false for others),
    // and the parameters as the host holds them for the placed label, or else the defaults.
    virtual bool read_default_parameters();
    virtual bool read_parameters();
    virtual void set_pen_2(const Archi_attribute& a) { set_attribute_fields({lb::Pen2}, a); }
    virtual void set_font_1(const Archi_attribute& a) { set_attribute_fields({lb::Font}, a); }
    virtual void set_pen_1(const Archi_attribute& a) { set_attribute_fields({lb::Pen1}, a); }
    virtual void set_pen_2_again(const Archi_attribute& a) { set_attribute_fields({lb::Pen2}, a); }

    bool load_memo() override;
    bool reload_memo() override;
    bool read_memo_from_host() override;
    bool write_memo_to_host(host_memo& memo) override;

    std::uint32_t label_variation() const { return field<std::uint32_t>(lb::Variation); }
    bool is_symbol() const { return label_variation() == lb::Symbol; }
    bool has_memo_content() const;
    // Symbol labels only; no change mark.
    void set_angle(double angle);
    double angle() const { return field<double>(lb::SymbolAngle); }
    void set_leader(const Archi_point& begin, const Archi_point& middle_offset, const Archi_point& end_offset);
    Archi_point leader_point(int which) const;  // 0 begin, 1 middle, 2 end
    double leader_angle() const;
    void attach_to(const Archi_element& element);
    void attach_to_guid(std::uint32_t type, const API_Guid& guid);
    std::uint32_t target_type() const { return field<std::uint32_t>(lb::TargetType); }
    API_Guid target_guid() const { return field<API_Guid>(lb::TargetGuid); }
    void set_text_source(std::int32_t source) { set_field(lb::TextSource, source); }
    void set_symbol_flag(std::uint8_t flag);
    std::int32_t library_index() const { return field<std::int32_t>(lb::LibraryIndex); }
    // Copies the appearance fields of another label's record.
    void copy_appearance(const host_record& other);

    // Text style (no change mark): text font index, text size, face bits (1 bold,
    // 2 italic), the label's pen, the switch before the text font, the switch after the pen.
    void set_font(std::int16_t font) { set_field(lb::TextFont, font); }
    std::int16_t text_font_index() const { return field<std::int16_t>(lb::TextFont); }
    void set_text_size(double size) { set_field(lb::TextSize, size); }
    double text_size() const { return field<double>(lb::TextSize); }
    void set_face(std::uint16_t face) { set_field(lb::TextFace, face); }
    std::uint16_t face() const { return field<std::uint16_t>(lb::TextFace); }
    void set_pen(std::int16_t pen) { set_field(lb::Pen3, pen); }
    void set_text_switch(std::uint8_t on) { set_field(lb::TextSwitch, on); }
    void set_record_switch(std::uint8_t on) { set_field(lb::RecordSwitch, on); }

    // The text font as the project's font attribute, by name; empty when the project has
    // none of that index. Setting by name stores the font's index when the project has it.
    std::string font_name() const;
    bool set_font_by_name(const std::string& name);

    // The parameters of the host's label defaults, when they are a symbol label with a memo.
    bool read_defaults_from_host();
    // The record changed in place, then stored once more.
    bool change_in_place();
    // The label's record and memo become the host's default label settings.
    bool make_default(Archi_drawing* drawing = nullptr);

protected:
    bool has_memo_parts() const override { return has_memo_content(); }
    bool write_own_memo(host_memo& memo) override { return write_memo_to_host(memo); }
    void after_refresh() override { set_loaded(false); }

private:
    bool read_parameter_records(const host_memo& memo) { return Archi_parameter_memo::read_memo(memo, 0); }
    // The single write of store and replace.
    bool store_once(const host_record* template_record, host_memo* memo) {
        return Archi_record_element::store(template_record, memo);
    }
    bool replace_once(Archi_drawing* drawing) { return Archi_record_element::replace(drawing); }
};

}  // namespace Archi_frame
