// Texts and labels: the plan box of a text by anchor and angle, the text memo through the
// host, and the label's defaults, leader, target, memo kinds and text style.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "drafting/label.h"
#include "drafting/text.h"
#include "tests/drafting/drafting_fixture.h"

namespace {

using namespace drafting_test;
namespace tx = api::rec::drafting::text;
namespace lb = api::rec::drafting::label;
namespace mm = api::rec::memo;

// These tests build a text straight from a record or through its setters, so a wrong box points at
// the box arithmetic and not at the placing of an element.
class Text : public Drafting_host {
protected:
    // The record gets no position, so the expected boxes below take the anchor point as the
    // origin. Width and height are in drawing units and become plan units by scale / 1000.
    Archi_text text_at(std::int32_t anchor, double angle, double w, double h) {
        host_record r;
        r.set<std::int32_t>(tx::Anchor, anchor);
        r.set<double>(tx::Angle, angle);
        r.set<double>(tx::Width, w);
        r.set<double>(tx::Height, h);
        return Archi_text(r, &plan(), nullptr);
    }
    // The corners come out of scaling and rotation, so they are compared with a tolerance and not
    // for equality.
    static void expect_box(const Archi_rect& box, double x0, double y0, double x1, double y1) {
        EXPECT_NEAR(box.min(0), x0, 1e-12);
        EXPECT_NEAR(box.min(1), y0, 1e-12);
        EXPECT_NEAR(box.max(0), x1, 1e-12);
        EXPECT_NEAR(box.max(1), y1, 1e-12);
    }
};

// At 1:100 a width of 10 gives 10 * 100 / 1000 = 1.0 and a height of 5 gives 0.5. Anchor 4 spreads
// them evenly about the origin; anchor 0 puts the top left there, so the box runs down to y =
// -0.5.
TEST_F(Text, TheBoxLiesOnTheAnchorPointAtTheDrawingScale) {
    ASSERT_DOUBLE_EQ(plan().drawing_scale(), 100.0);
    Archi_rect centre, top_left;
    ASSERT_TRUE(text_at(4, 0.0, 10, 5).bounding_box(centre));
    expect_box(centre, -0.5, -0.25, 0.5, 0.25);
    ASSERT_TRUE(text_at(0, 0.0, 10, 5).bounding_box(top_left));
    expect_box(top_left, 0.0, -0.5, 1.0, 0.0);
}

TEST_F(Text, EveryAnchorPutsItsPointOnTheMatchingPlaceOfTheBox) {
    const double w = 1.0, h = 0.5;  // 10 x 5 drawing units at 1:100
    // Codes run row by row from the top left. Code 5 has column 2 and row 1: the box spans x from
    // -1.0 to 0 and its top is at 0.25, so -1.0 + 2 * 1.0 / 2 and 0.25 - 1 * 0.5 / 2 both give 0.
    for (std::int32_t code = 0; code <= 8; ++code) {
        Archi_rect box;
        text_at(code, 0.0, 10, 5).text_box(box);
        const int column = code % 3, row = code / 3;
        EXPECT_NEAR(box.min(0) + column * w / 2, 0.0, 1e-12) << code;
        EXPECT_NEAR(box.max(1) - row * h / 2, 0.0, 1e-12) << code;
    }
}

// Code 9 is the first one past the nine valid anchors. The angle of 0.3 makes the comparison cover
// the rotated offset too, not just the upright box.
TEST_F(Text, AnUnknownAnchorIsTheCentreAndAnglesWrapAtAFullTurn) {
    Archi_rect nine, four;
    text_at(9, 0.3, 10, 5).text_box(nine);
    text_at(4, 0.3, 10, 5).text_box(four);
    expect_box(nine, four.min(0), four.min(1), four.max(0), four.max(1));
    Archi_rect wrapped, plain;
    text_at(2, 2 * std::numbers::pi + 0.1, 10, 5).text_box(wrapped);
    text_at(2, 0.1, 10, 5).text_box(plain);
    expect_box(wrapped, plain.min(0), plain.min(1), plain.max(0), plain.max(1));
}

TEST_F(Text, ARotatedBoxMovesItsCentreByTheRotatedOffset) {
    Archi_rect box;
    text_at(0, std::numbers::pi / 2, 10, 5).text_box(box);
    // Top left at the origin turned a quarter: the centre lies at (h/2, w/2).
    EXPECT_NEAR((box.min(0) + box.max(0)) / 2, 0.25, 1e-12);
    // Unrotated, the centre lies at (0.5, -0.25) from the top left. A quarter turn maps (x, y) to
    // (-y, x), which gives (0.25, 0.5).
    EXPECT_NEAR((box.min(1) + box.max(1)) / 2, 0.5, 1e-12);
}

TEST_F(Text, TheTextRoundTripsThroughTheHostWithoutGrowing) {
    as_command([&] {
        auto t = std::make_unique<Archi_text>();
        t->set_text("Stud 90x45");
        ASSERT_TRUE(t->replace(&plan()));
        // Each round reads the element through a new wrapper and stores it again. A terminator
        // counted as part of the text would add a byte per round, while the memo must end at 10
        // characters plus one terminator, 11 bytes.
        for (int round = 0; round < 3; ++round) {
            auto read = from_plan(t->guid());
            auto* text = dynamic_cast<Archi_text*>(read.get());
            ASSERT_NE(text, nullptr);
            ASSERT_EQ(text->text().value_or(""), "Stud 90x45") << round;
            ASSERT_TRUE(text->store());
        }
        const auto& memo = in_host(t->guid())->memo;
        ASSERT_TRUE(memo.count(mm::Text));
        EXPECT_EQ(memo.at(mm::Text).size(), std::string("Stud 90x45").size() + 1);
    });
}

TEST_F(Text, SettingAnEmptyTextKeepsTheOldOne) {
    Archi_text t;
    t.set_text("Nog");
    t.set_text("");
    EXPECT_EQ(t.text().value_or(""), "Nog");
}

class Label : public Drafting_host {};

// The 5 passed here leaves no trace in a text label, whereas for a symbol label it becomes the
// library index.
TEST_F(Label, ADefaultOtherThanSymbolIsTheHostsDefaultUnchanged) {
    std::unique_ptr<Archi_label> label(Archi_label::create_default(lb::Text, 5));
    ASSERT_NE(label, nullptr);
    Archi_label plain(host_record{}, nullptr, nullptr);
    host_record defaults;
    plain.fetch_defaults(defaults, 16);
    EXPECT_EQ(std::memcmp(label->record().data(), defaults.data(), dr::LabelPart), 0);
    EXPECT_FALSE(label->is_symbol());
}

TEST_F(Label, ASymbolDefaultTakesThePartAndDeclaresAMemo) {
    std::unique_ptr<Archi_label> label(Archi_label::create_default(lb::Symbol, 5));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->is_symbol());
    EXPECT_EQ(label->library_index(), 5);
    EXPECT_EQ(label->record().get<std::int32_t>(lb::TextSource), 0);
    EXPECT_TRUE(label->has_memo());
    EXPECT_TRUE(label->has_memo_content());
}

