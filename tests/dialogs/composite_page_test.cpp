// The composite page on the host's attribute settings dialog, opened through its entry
// point: what it shows for a composite with and without framing data, ticking "Framed
// Composite" and choosing "Settings..." store the data on the composite, which the page
// shows again when reopened and after a save and reload; unreadable data, a missing frame
// part, a cancelled settings dialog, and switching between composites.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/application.h"
#include "core/project.h"
#include "elements/plan.h"
#include "framing/dialogs/composite_page.h"
#include "library/object.h"
#include "host/model/element_exchange.h"
#include "host/model/model.h"
#include "host/services/attribute_panels.h"
#include "platform/dg/DG.hpp"
#include "tests/dialogs/composite_blocks.h"
#include "tests/library/library_fixture.h"

namespace {

using namespace composite_test;

constexpr std::int32_t composite_type = 5;
constexpr short framed = composite_tabpage::framed_item, settings = composite_tabpage::settings_item,
                presets = composite_tabpage::presets_item;
constexpr char unreadable[] =
    "Failed to load Composite Data, Unknown Platform Sign.  You will need to reset your composite Frame types.";

const char* composite_project = R"({
  "stavework_project": 1,
  "layers": [{"index": 1, "name": "ArchiCAD Layer"}, {"index": 2, "name": "Frames"}],
  "fills": [{"index": 1, "name": "Timber"}],
  "composites": [
    {"index": 1, "name": "Weatherboard on Frame 90",
     "skins": [{"thickness": 0.022, "fill": 1, "pen": 1}, {"thickness": 0.09, "core": true, "fill": 1, "pen": 1}]},
    {"index": 2, "name": "Lined Frame 70",
     "skins": [{"thickness": 0.013, "fill": 1, "pen": 1}, {"thickness": 0.07, "core": true, "fill": 1, "pen": 1}]}
  ],
  "library": ["Tarnwick Wall Frame Subtype", "Tarnwick Wall Frame", "Tarnwick Framing Member"]
})";

class Composite_page : public library_test::Library_host {
protected:
    std::string project_json() const override { return composite_project; }

    void SetUp() override {
        Library_host::SetUp();
        host().user().allow_defaults(false);
        panel_ = make_composite_panel(7);
    }
    void TearDown() override {
        dialog_.reset();
        panel_.reset();
        Library_host::TearDown();
    }

    void open_page(std::int16_t composite) {
        dialog_ = host().open_attribute_settings(composite_type, composite, *panel_);
    }
    void close_page() { dialog_.reset(); }
    DG::ItemView item(short n) {
        std::optional<DG::DialogView> view = DG::ViewDialog(dialog_->page());
        EXPECT_TRUE(view.has_value());
        return view ? view->items.at(std::size_t(n - 1)) : DG::ItemView{};
    }
    void act(DG::DialogAction action) {
        std::string error;
        ASSERT_TRUE(DG::Deliver(dialog_->page(), action, &error)) << error;
    }
    void tick(bool on) { act({DG::DialogAction::Kind::Check, framed, {}, on ? 1.0 : 0.0, 0}); }
    void click_settings() { act({DG::DialogAction::Kind::Click, settings, {}, 0, 0}); }

    host::Composite& composite(std::int16_t index) { return host().model().composites.at(std::size_t(index - 1)); }
    // The composite's stored data as the add-on reads it; fails the test when unreadable.
    void stored(std::int16_t index, composite_data& d) {
        const std::optional<host::UserData>& u = composite(index).user_data;
        ASSERT_TRUE(u.has_value()) << "composite " << index << " has no user data";
        EXPECT_EQ(u->version, 2);
        EXPECT_EQ(u->platform, 22359);
        d.read(reinterpret_cast<const char*>(u->bytes.data()), u->bytes.size(), u->platform, std::int16_t(u->version));
    }
    void give_user_data(std::int16_t index, const std::string& bytes, std::uint16_t platform = 22359) {
        host::UserData u;
        u.version = 2;
        u.platform = platform;
        u.bytes.assign(bytes.begin(), bytes.end());
        composite(index).user_data = u;
    }
    // What the page shows: check box, button enabled, text.
    void expect_page(bool ticked, bool button, const std::u16string& text) {
        EXPECT_EQ(item(framed).value, ticked ? 1 : 0);
        EXPECT_EQ(item(settings).enabled, button);
        EXPECT_EQ(item(presets).text, text);
    }
    std::string parameter_text(const composite_data& d, const std::string& name) {
        std::u16string v;
        return d.string_value(name, v, 0, 0) ? GS::UTF16ToUTF8(v) : "<none>";
    }

