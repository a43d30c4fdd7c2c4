// The member criteria and the member filter: which framing-member objects or panel fills a
// member command works on.
#include "framing/members/member_filter.h"

#include <optional>
#include <utility>

#include "core/localised_strings.h"
#include "core/string_utils.h"
#include "drafting/hatch.h"
#include "framing/part_names.h"
#include "library/object.h"
#include "library/parameter.h"
#include "library/parameter_memo.h"

using namespace Archi_frame;

namespace {

// The argument of the host's selection query that the snapshot passes.
constexpr std::int32_t selection_query_flag = 1;

// An empty part matches every value, and so does an empty criterion text with any of the three
// operators that ignore case.
bool starts_with(const std::string& value, const std::string& part) {
    return value.size() >= part.size() && value.compare(0, part.size(), part) == 0;
}

bool ends_with(const std::string& value, const std::string& part) {
    // The size test has to come first: for the value "ab" and the part "xab" the unsigned
    // subtraction 2 - 3 would wrap round, and compare throws when its start lies beyond the end.
    return value.size() >= part.size() && value.compare(value.size() - part.size(), part.size(), part) == 0;
}

// The value at (0, 0) of an integer-family or real-family parameter as a double; a boolean
// (or switch) counts as 0 or 1. None for any other kind.
std::optional<double> number_value(const Archi_parameter& parameter) {
    if (const auto* p = dynamic_cast<const Archi_int_parameter*>(&parameter)) {
        std::int32_t v = 0;
        p->get(v, 0, 0);
        return double(v);
    }
    if (const auto* p = dynamic_cast<const Archi_real_parameter*>(&parameter)) {
        double v = 0.0;
        p->get(v, 0, 0);
        return v;
    }
    if (const auto* p = dynamic_cast<const Archi_bool_parameter*>(&parameter)) {
        bool v = false;
        p->get(v, 0, 0);
        return v ? 1.0 : 0.0;
    }
    return std::nullopt;
}

// The value at (0, 0) of a string parameter as narrow text; none for any other kind.
std::optional<std::string> text_value(const Archi_parameter& parameter) {
    const auto* p = dynamic_cast<const Archi_string_parameter*>(&parameter);
    if (!p) return std::nullopt;
    std::u16string v;
    p->get(v, 0, 0);
    return unicode_to_ansi(v);
}

}  // namespace

// Criteria.

member_criterion::member_criterion(std::string parameter, std::string op, std::string text)
    : kind_(text_kind), parameter_(std::move(parameter)), op_(std::move(op)), text_(std::move(text)) {}

// The second number matters to "><" alone; the other operators ignore it, so callers can leave it
// at its default.
member_criterion::member_criterion(std::string parameter, std::string op, double first, double second)
    : kind_(number_kind), parameter_(std::move(parameter)), op_(std::move(op)), first_(first), second_(second) {}

bool member_criterion::holds(Archi_parameter_memo& parameters) const {
    const Archi_parameter* parameter = parameters.find_parameter(parameter_);
    // This also fails the negative operators: an object without the parameter meets neither "is
    // not" nor "<>", so those select only objects that have it.
    if (!parameter) return false;
    if (kind_ == number_kind) {
        const std::optional<double> v = number_value(*parameter);
        // The optional is tested before it is read, so a parameter that is neither numeric nor
        // boolean fails here whatever the operator.
        return v && number_holds(*v);
    }
    if (kind_ == text_kind) {
        const std::optional<std::string> v = text_value(*parameter);
        return v && text_holds(*v);
    }
    return false;
}

bool member_criterion::text_holds(const std::string& value) const {
    // The two exact operators return before the case is folded: "Stud" fails "is" against "stud"
    // but meets "starts with" against "ST".
    if (op_ == "is") return value == text_;
    if (op_ == "is not") return value != text_;
    const std::string v = make_lower(value);
    const std::string t = make_lower(text_);
    if (op_ == "starts with") return starts_with(v, t);
    if (op_ == "ends with") return ends_with(v, t);
    if (op_ == "contains") return v.find(t) != std::string::npos;
    return false;
}

bool member_criterion::number_holds(double v) const {
    // The doubles are compared bit for bit in effect: a value computed as 0.1 + 0.2 fails "="
    // against 0.3 and meets "<>".
    if (op_ == "=") return v == first_;
    if (op_ == ">") return v > first_;
    if (op_ == ">=") return v >= first_;
    if (op_ == "<") return v < first_;
    if (op_ == "<=") return v <= first_;
    if (op_ == "<>") return v != first_;
    // Both bounds are excluded: with 2 and 5, the value 3 holds while 2 and 5 fail. Bounds given
    // in descending order let nothing through.
    if (op_ == "><") return first_ < v && v < second_;
    return false;
}

// The filter.

member_filter::member_filter(bool want_members) : want_members_(want_members) {}

bool member_filter::add_criterion(member_criterion criterion) {
    criteria_.push_back(std::move(criterion));
    return true;
}

void member_filter::set_layer(std::int32_t layer_index) { layer_index_ = layer_index; }

void member_filter::only_selected() {
    selection_mode_ = selected_only;
    take_selection();
}

void member_filter::only_unselected() {
    selection_mode_ = unselected_only;
    take_selection();
}

// The GUIDs are gathered when the test is set, so accept needs just a set lookup for an element
// and no host query during the walk. Both modes use the same snapshot and differ only in how
// passes_selection_test reads it. While the set is empty, selected-only accepts nothing and
// unselected-only turns nothing away.
void member_filter::take_selection() {
    std::vector<host_pick> picks;
    if (!host_selection_picks(selection_query_flag, picks)) return;
    for (const host_pick& pick : picks) selected_guids_.insert(pick.get<API_Guid>(api::rec::pick::Guid));
}

bool member_filter::accept(const Archi_element* element) {
    // The null test must stay first, because the selection test takes a reference. The selection
    // test applies to members and fills alike.
    if (!element || !passes_selection_test(*element)) return false;
    // For panels the cast serves as the type test, and the criteria are not consulted, even if
    // some were added.
    if (!want_members_) return dynamic_cast<const Archi_hatch*>(element) && on_wanted_layer(*element);
    return accepts_member(*element);
}

bool member_filter::passes_selection_test(const Archi_element& element) const {
    if (selection_mode_ == any_selection) return true;
    const bool selected = selected_guids_.count(element.guid()) != 0;
    return selection_mode_ == selected_only ? selected : !selected;
}

bool member_filter::on_wanted_layer(const Archi_element& element) const {
    return layer_index_ <= 0 || element.layer() == layer_index_;
}

bool member_filter::accepts_member(const Archi_element& element) const {
    // The criteria load the object's parameters, which changes the wrapper: the cursor
    // hands the filter a probe of its own that it discards after the test.
    auto* object = const_cast<Archi_object*>(Archi_object::as_object(&element));
    // The null test guards the part name call, and the part and layer tests run before the
    // criteria so that parameters are not loaded for objects that are turned away anyway.
    if (!object || object->part_name() != part_names::member::part || !on_wanted_layer(element)) return false;
    // The first criterion that fails ends the test. With no criteria the loop does nothing, and
    // every member object that got this far is accepted.
    for (const member_criterion& criterion : criteria_)
        if (!criterion.holds(*object)) return false;
    return true;
}
