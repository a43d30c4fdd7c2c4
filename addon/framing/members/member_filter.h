// How the member commands pick the elements of an elevation they work on: a criterion is
// one test of one GDL parameter of a framing-member object, and a member filter is the
// element filter of the plan's cursor that accepts either the framing-member objects that
// meet all its criteria or the panel fills, optionally only on one layer and only among the
// selected (or the unselected) elements. A filter is built, given its criteria, layer and
// selection test, and handed to a member_list, which gives it to the cursor for its walk.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "elements/plan.h"
#include "platform/gsroot/Guid.hpp"

namespace Archi_frame {
class Archi_parameter_memo;
}

// One test of one parameter of a member object. A text criterion compares a string
// parameter: "is" and "is not" exactly, "starts with", "ends with" and "contains" without
// regard to case. A number criterion compares an integer or real parameter as a double
// without tolerance: "=", ">", ">=", "<", "<=", "<>", and "><" strictly between `first`
// and `second`. Any other operator, a missing parameter or one of another kind fails.
class member_criterion {
public:
    // The host's parameter type codes that name the two kinds of criterion.
    static constexpr std::int32_t text_kind = 12;
    static constexpr std::int32_t number_kind = 2;

    member_criterion(std::string parameter, std::string op, std::string text);
    member_criterion(std::string parameter, std::string op, double first, double second = 0.0);

    std::int32_t kind() const { return kind_; }
    const std::string& parameter() const { return parameter_; }
    const std::string& op() const { return op_; }
    const std::string& text() const { return text_; }
    double first() const { return first_; }
    double second() const { return second_; }

    // Whether the parameters meet the criterion (the named parameter looked up without
    // regard to case, the parameters loaded when needed); never throws for a missing or
    // differently typed parameter.
    bool holds(Archi_frame::Archi_parameter_memo& parameters) const;

private:
    bool text_holds(const std::string& value) const;
    bool number_holds(double value) const;

    std::int32_t kind_ = text_kind;
    std::string parameter_;
    std::string op_;
    std::string text_;
    double first_ = 0.0;
    double second_ = 0.0;
};

class member_filter : public Archi_frame::Screen_elem {
public:
    // The selection tests.
    static constexpr std::int32_t any_selection = 0;
    static constexpr std::int32_t selected_only = 1;
    static constexpr std::int32_t unselected_only = 2;

    // true: framing-member objects; false: panel fills. No criteria, any layer, no
    // selection test.
    explicit member_filter(bool want_members);

    // Appends the criterion; all must hold (member objects only). Always true.
    bool add_criterion(member_criterion criterion);
    // Only elements on that layer; 0 or less: any layer.
    void set_layer(std::int32_t layer_index);
    // Only the elements selected (or not selected) in the host now: the selection is
    // taken when the test is set, later changes of it do not reach the filter.
    void only_selected();
    void only_unselected();

    bool accept(const Archi_frame::Archi_element* element) override;
    bool members_wanted() const { return want_members_; }

    const std::vector<member_criterion>& criteria() const { return criteria_; }
    std::int32_t layer() const { return layer_index_; }
    std::int32_t selection_mode() const { return selection_mode_; }

private:
    // Adds the GUIDs of the host's current selection to the snapshot; a failed query
    // leaves it as it was.
    void take_selection();
    bool passes_selection_test(const Archi_frame::Archi_element& element) const;
    bool on_wanted_layer(const Archi_frame::Archi_element& element) const;
    bool accepts_member(const Archi_frame::Archi_element& element) const;

    std::vector<member_criterion> criteria_;
    std::int32_t layer_index_ = 0;
    bool want_members_ = true;
    std::set<API_Guid> selected_guids_;
    std::int32_t selection_mode_ = any_selection;
};