    // The user's object defaults before the page is used: a member part with its values.
    host::Element user_defaults() {
        std::unique_ptr<Archi_frame::Archi_lib_part> part = Archi_frame::Archi_lib_part::create_from_name("Tarnwick Framing Member");
        Archi_frame::Archi_object* object = Archi_frame::Archi_object::as_object(part.get());
        EXPECT_NE(object, nullptr);
        if (object) {
            EXPECT_TRUE(object->set_string("memberName", u"user's own"));
            EXPECT_TRUE(object->make_default(&Archi_frame::application().project().plan()));
        }
        return host::default_element(host().model(), 6);
    }

    std::unique_ptr<VBAD::APIAttrUIPanel> panel_;
    std::unique_ptr<host::services::AttributeSettingsDialog> dialog_;
};

TEST_F(Composite_page, ACompositeWithoutDataShowsTheItemsClearedAndDisabled) {
    open_page(1);
    std::optional<DG::DialogView> view = DG::ViewDialog(dialog_->page());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->title, u"Wall Framing");
    EXPECT_EQ(view->width, 444);
    EXPECT_EQ(view->height, 100);
    ASSERT_EQ(view->items.size(), 4u);
    EXPECT_EQ(item(framed).text, u"Framed Composite");
    EXPECT_EQ(item(settings).text, u"Settings...");
    expect_page(false, false, u"");
    EXPECT_TRUE(DG::ShownAlerts().empty());
    EXPECT_FALSE(composite(1).user_data.has_value());  // opening stores nothing
}

// The page's whole road: tick, choose the part and its values, close, reopen, and again
// after the project was saved and opened again.
TEST_F(Composite_page, FramedAndSettingsStoreTheDataWhichReopeningShows) {
    const host::Element defaults_before = user_defaults();
    open_page(1);
    tick(true);
    EXPECT_TRUE(item(settings).enabled);
    {
        composite_data d;
        stored(1, d);
        EXPECT_TRUE(d.parameters().empty());
        EXPECT_EQ(composite(1).user_data->bytes.size(), 136u);
        const std::vector<std::uint8_t>& bytes = composite(1).user_data->bytes;
        EXPECT_EQ(bytes[0], 1);  // framed, as ticked, with the default part's name
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()) + 8), "Tarnwick Wall Frame");
        EXPECT_FALSE(d.enabled());  // a framed block without parameters reads as not framed
    }
    host().user().answer_object_settings({false, "Tarnwick Wall Frame", 0});
    click_settings();
    EXPECT_EQ(host().user().pending(), 0u);
    composite_data d;
    stored(1, d);
    EXPECT_TRUE(d.enabled());
    EXPECT_EQ(d.library_part_name(), "Tarnwick Wall Frame");
    const host::LibraryPart& part = *host().model().part(host().model().find_part_by_name(u"Tarnwick Wall Frame"));
    EXPECT_EQ(d.parameters().size(), part.parameters.size());
    // The settings dialog opened with this composite's name and GUID in the frame's values.
    EXPECT_EQ(parameter_text(d, "compositeName"), "Weatherboard on Frame 90");
    EXPECT_NE(parameter_text(d, "compositeGUID"), "");
    EXPECT_NE(parameter_text(d, "compositeGUID"), "<none>");
    // The user's own object defaults are back.
    EXPECT_TRUE(host::default_element(host().model(), 6) == defaults_before);
    EXPECT_FALSE(composite(2).user_data.has_value());  // the other composite keeps what it had

    close_page();
    open_page(1);
    expect_page(true, true, u"");

    const std::filesystem::path saved = folder_ / "saved.json";
    std::string error;
    ASSERT_TRUE(host().save_project(saved.string(), &error)) << error;
    close_page();
    ASSERT_TRUE(host().open_project(saved.string(), &error)) << error;
    open_page(1);
    expect_page(true, true, u"");
    composite_data reloaded;
    stored(1, reloaded);
    EXPECT_EQ(reloaded.parameters().size(), d.parameters().size());
}

