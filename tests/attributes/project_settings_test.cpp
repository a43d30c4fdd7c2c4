// The project settings store in the simulated host: the defaults of a fresh project, saving
// on the last release, what a load of stored settings does for each kind of stored data,
// the settings query, and the lintel data path.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "services/byte_stream.h"
#include "attributes/project_data.h"
#include "attributes/settings_request.h"
#include "attributes/settings_stream.h"
#include "attributes/settings_fixture.h"
#include "host/model/text.h"
#include "platform/gsroot/UniString.hpp"
#include "platform/io/FileSystem.hpp"
#include "platform/io/Location.hpp"

namespace {

using namespace Archi_frame;
using settings_test::Settings_host;
using bytes = std::vector<std::uint8_t>;

// Runs the settings store through its life: a handle loads it, changes mark it as modified, and
// releasing the last handle writes it to the project. block_of serializes a property tree to the
// bytes the project would hold, which lets the tests plant stored data and compare what is
// written. The load either reads the stored block, or serves the defaults and decides whether they
// may replace that block. Tests use inner scopes to fix the moment of the last release, since
// stores() changes there. The final tests cover the settings query and the lintel path.
bytes block_of(const Archi_property_tree& tree) {
    Archi_byte_stream stream;
    write_settings_block(tree, stream);
    return bytes(stream.data(), stream.data() + stream.written_size());
}

// The block of a project whose settings are the defaults but for "Frame Layer" 3.
bytes changed_defaults() {
    // With false the store is not kept in the project, so releasing it writes nothing. It is
    // declared before the handle because the handle is destroyed first and still needs it.
    Archi_project_settings scratch(project_data::data_version, false);
    Archi_settings_handle handle(&scratch);
    project_data().load(handle, 0);
    scratch.set_number("Frame Layer", 3, "", "", true, false, "", "", "", false);
    return block_of(*scratch.root());
}

std::int32_t integer(const Archi_settings_handle& h, const std::string& key) {
    // Returned when the key is missing or holds no integer, after the expectation has recorded the
    // failure.
    std::int32_t value = -1;
    const Archi_property* node = h->find(key);
    EXPECT_TRUE(node && node->get_integer(value)) << key;
    return value;
}

std::size_t alerts_saying(const std::string& words) {
    std::size_t n = 0;
    // Large and small text are searched as one string, so an alert that has the words in both
    // parts still counts once.
    for (const DG::Alert& a : DG::ShownAlerts())
        if (::host::text::utf8(a.largeText + a.smallText).find(words) != std::string::npos) ++n;
    return n;
}

using Project_settings = Settings_host;

TEST_F(Project_settings, AFreshProjectTakesEveryDefaultAndStoresThemAtTheLastRelease) {
    {
        // The handle lives in this block so that its end is the last release, and the store can be
        // checked right after it.
        Archi_settings_handle h = settings();
        const auto& keys = project_data::defaults();
        // One more than the table of defaults: "Lintel Data Path" is added after them, because its
        // value is worked out on the machine.
        ASSERT_EQ(h->count(), keys.size() + 1);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const Archi_property* node = h->root()->at(i);
            SCOPED_TRACE(keys[i].key);
            EXPECT_EQ(node->name(), keys[i].key);
            EXPECT_EQ(node->type(), keys[i].kind);
            if (keys[i].kind == Archi_property::String)
                EXPECT_EQ(node->text_value(), keys[i].text);
            else
                EXPECT_EQ(node->number(), keys[i].number);
            EXPECT_TRUE(node->limit_to_list());
            EXPECT_FALSE(node->is_locked() || node->is_null());
            // Joining the five texts checks in one step that all of them are empty.
            EXPECT_EQ(node->type_name() + node->list_name() + node->unit_of_measure() + node->minimum() +
                          node->maximum(),
                      "");
        }
        EXPECT_EQ(h->root()->at(keys.size())->name(), "Lintel Data Path");
        EXPECT_EQ(integer(h, "Frame Layer"), 1);
        EXPECT_EQ(integer(h, "Elevation Scale"), 50);
        double size = 0;
        std::int32_t not_a_number = 0;
        ASSERT_TRUE(h->find("Schedule Header Size")->get_real(size));
        EXPECT_EQ(size, 3.0);
        // The stored kind decides, not the value: 3.0 is whole, yet it is not given as an integer.
        EXPECT_FALSE(h->find("Schedule Header Size")->get_integer(not_a_number));
        EXPECT_EQ(stores(), 0) << "nothing is written while a handle is held";
    }
    EXPECT_EQ(stores(), 1);
    ASSERT_NE(stored(), nullptr);
    EXPECT_EQ(stored()->version, 100);
    EXPECT_EQ(stored()->platform, GS_WIN_PLATFORM_SIGN);
    Archi_settings_handle again = settings();
    // The reloaded tree serializes to the very bytes that were stored, so a load and a write lose
    // nothing here.
    EXPECT_EQ(stored()->bytes, block_of(*again->root()));
    std::int32_t count = 0;
    // The block opens with its root count in four bytes: 48 defaults and the lintel path make 49.
    std::memcpy(&count, stored()->bytes.data(), 4);
    EXPECT_EQ(count, 49);
}

