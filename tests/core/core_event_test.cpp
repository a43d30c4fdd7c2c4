// Event records: defaults without a host record, the fields read from host records, the
// action transformation and the menu item flags, against a table of the test's own fakes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "api/host_records.h"
#include "api/record.h"
#include "core/event.h"
#include "core/host_call.h"

namespace {

using namespace Archi_frame;

// The add-on's boundary with a table of the test's fakes for the time of a test.
class Fake_host : public ::testing::Test {
protected:
    // Saves the whole boundary and puts a fresh one in its place, so no entry of the previous
    // table can be called by accident. The handle 0x77 is an easily recognised value that a fake
    // can compare with what it receives.
    void SetUp() override {
        saved_ = Archi_frame::host::boundary();
        Archi_frame::host::boundary() = Archi_frame::host::Boundary{};
        Archi_frame::host::boundary().received = true;
        Archi_frame::host::boundary().module_handle = 0x77;
    }
    // Puts back the table, the handle and the received flag together, so the next test finds the
    // boundary as it was.
    void TearDown() override { Archi_frame::host::boundary() = saved_; }
    template <typename F>
    static void install(int slot, F* function) {
        // The cast drops the function's real signature, and the compiler can no longer check it. A
        // fake must therefore have exactly the parameters and return type with which the code
        // under test calls that slot.
        Archi_frame::host::boundary().table.slot[slot] = reinterpret_cast<api::HostFunction>(function);
    }

private:
    Archi_frame::host::Boundary saved_;
};

// An event built from a kind alone has no host record to read, so each reader has to fall back on
// a fixed value instead of following a null pointer.
TEST(Event_record, AnswersFixedDefaultsWithoutAHostRecord) {
    const Archi_event menu(event_kind::menu);
    EXPECT_EQ(menu.menu_resource_id(), 0);
    EXPECT_EQ(menu.menu_item_index(), 0);
    const Archi_event element(event_kind::element);
    // The missing notification is -1 and not 0, so it cannot be taken for a notification with code
    // 0; the element type falls back to 0.
    EXPECT_EQ(element.element_notification(), -1);
    EXPECT_EQ(element.element_type(), 0);
    EXPECT_TRUE(element.element_guid().IsNull());
    for (std::uint8_t b : element.element_header()) EXPECT_EQ(b, 0);
    EXPECT_EQ(element.element_extra(), 0u);
    // The project event's default is neither 0 nor -1, so code that tests for a missing code has
    // to know this value.
    EXPECT_EQ(Archi_event(event_kind::project).code(), 64u);
    const Archi_event second(event_kind::generic_2);
    // Both numbers fall back to -1, while the file part answers with no location and an empty
    // name.
    EXPECT_EQ(second.first_number(), -1);
    EXPECT_EQ(second.second_number(), -1);
    EXPECT_FALSE(second.file_location().has_location());
    EXPECT_TRUE(second.file_name().empty());
    const Archi_event selection(event_kind::selection);
    EXPECT_EQ(selection.selected_element_type(), 0u);
    EXPECT_TRUE(selection.selected_guid().IsNull());
    // A default-constructed event has kind 0, and its result starts at 0 until set_result changes
    // it.
    EXPECT_EQ(Archi_event().kind(), 0u);
    EXPECT_EQ(Archi_event().result(), 0u);
}

TEST(Event_record, ReadsTheHostRecordsFields) {
    api::Record<api::rec::menu_params::Size> menu;
    menu.set<std::int16_t>(api::rec::menu_params::MenuId, 32401);
    menu.set<std::int32_t>(api::rec::menu_params::Item, 0x00030005);  // read as 16-bit
    const Archi_event m = Archi_event::menu(menu.data());
    EXPECT_EQ(m.kind(), event_kind::menu);
    EXPECT_EQ(m.menu_resource_id(), 32401);
    // Only the low 16 bits count: 0x00030005 has 3 in its high half, which is dropped, and 5 in
    // its low half.
    EXPECT_EQ(m.menu_item_index(), 5);

    namespace en = api::rec::element_notify;
    api::Record<en::Size> note;
    const GS::Guid guid = GS::Guid::Generate();
    note.set<std::uint32_t>(en::Code, 3);
    note.set<std::int32_t>(en::Type, 6);
    note.set<GS::Guid>(en::Guid, guid);
    // Eight different bytes, so a truncated or shifted read of the 64-bit field would show.
    note.set<std::uint64_t>(en::Extra, 0x1122334455667788ull);
    const Archi_event e = Archi_event::element_notification(note.data());
    EXPECT_EQ(e.element_notification(), 3);
    EXPECT_EQ(e.element_type(), 6);
    EXPECT_EQ(e.element_guid(), guid);
    EXPECT_EQ(e.element_extra(), 0x1122334455667788ull);
    const auto header = e.element_header();
    // The header is compared as raw bytes with the same stretch of the record, which checks both
    // its offset and its length.
    EXPECT_EQ(std::memcmp(header.data(), api::at(note.data(), en::Header), header.size()), 0);

    api::Record<api::rec::selection::Size> sel;
    sel.set<GS::Guid>(api::rec::selection::Guid, guid);
    EXPECT_EQ(Archi_event::selection(sel.data()).selected_guid(), guid);

    // Two 32-bit words side by side at offsets 0 and 4; the different values show up a swap.
    api::Record<8> words;
    words.set<std::uint32_t>(0, 11);
    words.set<std::uint32_t>(4, 22);
    const Archi_event w(event_kind::generic_7, words.data());
    EXPECT_EQ(w.first_word(), 11u);
    EXPECT_EQ(w.second_word(), 22u);
    // An event made from two numbers, without a record of the test's own, answers through the same
    // reader as one made from a record.
    EXPECT_EQ(Archi_event::numbers(5, 6).second_word(), 6u);

    // The code 0x80000 does not fit in 16 bits, so a narrowed code would come back as 0.
    const Archi_event p = Archi_event::project(0x80000, 9);
    EXPECT_EQ(p.code(), 0x80000u);
    EXPECT_EQ(p.parameter(), 9u);
}

// The five dialog fields have different values, so two swapped in the copy would fail. The result
// is set before copying because it has to travel with them.
TEST(Event_record, ACopiedDialogRecordKeepsEveryFieldAndTheResult) {
    Archi_event d = Archi_event::dialog(7, 32402, 3, 0xABCDull, 0x1234ull);
    d.set_result(5);
    const Archi_event copy = d.copy_dialog_event();
    EXPECT_EQ(copy.kind(), event_kind::dialog);
    EXPECT_EQ(copy.result(), 5u);
    EXPECT_EQ(copy.dialog_message(), 7);
    EXPECT_EQ(copy.dialog_id(), 32402);
    EXPECT_EQ(copy.dialog_item(), 3);
    EXPECT_EQ(copy.user_data(), 0xABCDull);
    EXPECT_EQ(copy.message_data(), 0x1234ull);

    // Both pointers may be null here: the code, the version and the silent flag are readable
    // without them.
    const Archi_event c = Archi_event::module_command(api::code::EDIT, 1, nullptr, nullptr, true);
    EXPECT_EQ(c.command_code(), api::code::EDIT);
    EXPECT_EQ(c.command_version(), 1u);
    EXPECT_TRUE(c.command_silent());
}

// The transformation record the fake host hands over, and whether it refuses.
std::vector<unsigned char> host_transform(api::rec::action_transform::Size, 0);
// The fake is called through a plain function pointer and cannot carry state, so its input and
// what it saw live at namespace scope. SetUp resets the record and this switch for each test.
bool refuse_transform = false;
api::ModuleHandle seen_handle = 0;

// Notes the handle before it may refuse. A refusal leaves the caller's record untouched; otherwise
// the full record size is copied, so the caller's buffer must be at least that large.
api::GSErrCode fake_transform(api::ModuleHandle handle, void* record) {
    seen_handle = handle;
    if (refuse_transform) return api::err::BadParameter;
    std::memcpy(record, host_transform.data(), host_transform.size());
    return 0;
}

class Action_transform : public Fake_host {
protected:
    void SetUp() override {
        // The base has to run first: it replaces the boundary, so a fake installed earlier would
        // be lost with the old table.
        Fake_host::SetUp();
        install(api::ActionTransformGet, &fake_transform);
        std::fill(host_transform.begin(), host_transform.end(), 0);
        refuse_transform = false;
    }
    // The offset counts bytes from the start of the record, not doubles.
    static void host_double(std::size_t offset, double v) { api::set<double>(host_transform.data(), offset, v); }
    // The eight values are the first point's x and y, then x, y, z of the second and of the third
    // point, in the order of the result's bytes 8 to 71.
    struct points {
        std::uint32_t code;
        std::uint8_t filled;
        double r[8];
    };
    static points run() {
        // Filled with 0xEE so that a byte the call does not write is noticed; the loop below
        // demands 0 in each byte from 72 on.
        std::vector<unsigned char> result(transform_result::Size, 0xEE);
        points p{};
        EXPECT_TRUE(Archi_event(event_kind::element).action_transform(result.data()));
        p.code = api::get<std::uint32_t>(result.data(), transform_result::Code);
        p.filled = result[transform_result::Filled];
        const std::size_t at[8] = {8, 16, 24, 32, 40, 48, 56, 64};
        for (int i = 0; i < 8; ++i) p.r[i] = api::get<double>(result.data(), at[i]);
        for (std::size_t i = 72; i < transform_result::Size; ++i) EXPECT_EQ(result[i], 0) << "byte " << i;
        return p;
    }
};

// The centre is (2, 3), and the reference lies one unit along x at (3, 3, 0). The turned point
// adds the doubles at 56 and 64 to the centre: (2 + 0, 3 + 1, 0) = (2, 4, 0), a quarter turn.
TEST_F(Action_transform, ARotationGivesCentreReferenceAndTurnedPoints) {
    api::set<std::uint32_t>(host_transform.data(), 0, api::code::ROTZ);
    host_double(40, 2);
    host_double(48, 3);
    host_double(56, 0);
    host_double(64, 1);
    const points p = run();
    EXPECT_EQ(seen_handle, 0x77u) << "the module handle goes first";
    EXPECT_EQ(p.code, api::code::ROTZ);
    EXPECT_EQ(p.filled, 1);
    const double want[8] = {2, 3, 3, 3, 0, 2, 4, 0};
    for (int i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(p.r[i], want[i]) << i;
}

TEST_F(Action_transform, EachCodeFillsItsPoints) {
    struct code_case {
        std::uint32_t code;
        double want[8];
    };
    // Host doubles: 8 -> 1, 16 -> 2, 24 -> 3, 32 -> 4, 40 -> 5, 48 -> 6, 72 -> 9.
    const code_case cases[] = {
        {api::code::DRAG, {0, 0, 0, 0, 0, 1, 2, 9}},
        {api::code::MIRR, {0, 0, 5, 6, 0, 8, 10, 0}},
        {api::code::ELEV, {0, 0, 0, 0, 0, 0, 0, 9}},
        {api::code::STRE, {0, 0, 0, 0, 0, 1, 2, 0}},
        {api::code::VSTR, {0, 0, 0, 0, 0, 0, 0, 9}},
        {api::code::RSIZ, {0, 0, 0, 0, 0, 1, 2, 0}},
        {api::code::PHST, {0, 0, 0, 0, 0, 0, 0, 9}},
        {api::code::PDST, {0, 0, 0, 0, 0, 1, 2, 0}},
        {api::code::GENE, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    const double h[] = {1, 2, 3, 4, 5, 6};
    for (int i = 0; i < 6; ++i) host_double(8 + 8 * std::size_t(i), h[i]);
    host_double(72, 9);
    for (const code_case& c : cases) {
        // Only the code changes between the cases; the doubles stay, so each code must pick its
        // own and ignore the others.
        api::set<std::uint32_t>(host_transform.data(), 0, c.code);
        const points p = run();
        EXPECT_EQ(p.code, c.code);
        EXPECT_EQ(p.filled, 1);
        // First point x, y; second x, y, z; third x, y, z.
        for (int i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(p.r[i], c.want[i]) << std::hex << c.code << " value " << i;
    }
}

TEST_F(Action_transform, AnUnknownCodeIsFilledButEmptyAndARefusalClearsTheResult) {
    api::set<std::uint32_t>(host_transform.data(), 0, api::fourcc("XXXX"));
    // A nonzero coordinate in the host record proves that nothing is carried over for an unknown
    // code.
    host_double(8, 1);
    const points p = run();
    // The call still succeeds and marks the result as filled, but the code is reported as 0 and
    // not as the unknown one.
    EXPECT_EQ(p.code, 0u);
    EXPECT_EQ(p.filled, 1);
    for (double v : p.r) EXPECT_EQ(v, 0);

    refuse_transform = true;
    std::vector<unsigned char> result(transform_result::Size, 0xEE);
    EXPECT_FALSE(Archi_event(event_kind::element).action_transform(result.data()));
    // A refusal clears the caller's buffer rather than leaving the 0xEE bytes, so the filled mark
    // is 0 too and old points cannot be reused.
    for (unsigned char b : result) EXPECT_EQ(b, 0);
}

// Menu item flags.
std::uint32_t item_flags = 0;
std::vector<std::pair<std::int16_t, std::int32_t>> flag_items;

// Plays the host's flag store: GMIF hands the flags out and SMIF takes them back. The item is
// noted before the code is looked at, so reads and writes both leave an entry. One flag word
// serves all items, which lets the test follow it through changes to two of them.
api::GSErrCode fake_interface(api::ModuleHandle, std::uint32_t code, void* p1, void* p2, void*) {
    flag_items.emplace_back(api::get<std::int16_t>(p1, 0), api::get<std::int32_t>(p1, 4));
    if (code == api::code::GMIF) *static_cast<std::uint32_t*>(p2) = item_flags;
    if (code == api::code::SMIF) item_flags = *static_cast<std::uint32_t*>(p2);
    return 0;
}

class Menu_flags : public Fake_host {};

TEST_F(Menu_flags, ChangeOneBitOfTheItemAndKeepTheOthers) {
    install(api::InterfaceCall, &fake_interface);
    item_flags = 0x10;
    api::Record<api::rec::menu_params::Size> menu;
    menu.set<std::int16_t>(0, 32401);
    menu.set<std::int32_t>(4, 14);
    const Archi_event e = Archi_event::menu(menu.data());
    // The event's own record names item 14, but the item passed in counts: 7. Bit 0x01 is added to
    // 0x10, which gives 0x11.
    EXPECT_EQ(e.set_menu_item_flag(32401, 7, true), 0);
    EXPECT_EQ(item_flags, 0x11u);
    // This call takes menu and item from the event's record and sets another bit, 0x02: 0x11
    // becomes 0x13. Clearing bit 0x01 afterwards leaves 0x12.
    EXPECT_EQ(e.set_own_menu_item_flag(true), 0);
    EXPECT_EQ(item_flags, 0x13u);
    EXPECT_EQ(e.set_menu_item_flag(32401, 7, false), 0);
    EXPECT_EQ(item_flags, 0x12u);
    // Three changes, each a read followed by a write, make six calls. Entries 0 and 1 belong to
    // the first change, and entry 2 is the read for the event's own item.
    ASSERT_EQ(flag_items.size(), 6u);
    EXPECT_EQ(flag_items[0], (std::pair<std::int16_t, std::int32_t>(32401, 7)));
    EXPECT_EQ(flag_items[2], (std::pair<std::int16_t, std::int32_t>(32401, 14)));
}

}  // namespace
