// The language settings: which copy is read, what a broken copy gives (the alerts, the
// defaults, the user's file kept), the writer's exact format, round trips of accented
// names, and changing the language.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/application.h"
#include "app/entry_points.h"
#include "host/app/host.h"
#include "platform/dg/DG.hpp"
#include "platform/gsroot/GSCharCode.hpp"
#include "services/language_file.h"
#include "tests/temp_folder.h"
#include "tests/services/file_test_support.h"

namespace {

using namespace Archi_frame;
using ::testing::ElementsAre;

namespace fs = std::filesystem;

// The file as the writer stores it.
std::string language_file(const std::vector<std::string>& available, const std::string& default_language,
                          const std::string& current, const std::string& show) {
    // The line ends are CR LF and each level is indented by two spaces, because the tests compare
    // whole files byte for byte. The texts are put in as they are, without escaping, so a caller
    // passes names in their stored form, such as Espa&#241;ol for a name with an n with tilde.
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Language_File>\r\n  <Avaliable_Languages>\r\n";
    for (const std::string& l : available) out += "    <Avaliable_Language>" + l + "</Avaliable_Language>\r\n";
    out += "  </Avaliable_Languages>\r\n";
    out += "  <Default_Language>" + default_language + "</Default_Language>\r\n";
    out += "  <Current_Language>" + current + "</Current_Language>\r\n";
    out += "  <Show_on_Startup>" + show + "</Show_on_Startup>\r\n</Language_File>\r\n";
    return out;
}

// The bytes expected in a user copy once the defaults have been written: English as the one
// available, default and current language, and the startup flag on.
const std::string english_defaults = language_file({"English"}, "English", "English", "true");

// A started in-process host whose add-on lies in <tmp>/addon and whose special folders
// are under <tmp>/root.
class Language_test : public ::testing::Test {
protected:
    // The host is loaded here but not started, so that a test can first put its copies in place or
    // change the add-on's location and then call start(). The folder is created before the
    // location that points into it is set.
    void SetUp() override {
        application().release_all();
        fs::create_directories(folder_ / "addon");
        host_ = std::make_unique<host::Host>();
        ASSERT_TRUE(host_->set_file_root((folder_ / "root").string()));
        ASSERT_TRUE(host_->load_linked(&GetExportedFuncAddrs, &SetImportedFuncAddrs));
        // The location names a file in the addon folder, and addon_copy() lies beside it. Only the
        // folder is created here; the .apx itself is just a path.
        host_->set_own_location((folder_ / "addon" / "Tarnwick Stavework.apx").string());
    }
    // The host is unloaded before its object is destroyed. The list of shown alerts does not
    // belong to the fixture, so it is emptied here to keep one test's alerts out of the next.
    void TearDown() override {
        host_->unload();
        host_.reset();
        application().release_all();
        DG::ClearShown();
    }

    // Starts the add-on and forgets what loading its own settings showed and wrote.
    void start() {
        // Whether a user copy exists has to be asked before the start, since the start may write
        // one. A copy the test put there itself is kept; one that appeared during the start is
        // removed, so that the test's own settings object finds just the files the test chose. The
        // ASSERT leaves this helper alone: after a failed start the calling test still goes on.
        const bool had_user_copy = fs::exists(user_copy());
        ASSERT_EQ(host_->start(), 0);
        if (!had_user_copy) fs::remove(user_copy());
        DG::ClearShown();
    }
    // A path in the add-on's form.
    static std::string addon_form(const fs::path& p) {
        // Turns /tmp/x/addon into \tmp\x\addon, so that expected paths can be compared with those
        // the settings object reports.
        std::string s = p.string();
        for (char& c : s)
            if (c == '/') c = '\\';
        return s;
    }

