// The one change of an edited library part's parameter: what it hands the host's
// parameter editing ('CHGP'), above all how long a text may be.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "api/core_records.h"
#include "api/host_codes.h"
#include "api/host_table.h"
#include "core/strings_fake_table.h"
#include "library/parameter.h"

namespace {

namespace chg = api::rec::param_change;

// What the fake dispatcher last received.
struct Received {
    std::uint32_t code = 0;
    std::string name;
    std::optional<std::u16string> text;
    double real = 0.0;
};

// The dispatcher is installed as a plain function pointer and has no object to write into, so what
// it receives goes into this one static, which lives on from test to test.
Received& received() {
    static Received r;
    return r;
}

// Stands in for the host: it copies the name, text and number out of the parameter block and
// reports success. The name is measured with a bound of NameSize, so one that fills its field
// without a terminator is not read past its end.
api::GSErrCode utility(api::ModuleHandle, std::uint32_t code, void* p1, void*, void*) {
    Received& r = received();
    // Cleared before each filling, so a text left by an earlier call cannot show up in a call that
    // hands none.
    r = Received{};
    r.code = code;
    const char* name = reinterpret_cast<const char*>(api::at(p1, chg::Name));
    r.name.assign(name, strnlen(name, chg::NameSize));
    // Copied during the call, as the text belongs to the caller. A null pointer leaves the
    // optional empty, which keeps "no text" apart from a text of length zero.
    if (const char16_t* text = api::get<const char16_t*>(p1, chg::Text)) r.text = std::u16string(text);
    r.real = api::get<double>(p1, chg::Real);
    return api::err::NoError;
}

class ParameterChange : public strings_test::Fake_table_test {
protected:
    void SetUp() override {
        Fake_table_test::SetUp();
        install(api::UtilityCall, &utility);
    }
};

struct Text_case {
    const char* what;
    std::size_t length;
    std::size_t handed;
};

class ParameterChangeText : public ParameterChange, public ::testing::WithParamInterface<Text_case> {};

// A single text value holds 255 units and its terminator: longer texts are cut there, and
// a text that fits is handed whole.
TEST_P(ParameterChangeText, CutsATextToWhatASingleTextValueHolds) {
    const Text_case& c = GetParam();
    std::u16string text;
    // The letters run through the alphabet, so the comparison checks content as well as length: a
    // text of 300 must arrive as its first 255 units, ending in 'u' (254 % 26 is 20).
    for (std::size_t i = 0; i < c.length; ++i) text += char16_t(u'a' + i % 26);

    ASSERT_EQ(Archi_frame::change_edited_parameter("compositeName", text), api::err::NoError);

    EXPECT_EQ(received().code, api::code::CHGP);
    EXPECT_EQ(received().name, "compositeName");
    ASSERT_TRUE(received().text.has_value());
    EXPECT_EQ(*received().text, text.substr(0, c.handed)) << c.what;
}

// The lengths stand on both sides of the limit: 255 passes whole, 256 loses one unit and 300 loses
// 45. The test name is made from the length, so each case needs a length of its own.
INSTANTIATE_TEST_SUITE_P(Lengths, ParameterChangeText,
                         ::testing::Values(Text_case{"empty", 0, 0}, Text_case{"one unit", 1, 1},
                                           Text_case{"one short of the limit", 254, 254},
                                           Text_case{"at the limit", 255, 255},
                                           Text_case{"the whole record size", 256, 255},
                                           Text_case{"far beyond", 300, 255}),
                         [](const auto& info) { return "Length" + std::to_string(info.param.length); });

TEST_F(ParameterChange, HandsANumberWithoutAText) {
    ASSERT_EQ(Archi_frame::change_edited_parameter("getValues", 1.5), api::err::NoError);
    EXPECT_EQ(received().code, api::code::CHGP);
    EXPECT_EQ(received().name, "getValues");
    EXPECT_FALSE(received().text.has_value());
    EXPECT_EQ(received().real, 1.5);
}

TEST_F(ParameterChange, AnswersWhatTheHostAnswers) {
    // Replaces the entry made in SetUp. The unary plus turns the lambda, which captures nothing,
    // into a function pointer.
    install(api::UtilityCall, +[](api::ModuleHandle, std::uint32_t, void*, void*, void*) -> api::GSErrCode {
        return api::err::BadParameter;
    });
    EXPECT_EQ(Archi_frame::change_edited_parameter("EditModeSet", 1.0), api::err::BadParameter);
}

}  // namespace