TEST_F(Composite_page, StoredSkinPresetsAreShownAndCarriedThroughTheSettingsDialog) {
    give_user_data(1, block(1, "Tarnwick Wall Frame",
                            {texts_entry("skinPreset", 3, 1, {u"Tarnwick Batten Skin 450", u"", u"Tarnwick Sheet Skin"})}));
    open_page(1);
    expect_page(true, true, u"Tarnwick Batten Skin 450\n\nTarnwick Sheet Skin");
    host().user().answer_object_settings({false, "Tarnwick Wall Frame", 0});
    click_settings();
    composite_data d;
    stored(1, d);
    EXPECT_EQ(d.rows("skinPreset"), 3);
    EXPECT_EQ(d.skin_preset_list(), "Tarnwick Batten Skin 450\n\nTarnwick Sheet Skin");
    expect_page(true, true, u"Tarnwick Batten Skin 450\n\nTarnwick Sheet Skin");
    // Unticking keeps the part and values but stores the composite as not framed.
    tick(false);
    expect_page(false, false, u"");
    composite_data unticked;
    stored(1, unticked);
    EXPECT_FALSE(unticked.enabled());
    EXPECT_EQ(unticked.parameters().size(), d.parameters().size());
}

// Data of another platform sign, or damaged data: the error, a cleared page, and the stored
// data left as it was until the user changes the page. Data marked with the big-endian
// sign is not read as if it were little-endian, even when its bytes would pass.
TEST_F(Composite_page, UnreadableDataShowsTheErrorAndAResetPage) {
    struct unreadable_case {
        const char* what;
        std::string bytes;
        std::uint16_t platform;
    };
    const std::string good = block(1, "Tarnwick Wall Frame", {texts_entry("skinPreset", 1, 1, {u"Tarnwick Sheet Skin"})});
    const unreadable_case cases[] = {
        {"big-endian sign", good, 19789},
        {"unknown sign", good, 1},
        {"damaged block", good.substr(0, 200), 22359},
    };
    for (const unreadable_case& c : cases) {
        SCOPED_TRACE(c.what);
        give_user_data(1, c.bytes, c.platform);
        const host::UserData kept = *composite(1).user_data;
        DG::ClearShown();
        host().user().answer_alert(1);
        open_page(1);
        ASSERT_EQ(DG::ShownAlerts().size(), 1u);
        EXPECT_EQ(DG::ShownAlerts()[0].type, DG_ERROR);
        EXPECT_NE(GS::UTF16ToUTF8(DG::ShownAlerts()[0].largeText + DG::ShownAlerts()[0].smallText).find(unreadable),
                  std::string::npos);
        expect_page(false, false, u"");
        EXPECT_TRUE(*composite(1).user_data == kept);
        close_page();
    }
}

TEST_F(Composite_page, AMissingFramePartStopsBeforeTheSettingsDialog) {
    give_user_data(1, block(1, "Tarnwick Missing Frame", {length_entry("A", 3.0)}));
    const host::UserData kept = *composite(1).user_data;
    open_page(1);
    expect_page(true, true, u"");
    host().user().answer_object_settings({false, "Tarnwick Wall Frame", 0});
    host().user().answer_alert(1);
    click_settings();
    ASSERT_EQ(DG::ShownAlerts().size(), 1u);
    const DG::Alert& alert = DG::ShownAlerts()[0];
    EXPECT_EQ(alert.type, DG_WARNING);
    EXPECT_EQ(alert.buttons, std::vector<std::u16string>{u"OK"});
    EXPECT_NE(GS::UTF16ToUTF8(alert.largeText + alert.smallText)
                  .find("This tool requires 'Tarnwick Missing Frame' to be in the loaded libraries.  Please add framing "
                        "objects to the loaded libraries using the Library Manager... menu."),
              std::string::npos);
    EXPECT_EQ(host().user().pending(), 1u);  // the settings dialog did not open
    EXPECT_TRUE(*composite(1).user_data == kept);
}