    fs::path addon_copy() const { return folder_ / "addon" / "Tarnwick_Language.xml"; }
    fs::path user_copy() const { return file_test::language_user_copy(folder_ / "root"); }
    static void put(const fs::path& p, const std::string& content) { file_test::put(p, content); }
    static std::string bytes(const fs::path& p) { return file_test::get(p); }
    // The large texts of the alerts shown, in order; every one must be an error titled "Error".
    static std::vector<std::string> alerts() {
        // These are EXPECTs because a fatal assertion cannot be used in a function that returns a
        // value. Reading does not empty the list: a second call gives the same alerts again until
        // DG::ClearShown() is called.
        std::vector<std::string> out;
        for (const DG::Alert& a : DG::ShownAlerts()) {
            EXPECT_EQ(a.type, DG_ERROR);
            EXPECT_EQ(a.largeText, u"Error");
            out.push_back(GS::UTF16ToUTF8(a.smallText));
        }
        return out;
    }

    // Must stay declared before folder_, which is initialised from it: members are initialised in
    // the order of their declaration.
    test_support::Temp_folder temp_{"stavework-language"};
    const fs::path folder_ = temp_.path();
    std::unique_ptr<host::Host> host_;
};

TEST_F(Language_test, AddOnCopyIsReadWhenThereIsNoUserCopyAndNothingIsWritten) {
    // The list, the current language and the flag differ from the built-in defaults, so falling
    // back on those would fail the checks below.
    put(addon_copy(), language_file({"English", "Deutsch"}, "English", "Deutsch", "false"));
    start();
    Archi_language_file settings;
    EXPECT_TRUE(settings.loaded());
    EXPECT_THAT(settings.available_languages(), ElementsAre(u"English", u"Deutsch"));
    EXPECT_EQ(settings.default_language(), u"English");
    EXPECT_EQ(settings.current_language(), u"Deutsch");
    EXPECT_FALSE(settings.show_on_startup());
    EXPECT_TRUE(alerts().empty());
    EXPECT_FALSE(fs::exists(user_copy()));
    EXPECT_TRUE(fs::is_directory(user_copy().parent_path()));  // the user's folders are made
    EXPECT_EQ(GS::UTF16ToUTF8(settings.addon_copy_path()), addon_form(addon_copy()));
    EXPECT_EQ(GS::UTF16ToUTF8(settings.user_copy_path()), addon_form(user_copy()));
}

TEST_F(Language_test, UserCopyWinsOverTheAddOnCopy) {
    put(addon_copy(), english_defaults);
    put(user_copy(), language_file({"English", "Espa&#241;ol"}, "English", "Espa&#241;ol", "true"));
    start();
    Archi_language_file settings;
    EXPECT_EQ(settings.current_language(), u"Espa\u00F1ol");
    EXPECT_TRUE(alerts().empty());
}

TEST_F(Language_test, AccentedNamesRoundTripThroughWriterAndReader) {
    // Already in the form the writer uses, so after a change of language the written file may
    // differ from this text in its Current_Language element and nowhere else.
    const std::string stored =
        language_file({"Fran&#231;ais", "Espa&#241;ol", "Deutsch"}, "Deutsch", "Fran&#231;ais", "false");
    put(addon_copy(), stored);
    start();
    Archi_language_file settings;
    ASSERT_TRUE(settings.loaded());
    EXPECT_THAT(settings.available_languages(), ElementsAre(u"Fran\u00E7ais", u"Espa\u00F1ol", u"Deutsch"));
    EXPECT_EQ(settings.current(), u"Fran\u00E7ais");

    // Writing gives the same bytes back, and a new object reads the same values.
    ASSERT_TRUE(settings.set_language(u"Espa\u00F1ol"));
    const std::string written = bytes(user_copy());
    EXPECT_EQ(written, language_file({"Fran&#231;ais", "Espa&#241;ol", "Deutsch"}, "Deutsch", "Espa&#241;ol", "false"));
    // Made after the user copy was written, so it reads that one. The add-on copy still holds the
    // old current language and would give itself away in the checks below.
    Archi_language_file again;
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(again.available_languages(), settings.available_languages());
    EXPECT_EQ(again.current_language(), u"Espa\u00F1ol");
    EXPECT_EQ(again.file_text(), written);
}

TEST_F(Language_test, ReservedCharactersAndUtf8BytesReadBackUnchanged) {
    // The literal is split after \xA7 because a hexadecimal escape takes in each hexadecimal digit
    // that follows, and the "a" of "ais" is one. C3 A7 is the UTF-8 form of U+00E7; D0 A0 and D1
    // 83 are U+0420 and U+0443.
    put(addon_copy(), language_file({"Fish &amp; Chips", "Fran\xC3\xA7" "ais", "\xD0\xA0\xD1\x83"}, "English",
                                    "Fish &amp; Chips", "true"));
    start();
    Archi_language_file settings;
    EXPECT_THAT(settings.available_languages(), ElementsAre(u"Fish & Chips", u"Fran\u00E7ais", u"\u0420\u0443"));
    ASSERT_TRUE(settings.write());
    // The values survive, the bytes do not: raw UTF-8 comes out as decimal references, U+00E7 as
    // 231, U+0420 as 1056 and U+0443 as 1091, while the ampersand keeps its named form.
    EXPECT_EQ(bytes(user_copy()), language_file({"Fish &amp; Chips", "Fran&#231;ais", "&#1056;&#1091;"}, "English",
                                                "Fish &amp; Chips", "true"));
    Archi_language_file again;
    EXPECT_EQ(again.available_languages(), settings.available_languages());
}

TEST_F(Language_test, ControlCharactersInANameAreWrittenAsReferencesAndReadBackUnchanged) {
    // A raw carriage return would read back as a line feed.
    put(addon_copy(), language_file({"Cr&#13;In", "Tab&#9;In", "Lf&#10;In"}, "English", "Cr&#13;In", "true"));
    start();
    Archi_language_file settings;
    // Each reference becomes one character of the name: 13 the carriage return, 9 the tab, 10 the
    // line feed. None of them is trimmed or turned into a space.
    EXPECT_THAT(settings.available_languages(), ElementsAre(u"Cr\rIn", u"Tab\tIn", u"Lf\nIn"));
    ASSERT_TRUE(settings.write());
    EXPECT_EQ(bytes(user_copy()), language_file({"Cr&#13;In", "Tab&#9;In", "Lf&#10;In"}, "English", "Cr&#13;In", "true"));
    Archi_language_file again;
    EXPECT_EQ(again.available_languages(), settings.available_languages());
    EXPECT_EQ(again.current(), u"Cr\rIn");
}

// The name also becomes the suffix of the test's name, so it has to be unique and made of letters,
// digits and underscores. The alert is the one text expected for this content.
struct Broken_case {
    const char* name;
    std::string content;
    const char* alert;
};
// GoogleTest finds this by the type's namespace and prints the short name for a parameter; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const Broken_case& c, std::ostream* os) { *os << c.name; }


class Language_broken : public Language_test, public ::testing::WithParamInterface<Broken_case> {};

TEST_P(Language_broken, BrokenUserCopyIsKeptAndEnglishStandsInOnce) {
    // The add-on copy is sound and says Deutsch, which shows that a broken user copy is not made
    // up for from it: the built-in English defaults stand in.
    put(addon_copy(), language_file({"English", "Deutsch"}, "English", "Deutsch", "false"));
    // Put in place before start(), which therefore leaves it there instead of removing it.
    put(user_copy(), GetParam().content);
    start();
    ::testing::internal::CaptureStderr();
    // Standard error is captured around the construction and the captured text dropped, which
    // keeps messages about the broken file out of the test's output.
    Archi_language_file settings;
    ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(alerts(), ElementsAre(GetParam().alert));
    EXPECT_EQ(bytes(user_copy()), GetParam().content);  // left as it was
    EXPECT_TRUE(settings.broken_user_copy_kept());
    EXPECT_THAT(settings.available_languages(), ElementsAre(u"English"));
    EXPECT_EQ(settings.current(), u"English");
    EXPECT_EQ(settings.default_language(), u"English");
    EXPECT_TRUE(settings.show_on_startup());

    // Later calls from the host neither read again nor repeat the alert.
    DG::ClearShown();
    EXPECT_EQ(settings.current_language(), u"English");
    // load() answers true here although the file on disk is still the broken one: the defaults
    // standing in count as loaded, so the user sees the alert once and not at each call.
    EXPECT_TRUE(settings.load());
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(bytes(user_copy()), GetParam().content);
}

// The first three contents give the parse alert: an unclosed element, an empty file, and a
// document type declaration, which is refused even though that text is well formed. The last two
// parse but have the wrong root element; its name is compared with case, so language_file does not
// pass for Language_File.
INSTANTIATE_TEST_SUITE_P(
    Cases, Language_broken,
    ::testing::Values(
        Broken_case{"not_well_formed", "<Language_File><Avaliable_Languages>", Archi_language_file::parse_error_text},
        Broken_case{"empty", "", Archi_language_file::parse_error_text},
        Broken_case{"doctype", "<!DOCTYPE Language_File [<!ENTITY e \"English\">]><Language_File/>",
                    Archi_language_file::parse_error_text},
        Broken_case{"other_root", "<Languages><Current_Language>Deutsch</Current_Language></Languages>",
                    Archi_language_file::invalid_file_text},
        Broken_case{"root_case_differs", "<language_file/>", Archi_language_file::invalid_file_text}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Language_test, BrokenAddOnCopyWithoutUserCopyWritesTheDefaultsAsUserCopy) {
    put(addon_copy(), "<Language_File>");
    start();
    ::testing::internal::CaptureStderr();
    Archi_language_file settings;
    ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(alerts(), ElementsAre(Archi_language_file::parse_error_text));
    // Defaults standing in for a broken add-on copy do not count as loaded, unlike those for a
    // broken user copy. There is no user's file to preserve here, so they are written out at once.
    EXPECT_FALSE(settings.loaded());
    EXPECT_EQ(bytes(user_copy()), english_defaults);
    EXPECT_EQ(bytes(addon_copy()), "<Language_File>");

    // The next load reads the new user copy without any message.
    DG::ClearShown();
    // current_language() loads when nothing is loaded yet, which is why loaded() changes from
    // false to true across this call.
    EXPECT_EQ(settings.current_language(), u"English");
    EXPECT_TRUE(settings.loaded());
    EXPECT_TRUE(alerts().empty());
}

TEST_F(Language_test, MissingCopiesGiveTheParseAlertAndDefaults) {
    // With no copy in place the start itself may already show the alert and write the defaults.
    // start() clears both away, so the object below meets the missing files afresh.
    start();
    Archi_language_file settings;
    EXPECT_THAT(alerts(), ElementsAre(Archi_language_file::parse_error_text));
    EXPECT_EQ(bytes(user_copy()), english_defaults);
}

TEST_F(Language_test, SetDefaultsEmptiesTheListFirst) {
    put(addon_copy(), language_file({"Fran&#231;ais", "Deutsch"}, "Deutsch", "Deutsch", "false"));
    start();
    Archi_language_file settings;
    // Called twice because a list that was merely added to would then hold English two times,
    // after the two languages read from the file.
    settings.set_defaults();
    settings.set_defaults();
    EXPECT_THAT(settings.available_languages(), ElementsAre(u"English"));
    EXPECT_EQ(bytes(user_copy()), english_defaults);
}

TEST_F(Language_test, ShowOnStartupIsTrueOnlyForExactlyTrue) {
    struct Case {
        const char* text;
        bool shown;
    };
    start();
    // The text is compared as it stands: a capital letter, a leading space or an empty element all
    // give false. An element that is missing altogether is another matter and leaves the flag
    // true.
    for (const Case& c : {Case{"true", true}, Case{"True", false}, Case{"1", false}, Case{" true", false},
                          Case{"", false}}) {
        SCOPED_TRACE(c.text);
        // A user copy would win over the add-on copy written next, and this pass would then read
        // an earlier text. Removing a file that does not exist is no error.
        fs::remove(user_copy());
        put(addon_copy(), language_file({"English"}, "English", "English", c.text));
        Archi_language_file settings;
        ASSERT_TRUE(settings.loaded());
        EXPECT_EQ(settings.show_on_startup(), c.shown);
    }
}

TEST_F(Language_test, ElementsAreFoundAtAnyDepthAndTheLaterOneWins) {
    // The second Current_Language replaces Deutsch with English. The second list starts afresh
    // instead of adding to the first, so A and B go and C remains. C sits in an element called x:
    // the names of a list's children are not checked. The lower-case current_language does not
    // match and changes nothing.
    put(addon_copy(),
        "<Language_File><Group><Current_Language>Deutsch</Current_Language><Avaliable_Languages>"
        "<Avaliable_Language>A</Avaliable_Language><Other>B</Other></Avaliable_Languages></Group>"
        "<Current_Language>English</Current_Language><Avaliable_Languages><x>C</x></Avaliable_Languages>"
        "<current_language>ignored</current_language></Language_File>");
    start();
    Archi_language_file settings;
    ASSERT_TRUE(settings.loaded());
    EXPECT_EQ(settings.current(), u"English");
    EXPECT_THAT(settings.available_languages(), ElementsAre(u"C"));
    EXPECT_EQ(settings.default_language(), u"");  // missing: left as it was
    EXPECT_TRUE(settings.show_on_startup());
}

TEST_F(Language_test, SetLanguage) {
    put(addon_copy(), language_file({"English", "Deutsch\t"}, "English", "English", "true"));
    start();
    Archi_language_file settings;

    // Compared trimmed, stored as given.
    ASSERT_TRUE(settings.set_language(u"Deutsch "));
    EXPECT_EQ(settings.current(), u"Deutsch ");
    EXPECT_EQ(bytes(user_copy()), language_file({"English", "Deutsch&#9;"}, "English", "Deutsch ", "true"));
    EXPECT_TRUE(alerts().empty());

    // A name that is not in the list is refused before anything changes: one alert, and the
    // earlier choice stays.
    EXPECT_FALSE(settings.set_language(u"Klingon"));
    EXPECT_THAT(alerts(), ElementsAre(Archi_language_file::not_available_text));
    EXPECT_EQ(settings.current(), u"Deutsch ");
}

TEST_F(Language_test, SetLanguageReportsAFailedWriteAndKeepsTheChoiceInMemory) {
    put(addon_copy(), language_file({"English", "Deutsch"}, "English", "English", "true"));
    start();
    Archi_language_file settings;
    // Created after the settings were read, so that loading succeeds and just the later write
    // fails.
    fs::create_directories(user_copy());  // a folder where the file should be: it cannot be written
    // False has a second meaning here. The name was available and is already the current one in
    // memory; it is the file that could not be updated, hence the other alert text. The choice is
    // not rolled back.
    EXPECT_FALSE(settings.set_language(u"Deutsch"));
    EXPECT_THAT(alerts(), ElementsAre(Archi_language_file::update_failed_text));
    EXPECT_EQ(settings.current(), u"Deutsch");
}

TEST_F(Language_test, WithoutTheAddOnsLocationNothingIsReadOrShown) {
    put(user_copy(), english_defaults);
    // Has to come before start(). An empty location stops the reading altogether, even of the
    // sound user copy put in place above, and the English defaults are not filled in either: the
    // current language stays empty.
    host_->set_own_location("");
    start();
    Archi_language_file settings;
    EXPECT_FALSE(settings.loaded());
    EXPECT_EQ(settings.current_language(), u"");
    EXPECT_TRUE(alerts().empty());
}

}  // namespace
