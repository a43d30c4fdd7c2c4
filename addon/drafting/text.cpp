// The text: its record, its text memo and the plan box it covers.
#include "drafting/text.h"

#include <cmath>
#include <numbers>

#include "core/application.h"
#include "core/project.h"
#include "elements/plan.h"

namespace Archi_frame {

Archi_text::Archi_text() : Archi_record_element(element_type_drafting::text) {}

Archi_text::Archi_text(const host_record& record, Archi_drawing* drawing, const host_pick* pick)
    : Archi_record_element(record, drawing, pick) {}

// Starts from a new text record and overwrites only the fields the description covers; the numbers
// are byte offsets into it, so its layout must match them exactly.
Archi_text::Archi_text(const void* d, const std::string& text) : Archi_record_element(element_type_drafting::text) {
    set_field(tx::Field106, api::get<std::int16_t>(d, 24));
    set_field(tx::Font, api::get<std::int16_t>(d, 22));
    set_field(tx::Field116, api::get<std::int32_t>(d, 32));
    set_field(tx::Anchor, api::get<std::int32_t>(d, 28));
    set_field(tx::Angle, api::get<double>(d, 72));
    set_field(tx::Position, api::get<double>(d, 40));
    set_field(tx::Position + 8, api::get<double>(d, 48));
    set_field(tx::Width, api::get<double>(d, 64));
    set_field(tx::Height, api::get<double>(d, 56));
    // Takes the same description value as the height, so both fields start equal.
    set_field(tx::Field128, api::get<double>(d, 56));
    set_field(tx::Field216, std::uint8_t(0));
    set_field(tx::Field220, std::int32_t(1));
    set_text(text);
}

// The memo base starts fresh instead of being copied, and the flag is cleared explicitly so that
// the copy does not count as loaded.
Archi_text::Archi_text(const Archi_text& other) : Archi_memo(), Archi_record_element(other), Archi_text_memo(other) {
    set_loaded(false);
}

Archi_element* Archi_text::create_from_element(const host_record& record, Archi_drawing* drawing,
                                               const host_pick* pick) {
    return new Archi_text(record, drawing, pick);
}

// Bundles this object with its test for held text and its memo reader, for the three loading
// methods below. The lambdas capture this, so the rules must not outlive the text.
memo_rules Archi_text::rules() {
    return {*this, *this, [this] { return has_text(); }, [this](host_memo& m) { return Archi_text_memo::read_memo(m); }};
}

bool Archi_text::load_memo() { return rules().load(); }
bool Archi_text::reload_memo() { return rules().reload(); }
bool Archi_text::read_memo_from_host() { return rules().read_from_host(); }

bool Archi_text::write_memo_to_host(host_memo& memo) {
    // The text has to be loaded before it is written; when loading fails, the host memo is left
    // untouched.
    if (!load_memo()) return false;
    return Archi_text_memo::write_memo(memo);
}

namespace {
// A drawing scale of 100 gives 0.1, so a stored width of 50 becomes 5 in model units. The scale is
// read from the plan of project 0 at each call, so the model size follows a change of scale.
double plan_scale_factor() { return application().project(0).plan().drawing_scale() / 1000.0; }
}  // namespace

double Archi_text::model_width() const { return field<double>(tx::Width) * plan_scale_factor(); }
double Archi_text::model_height() const { return field<double>(tx::Height) * plan_scale_factor(); }

Archi_point Archi_text::position_value() const {
    return Archi_point(field<double>(tx::Position), field<double>(tx::Position + 8), 0.0);
}

void Archi_text::set_position(const Archi_point& p) {
    set_field(tx::Position, p.x());
    set_field(tx::Position + 8, p.y());
}

void Archi_text::set_size(double width, double height) {
    set_field(tx::Width, width);
    set_field(tx::Height, height);
}

Archi_point anchor_to_centre(std::int32_t code, double w, double h) {
    if (code < 0 || code > 8) return Archi_point(0.0, 0.0, 0.0);
    const int column = code % 3, row = code / 3;  // left, middle, right; top, middle, bottom
    // Code 0 (top left) gives (w/2, -h/2), as the centre lies right of and below the anchor; code
    // 5 (right, middle row) gives column 2, row 1 and so (-w/2, 0).
    return Archi_point((1 - column) * w / 2, (row - 1) * h / 2, 0.0);
}

bool Archi_text::text_box(Archi_rect& out) const {
    const double w = model_width(), h = model_height();
    const Archi_point d = anchor_to_centre(anchor(), w, h);
    const Archi_point p = position_value();
    // Brings the angle within one full turn; fmod keeps the sign, so a negative angle stays
    // negative.
    const double a = std::fmod(angle(), 2 * std::numbers::pi);
    // The box is first laid around the anchor point as if that were its centre; the anchor's
    // offset is added only after the growth for rotation.
    out = Archi_rect(Archi_point(p.x() - w / 2, p.y() - h / 2, 0.0), Archi_point(p.x() + w / 2, p.y() + h / 2, 0.0));
    out.grow_for_rotation(a);
    // The offset turns with the text before it moves the box. With anchor 0, w = 4, h = 2 and a
    // quarter turn, (2, -1) becomes (1, 2).
    out += Archi_point(d.x() * std::cos(a) - d.y() * std::sin(a), d.x() * std::sin(a) + d.y() * std::cos(a), 0.0);
    return true;
}

}  // namespace Archi_frame