TEST_F(Label, TheLeaderStartsAtTheBeginAndAddsTheOffsets) {
    Archi_label label(host_record{}, nullptr, nullptr);
    label.set_leader(Archi_point(10, 5, 0), Archi_point(0.1, 0.1, 0), Archi_point(0.1, 0.1, 0));
    // Both offsets count from the begin and not from one another: the last point is 10 + 0.1 =
    // 10.1, where chained offsets would give 10.2.
    const double expected[3][2] = {{10, 5}, {10.1, 5.1}, {10.1, 5.1}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(label.leader_point(i).x(), expected[i][0]) << i;
        EXPECT_DOUBLE_EQ(label.leader_point(i).y(), expected[i][1]) << i;
    }
    EXPECT_FALSE(label.is_changed());
}

TEST_F(Label, TheAngleAndSymbolFlagAreForSymbolLabelsOnly) {
    host_record r;
    r.set<std::uint32_t>(lb::Variation, lb::Text);
    Archi_label text(r, nullptr, nullptr);
    // This is a copy, so the setters below cannot alter what they are compared with.
    const auto before = text.record();
    text.set_angle(1.0);
    text.set_symbol_flag(1);
    EXPECT_EQ(std::memcmp(text.record().data(), before.data(), dr::LabelPart), 0);
    r.set<std::uint32_t>(lb::Variation, lb::Symbol);
    Archi_label symbol(r, nullptr, nullptr);
    symbol.set_angle(1.0);
    EXPECT_EQ(symbol.angle(), 1.0);
}