TEST_F(Project_settings, OnlyTheLastReleaseOfAChangedStoreSaves) {
    { Archi_settings_handle first = settings(); }
    // The first release has stored the defaults; the counts below build on this 1.
    ASSERT_EQ(stores(), 1);
    {
        Archi_settings_handle first = settings();
        // Copying a handle shares the store and adds a reference; it does not copy the settings.
        Archi_settings_handle second = first;
        first->set_number("Frame Layer", 2, "", "", true, false, "", "", "", false);
        EXPECT_EQ(first->references(), 2u);
        { Archi_settings_handle third = second; }
        EXPECT_EQ(stores(), 1) << "handles remain";
    }
    EXPECT_EQ(stores(), 2);
    { Archi_settings_handle unchanged = settings(); }
    EXPECT_EQ(stores(), 2) << "nothing changed since the save";

    {
        Archi_settings_handle held = settings();
        // Holding the save outlasts the handle: the change below is made and released without a
        // write.
        held->set_save_held(true);
        held->set_decimal("Dimension Spacing", 7.5, "", "", true, false, "", "", "", false);
    }
    EXPECT_EQ(stores(), 2) << "a held store is not saved";

}

TEST_F(Project_settings, AStoreThatTheHostRefusesStaysChanged) {
    stop_host();
    // The host is started again so that it refuses ModuleDataStore, the call that would write the
    // settings.
    start_host(api::ModuleDataStore);
    Archi_settings_handle h = settings();
    h->set_number("Frame Layer", 4, "", "", true, false, "", "", "", false);
    // Taken while the handle is alive, because the store outlives its handles and is examined
    // after the last one is gone.
    Archi_project_settings* store = h.get();
    // Assigning an empty handle drops the last reference, which is when the save is tried.
    h = Archi_settings_handle();
    EXPECT_EQ(store->references(), 0u);
    EXPECT_TRUE(store->modified()) << "the next last release tries again";
    EXPECT_EQ(stored(), nullptr);
}

TEST_F(Project_settings, ReadingTheStoredSettingsIsNoChangeToWriteBack) {
    put_stored(100, changed_defaults());
    const bytes kept = stored()->bytes;
    {
        Archi_settings_handle h = settings();
        EXPECT_EQ(integer(h, "Frame Layer"), 3);
        EXPECT_EQ(h->count(), 49u);
        // Filling the tree from the stored block must not leave the store marked as changed, or
        // merely opening a project would rewrite its data.
        EXPECT_FALSE(h->modified());
    }
    EXPECT_EQ(stores(), 0);
    EXPECT_EQ(stored()->bytes, kept);
    EXPECT_TRUE(DG::ShownAlerts().empty());
}

// A block as a later add-on may write it: the defaults but for "Frame Layer" 3, then a record
// of a type this version does not know and an empty Vector. Reading it keeps neither, so
// writing back what was read would lose them.
bytes changed_defaults_and_more() {
    bytes b = changed_defaults();
    // Without the higher count the two added records would not belong to the block. 49 + 2 = 51
    // fits the lowest byte, so no carry is needed.
    b[0] = std::uint8_t(b[0] + 2);  // the root count, little-endian
    const auto text = [&](const std::string& t) { b.insert(b.end(), t.begin(), t.end()); b.push_back(0); };
    // Four bytes, lowest first, as the Windows platform sign used with this block asks.
    const auto integer = [&](std::int32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(std::uint32_t(v) >> (8 * i)));
    };
    // A record is its name, type, two texts, three flag bytes and three more texts, then a value
    // that depends on the type. The Vector's value is its count of children, 0 here; type 9 gets
    // none.
    for (const auto& [name, type] : {std::pair<std::string, std::int32_t>{"Future Key", 9}, {"Empty List", 6}}) {
        text(name);
        integer(type);
        text("");
        text("");
        b.insert(b.end(), {1, 0, 0});
        text("");
        text("");
        text("");
        if (type == Archi_property::Vector) integer(0);
    }
    return b;
}

