// The find-and-select tests' host: the member tests' elevation, members that carry a type,
// use, description, treatment, grade and length each, and the palette opened from the
// menu and used as the user uses it (between commands, through the host).
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/addon_menu.h"
#include "core/string_utils.h"
#include "framing/part_names.h"
#include "platform/dg/DG.hpp"
#include "platform/gsroot/GSCharCode.hpp"
#include "tests/members/member_list_fixture.h"

namespace find_select_test {

inline const std::string palette = "Find and Select Members";

// Items of the palette: the first item of each row, the counts and the buttons.
namespace item {
constexpr short type_row = 1, use_row = 5, description_row = 9, treatment_row = 13, grade_row = 17, length_row = 21;
constexpr short length_first = 23, length_second = 24;
constexpr short selected = 27, editable = 29;
constexpr short remove = 31, add = 33;
}  // namespace item

// What a member carries.
struct member_texts {
    const char* preset = "Stud 90x45";
    const char* purpose = "Stud";
    const char* description = "";
    const char* treatment = "";
    const char* grade = "MSG8";
    double length = 2.4;
    std::int16_t layer = member_list_test::plain_layer;
};

class Find_select : public member_list_test::Member_host {
protected:
    void TearDown() override {
        EXPECT_FALSE(host().escaped_exception()) << *host().escaped_exception();
        member_list_test::Member_host::TearDown();
    }

    std::unique_ptr<Archi_frame::Archi_object> member(double x, const member_texts& t = {}) {
        namespace pm = part_names::member;
        return place(pm::part, x, t.layer, [&](Archi_frame::Archi_object& o) {
            o.set_string(pm::member_preset, Archi_frame::to_unicode(t.preset));
            o.set_string(pm::member_purpose, Archi_frame::to_unicode(t.purpose));
            o.set_string(pm::member_description, Archi_frame::to_unicode(t.description));
            o.set_string(pm::member_treatment, Archi_frame::to_unicode(t.treatment));
            o.set_string(pm::member_grade, Archi_frame::to_unicode(t.grade));
            o.set_length(pm::member_length, t.length);
        });
    }

    void open_palette() {
        ASSERT_EQ(host().menu_command(Archi_frame::addon_menu_id(), Archi_frame::menu_item::find_and_select_members), 0);
        ASSERT_TRUE(view()) << "the palette is not open";
    }

    // The palette as the user sees it now; none when it is not open.
    std::optional<DG::DialogView> view() {
        for (short id : DG::OpenDialogs())
            if (auto v = DG::ViewDialog(id); v && GS::UTF16ToUTF8(v->title) == palette) return v;
        return std::nullopt;
    }
    const DG::ItemView& shown(const DG::DialogView& v, short number) { return v.items.at(std::size_t(number - 1)); }
    std::string text_of(short number) {
        const std::optional<DG::DialogView> v = view();
        return v ? GS::UTF16ToUTF8(shown(*v, number).text) : std::string("(palette closed)");
    }
    std::pair<std::string, std::string> counts() { return {text_of(item::selected), text_of(item::editable)}; }

    // The user's actions in the palette; each must fit it.
    void act(DG::DialogAction action) {
        std::string error;
        EXPECT_TRUE(host().palette_action(palette, action, &error)) << error;
    }
    void act(DG::DialogAction::Kind kind, short number, const std::string& text = {}, double value = 0) {
        act(DG::DialogAction{kind, number, GS::UTF8ToUTF16(text), value, 0});
    }
    void check(short number, bool on = true) { act(DG::DialogAction::Kind::Check, number, {}, on ? 1 : 0); }
    void choose(short popup, const std::string& text) { act(DG::DialogAction::Kind::Select, popup, text); }
    void type(short field, const std::string& text) { act(DG::DialogAction::Kind::SetText, field, text); }
    void set_number(short field, double value) { act(DG::DialogAction::Kind::SetValue, field, {}, value); }
    void click(short number) { act(DG::DialogAction::Kind::Click, number); }
    void close_palette() { act(DG::DialogAction::Kind::Close, 0); }

    // The selection's elements among `elements`, as indices into it, in the order given.
    template <typename Elements>
    std::vector<int> selected_among(const Elements& elements) {
        std::vector<int> out;
        for (std::size_t i = 0; i < elements.size(); ++i)
            for (const GS::Guid& g : host_selection())
                if (g == elements[i]->guid()) out.push_back(int(i));
        return out;
    }
    // How many selection notices reached the add-on so far.
    int selection_notices() {
        int n = 0;
        for (const std::string& d : host().deliveries())
            if (d.rfind("selection ", 0) == 0 && d.find(" -> ") != std::string::npos) ++n;
        return n;
    }
};

}  // namespace find_select_test