// The settings dialog cancelled, or the user choosing a part that is no wall frame, which
// the dialog does not offer: the data stays, and so do the user's object defaults.
TEST_F(Composite_page, ASettingsDialogWithoutAFrameChoiceChangesNothing) {
    struct choice_case {
        const char* what;
        host::ObjectSettingsAnswer answer;
    };
    const choice_case cases[] = {
        {"cancelled", {true, "", 0}},
        {"a member part, of another subtype", {false, "Tarnwick Framing Member", 0}},
    };
    const std::string stored_block = block(1, "Tarnwick Wall Frame", {texts_entry("skinPreset", 1, 1, {u"Tarnwick Sheet Skin"})});
    for (const choice_case& c : cases) {
        SCOPED_TRACE(c.what);
        give_user_data(1, stored_block);
        const host::Element defaults_before = user_defaults();
        open_page(1);
        host().user().answer_object_settings(c.answer);
        click_settings();
        EXPECT_EQ(host().user().pending(), 0u);
        EXPECT_EQ(std::string(composite(1).user_data->bytes.begin(), composite(1).user_data->bytes.end()), stored_block);
        EXPECT_TRUE(host::default_element(host().model(), 6) == defaults_before);
        expect_page(true, true, u"Tarnwick Sheet Skin");
        close_page();
    }
}

// Another composite shown in the dialog reloads the page; the same one again does not.
TEST_F(Composite_page, SwitchingToAnotherCompositeReloadsThePage) {
    give_user_data(2, block(1, "Tarnwick Wall Frame", {texts_entry("skinPreset", 1, 1, {u"Tarnwick Frame Skin 70"})}));
    open_page(1);
    expect_page(false, false, u"");
    dialog_->data().show(2);
    expect_page(true, true, u"Tarnwick Frame Skin 70");
    // Changed underneath: re-reading the same composite keeps the page as it is.
    give_user_data(2, block(1, "Tarnwick Wall Frame", {texts_entry("skinPreset", 1, 1, {u"Other"})}));
    dialog_->data().show(2);
    expect_page(true, true, u"Tarnwick Frame Skin 70");
    dialog_->data().show(1);
    expect_page(false, false, u"");
    // Ticking now stores on composite 1 only.
    tick(true);
    EXPECT_TRUE(composite(1).user_data.has_value());
    EXPECT_EQ(composite(2).user_data->bytes.size(), block(1, "Tarnwick Wall Frame", {texts_entry("skinPreset", 1, 1, {u"Other"})}).size());
}

TEST_F(Composite_page, ClosingTheDialogDestroysThePage) {
    open_page(1);
    const short page = dialog_->page();
    ASSERT_NE(DGIsDialogOpen(page), 0);
    close_page();
    EXPECT_EQ(DGIsDialogOpen(page), 0);
    EXPECT_EQ(panel_->GetTabPage(), nullptr);
}

// The layers of the user's project end as they started, also when the frame's layer is
// hidden and locked, which the page would show and unlock for the settings dialog.
TEST_F(Composite_page, SettingsLeaveTheLayersAsTheyWere) {
    for (host::Layer& l : host().model().layers) {
        l.hidden = true;
        l.locked = l.index == 1;
    }
    const std::vector<host::Layer> layers_before = host().model().layers;
    open_page(1);
    tick(true);
    host().user().answer_object_settings({false, "Tarnwick Wall Frame", 0});
    click_settings();
    EXPECT_TRUE(host().model().layers == layers_before);
    composite_data d;
    stored(1, d);
    EXPECT_TRUE(d.enabled());
    EXPECT_EQ(parameter_text(d, "compositeName"), "Weatherboard on Frame 90");
}

}  // namespace