TEST_F(Project_settings, ReadingKeepsTheStoredRecordsItCannotWriteAgain) {
    put_stored(100, changed_defaults_and_more());
    const bytes kept = stored()->bytes;
    {
        Archi_settings_handle h = settings();
        EXPECT_EQ(integer(h, "Frame Layer"), 3);
        // An unknown record is passed over without spoiling the known ones, so the block still
        // counts as readable.
        EXPECT_EQ(h->find("Future Key"), nullptr);
    }
    EXPECT_EQ(stores(), 0) << "nothing changed, so nothing is written";
    EXPECT_EQ(stored()->bytes, kept);
    {
        Archi_settings_handle h = settings();
        h->set_number("Frame Layer", 4, "", "", true, false, "", "", "", false);
    }
    EXPECT_EQ(stores(), 1) << "a change is written";
}

TEST_F(Project_settings, StoredSettingsAreNotCompletedByTheDefaults) {
    Archi_property_tree old;
    old.set_value("Retired Key", Archi_property::String, "", "", true, false, "kept", 0, "", "", "", false);
    put_stored(100, block_of(old));
    Archi_settings_handle h = settings();
    // Stored settings are taken as they are: defaults replace a whole set but do not fill gaps in
    // one. Code that asks for a newer key has to be ready for null from find().
    EXPECT_EQ(h->count(), 1u);
    ASSERT_NE(h->find("Retired Key"), nullptr);
    EXPECT_EQ(h->find("Frame Layer"), nullptr) << "keys added since are missing from such a project";
}

TEST_F(Project_settings, AStoreNotKeptInTheProjectNeverWrites) {
    // The store is a local object and must outlive its handle, which the inner block sees to.
    Archi_project_settings store(100, false);
    {
        Archi_settings_handle h(&store);
        h->set_text("Note", "x", "", "", true, false, Archi_property::String, false);
        EXPECT_TRUE(store.modified());
    }
    // For such a store the last release clears the mark without writing, unlike a refused save,
    // which leaves it set.
    EXPECT_FALSE(store.modified());
    EXPECT_EQ(stores(), 0);
    EXPECT_EQ(stored(), nullptr);
}

// Stored data that the store cannot use, and what becomes of it.
struct stored_case {
    const char* name;
    std::int32_t version;
    // Tells the byte order in which the block is read; a sign that is not known makes the block
    // unreadable.
    std::uint16_t platform;
    bytes block;
    std::int32_t frame_layer;  // what the store reads
    bool saved_at_release;     // the defaults replace the stored data
    const char* told;          // part of the one alert, null for none
};

bytes big_endian_frame_layer_5() {
    // One Number node "Frame Layer" holding 5, written by a machine of the other byte order.
    bytes b = {0, 0, 0, 1};
    const std::string name = "Frame Layer";
    // The name goes in without its closing zero; that is the first byte of the next insert. Then
    // follow type 4 in four bytes, two empty texts, the flags 1, 0, 0, three empty texts and the
    // value 5, highest byte first.
    b.insert(b.end(), name.begin(), name.end());
    b.insert(b.end(), {0, 0, 0, 0, 4, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 5});
    return b;
}

// Blocks that read to no setting at all: one record of a type this version does not know
// (written by a machine of the other byte order: 17 bytes), and a root count of 0.
bytes big_endian_unknown_type() {
    bytes b = {0, 0, 0, 1, 0};                           // one root node with the empty name
    // The eight zeros after the type are two empty texts, three flags and three empty texts; no
    // value follows.
    b.insert(b.end(), {0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0});  // type 9, empty texts, three flags
    return b;
}
bytes no_records() { return {0, 0, 0, 0}; }