TEST_F(Label, ATextLabelWithAnotherTextSourceHasNoMemoAndIsStoredWithout) {
    as_command([&] {
        auto label = std::make_unique<Archi_label>();
        // Text source 1 means the label has no text of its own to keep, so loading a memo reports
        // false and placing the label writes none.
        label->set_text_source(1);
        EXPECT_FALSE(label->has_memo_content());
        EXPECT_FALSE(label->load_memo());
        ASSERT_TRUE(label->replace(&plan()));
        EXPECT_TRUE(in_host(label->guid())->memo.empty());
        EXPECT_FALSE(label->has_memo());
    });
}

TEST_F(Label, AnOwnTextIsWrittenToTheHostAndReadBack) {
    as_command([&] {
        auto label = std::make_unique<Archi_label>();
        label->set_text("P1");
        ASSERT_TRUE(label->replace(&plan()));
        auto read = from_plan(label->guid());
        auto* l = Archi_label::as_label(read.get());
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->text().value_or(""), "P1");
    });
}

TEST_F(Label, ItLabelsOnlyAPlacedElement) {
    as_command([&] {
        auto target = std::make_unique<Archi_text>();
        Archi_label label(host_record{}, nullptr, nullptr);
        label.attach_to(*target);
        // The target has not been placed yet, so attaching to it leaves the target type at 0. The
        // same call after replace records type 15 and the guid.
        EXPECT_EQ(label.target_type(), 0u);
        target->set_text("t");
        ASSERT_TRUE(target->replace(&plan()));
        label.attach_to(*target);
        EXPECT_EQ(label.target_type(), 15u);
        EXPECT_EQ(label.target_guid(), target->guid());
    });
}

TEST_F(Label, UsesPenFindsAnyOfItsThreePens) {
    // A new record per round holds the pen in a single field, so a hit can come from that field
    // alone.
    for (std::size_t at : {lb::Pen1, lb::Pen2, lb::Pen3}) {
        host_record r;
        r.set<std::int16_t>(at, 4);
        EXPECT_TRUE(Archi_label(r, nullptr, nullptr).uses_pen(test_attribute(attribute_type::pen, 4))) << at;
    }
}

TEST_F(Label, TextStyleSettersWriteTheirFieldsWithoutAChangeMark) {
    Archi_label label(host_record{}, nullptr, nullptr);
    label.set_font(3);
    label.set_text_size(2.0);
    // The face bits combine to 1 | 2 = 3, the value read back below. As the change mark stays off,
    // is_changed cannot tell a caller that these setters wrote to the record.
    label.set_face(1 | 2);
    label.set_pen(7);
    label.set_text_switch(1);
    label.set_record_switch(1);
    const auto& r = label.record();
    EXPECT_EQ(r.get<std::int16_t>(lb::TextFont), 3);
    EXPECT_EQ(r.get<double>(lb::TextSize), 2.0);
    EXPECT_EQ(r.get<std::uint16_t>(lb::TextFace), 3);
    EXPECT_EQ(r.get<std::int16_t>(lb::Pen3), 7);
    EXPECT_EQ(r.get<std::uint8_t>(lb::TextSwitch), 1);
    EXPECT_EQ(r.get<std::uint8_t>(lb::RecordSwitch), 1);
    EXPECT_FALSE(label.is_changed());
}

}  // namespace