std::vector<stored_case> stored_cases() {
    bytes truncated = changed_defaults();
    // The root count still promises 49 records while the bytes end half way, so the reader runs
    // out of data.
    truncated.resize(truncated.size() / 2);
    // changed_defaults() holds "Frame Layer" 3, so a reading of 1 shows that the defaults were
    // served and not the block. Just the older version lets them overwrite the stored data; where
    // a block is kept for another reason, an alert tells the user. The block in the other byte
    // order is simply read, giving 5.
    return {
        {"an_older_version_is_replaced_by_the_defaults", 99, GS_WIN_PLATFORM_SIGN, changed_defaults(), 1, true,
         nullptr},
        {"a_newer_version_is_kept", 101, GS_WIN_PLATFORM_SIGN, changed_defaults(), 1, false, "newer version"},
        {"a_damaged_block_is_kept", 100, GS_WIN_PLATFORM_SIGN, truncated, 1, false, "damaged at byte"},
        {"an_unknown_byte_order_is_kept", 100, 1234, changed_defaults(), 1, false, "unknown platform sign 1234"},
        {"the_other_byte_order_is_read", 100, GS_MAC_PLATFORM_SIGN, big_endian_frame_layer_5(), 5, false, nullptr},
        {"a_block_of_an_unknown_record_type_is_kept", 100, GS_MAC_PLATFORM_SIGN, big_endian_unknown_type(), 1, false,
         "no setting that this version"},
        {"a_block_of_no_records_is_kept", 100, GS_WIN_PLATFORM_SIGN, no_records(), 1, false,
         "no setting that this version"},
    };
}

void PrintTo(const stored_case& c, std::ostream* out) { *out << c.name; }

class Stored_settings : public Settings_host, public ::testing::WithParamInterface<stored_case> {};

TEST_P(Stored_settings, AreReadOrLeftForTheDefaultsAsTheirKindAsks) {
    const stored_case& c = GetParam();
    // Planted before the first handle is taken, since that is when the stored data is read.
    put_stored(c.version, c.block, c.platform);
    {
        Archi_settings_handle h = settings();
        EXPECT_EQ(integer(h, "Frame Layer"), c.frame_layer);
        { Archi_settings_handle second = settings(); }
    }
    // Serving the defaults in place of an unusable block must not mark the store as changed, or
    // the release would destroy data another version may still read.
    EXPECT_EQ(stores(), c.saved_at_release ? 1 : 0);
    if (!c.saved_at_release) {
        EXPECT_EQ(stored()->bytes, c.block) << "the stored data is still there";
    }
    if (c.told) {
        // A second handle was taken while the first was held, and it did not repeat the alert.
        EXPECT_EQ(alerts_saying(c.told), 1u) << "the user is told once";
        // A setting the user changes is written in its place.
        {
            Archi_settings_handle h = settings();
            // An actual change ends the protection of the kept block: the release writes the full
            // current settings over it.
            h->set_number("Frame Layer", 7, "", "", true, false, "", "", "", false);
        }
        // The cases with an alert had no write at the first release, so this one is the first.
        EXPECT_EQ(stores(), 1);
        EXPECT_EQ(stored()->version, 100);
    } else {
        EXPECT_TRUE(DG::ShownAlerts().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, Stored_settings, ::testing::ValuesIn(stored_cases()),
                         [](const ::testing::TestParamInfo<stored_case>& info) { return std::string(info.param.name); });

TEST_F(Project_settings, TheQueryAnswersFieldsListsAndLinkedValues) {
    Archi_project_settings store(100, false);
    // The last argument marks the value as null, which the "isnull" query answers with 1; the
    // number 2.5 can still be read.
    store.set_decimal("Size", 2.5, "", "", false, false, "mm", "1", "9", true);
    store.set_text("Grade", "MGP10", "", "Grades", true, false, Archi_property::List, false);
    // The choices of a List value are nodes under ControlLists and the list's name, here Grades.
    for (const char* entry : {"MGP10", "MGP12", "F7"})
        store.set_text(std::string("ControlLists\\Grades\\") + entry, entry, "", "", false, false,
                       Archi_property::String, false);
    store.set_text("Treated", "Yes", "Yes/No", "", false, false, Archi_property::String, false);
    // A Complex value holds a key. Its type name and the key form the path ComplexValues\Coat\k1,
    // and the text to show sits there in the argument where "Grade" carries its list name.
    store.set_text("Finish", "k1", "Coat", "", false, false, Archi_property::Complex, false);
    store.set_text("ComplexValues\\Coat\\k1", "", "", "Two coats", false, false, Archi_property::String, false);

    struct query {
        const char* path;
        const char* field;
        // The largest number of list entries to return; 0 sets no limit.
        std::uint32_t wanted;
        // A positive code is the place of a number, counted from 1. A negative one is the start of
        // a text in the joined buffer, also from 1: "MGP10" and its two zeros take 7 bytes, so the
        // next text starts at 8 and the third at 15, giving -1, -8, -15.
        std::vector<std::int32_t> codes;
        std::vector<double> numbers;
        // The expected texts contain zeros, so they are built with an explicit length; "MGP10",
        // "MGP12" and "F7" with two zeros after each make 7 + 7 + 4 = 18.
        std::string texts;
    } cases[] = {
        {"Size", "type", 0, {-1}, {}, std::string("Decimal\0\0", 9)},
        {"Size", "isnull", 0, {1}, {1}, ""},
        {"Size", "unitofmeasure", 0, {-1}, {}, std::string("mm\0\0", 4)},
        {"Size", "", 0, {1}, {2.5}, ""},
        {"Grade", "list", 0, {-1, -8, -15}, {}, std::string("MGP10\0\0MGP12\0\0F7\0\0", 18)},
        {"Grade", "list", 2, {-1, -8}, {}, std::string("MGP10\0\0MGP12\0\0", 14)},
        {"Treated", "", 0, {1}, {1}, ""},
        {"Finish", "", 0, {-1}, {}, std::string("k1\0\0", 4)},
        {"Finish", "ComplexValue", 0, {-1}, {}, std::string("Two coats\0\0", 11)},
    };
    for (const query& q : cases) {
        SCOPED_TRACE(std::string(q.path) + "[" + q.field + "]");
        Archi_settings_request request(q.path, q.field, q.wanted);
        // The result of find() is dereferenced, so the path of a query has to exist in the store.
        request.answer(*store.find(q.path), store);
        EXPECT_EQ(request.value_codes(), q.codes);
        EXPECT_EQ(request.numbers(), q.numbers);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(request.texts()), request.texts_size()), q.texts);
    }
}

TEST_F(Project_settings, TheLintelDataPathIsKeptRelativeAndResolvedOnThisMachine) {
    Archi_settings_handle h = settings();
    std::string stored_text;
    ASSERT_TRUE(h->find("Lintel Data Path")->get_text(stored_text));
    const std::string root = folder().string();
    // The project may be opened on another machine, where a full path from this one would lead
    // nowhere.
    EXPECT_EQ(stored_text.find(root), std::string::npos) << "no path of this machine in the project: " << stored_text;

    IO::Location resolved;
    ASSERT_TRUE(project_data::resolve_lintel_data_path(stored_text, resolved));
    EXPECT_EQ(resolved.ToNativePath(),
              IO::FileSystem::SpecialFolderPath(IO::FileSystem::ApplicationFolder) / "Add-Ons" / "lintel.xml");

    const std::string marker = project_data::application_folder_marker;
    // Refused are a step up to the parent folder, an empty path part, full paths in either style,
    // and the marker with nothing after it.
    for (const std::string& refused : {marker + "\\..\\secret.xml", marker + "\\Add-Ons\\\\lintel.xml",
                                       std::string("/etc/lintel.xml"), std::string("C:\\lintel.xml"), marker}) {
        IO::Location out;
        EXPECT_FALSE(project_data::resolve_lintel_data_path(refused, out)) << refused;
        // On refusal the location stays empty, so no half-built path is left for a caller to use.
        EXPECT_TRUE(out.IsEmpty()) << refused;
    }
}

TEST_F(Project_settings, WithoutAnApplicationFolderTheLintelDataPathIsLeftOut) {
    const auto root = IO::FileSystem::GetRoot();
    // An empty root leaves the simulated file system without an application folder, so the load
    // has nothing to base the path on.
    ASSERT_EQ(IO::FileSystem::SetRoot({}), NoError);
    std::size_t count = 0;
    // Starts as true so that the check below fails if the block does not set it.
    bool has_lintel = true;
    {
        Archi_settings_handle h = settings();
        // Results are copied out and checked after the root is back: a failed check that returned
        // early here would leave the root empty for later tests.
        count = h->count();
        has_lintel = h->find("Lintel Data Path") != nullptr;
    }
    ASSERT_EQ(IO::FileSystem::SetRoot(root), NoError);
    // The usual 49 settings without the lintel path; the other defaults do not depend on the
    // folder.
    EXPECT_EQ(count, 48u);
    EXPECT_FALSE(has_lintel);
}

}  // namespace
