// Host user controls and the material pop-up against the simulated host: the set-up
// records the host receives, and the list a material pop-up shows when UC opens it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "api/host_records.h"
#include "api/record.h"
#include "core/application.h"
#include "app/entry_points.h"
#include "core/host_call.h"
#include "host/app/host.h"
#include "host/model/model.h"
#include "platform/dg/DG.hpp"
#include "platform/gsroot/GSMemory.hpp"
#include "platform/uc/UC.hpp"
#include "services/dialog.h"
#include "services/user_controls.h"

using namespace Archi_frame;
namespace mb = material_buffer;

namespace {

// A dialog with nothing but a name, enough to have something to open and to hang the pop-up on.
// One that was never opened has dialog id 0, which a later test uses.
class Settings_page : public Archi_dialog {
public:
    Settings_page() : Archi_dialog(0, false) {}
    std::string name() const override { return "Settings Page"; }
};

// Attribute reads the add-on makes, by type, counted on the way to the host.
std::map<std::int32_t, int> attribute_reads;
// The host's own function, kept so that the counter can pass calls on. SetUp must read it before
// it puts the counter into the slot; the other way round, the counter would call itself without
// end.
api::HostFunction host_attribute_get_slot = nullptr;
// Stands in the host's slot with the same signature. It counts the read and returns the host's
// result unchanged, so a failed read is counted too and still looks failed to the add-on.
api::GSErrCode counting_attribute_get(api::ModuleHandle handle, void* record) {
    ++attribute_reads[api::get<std::int32_t>(record, api::rec::attribute::Type)];
    return reinterpret_cast<api::fn::AttributeGet>(host_attribute_get_slot)(handle, record);
}

// One entry of a filled buffer as the control reads it.
struct Entry {
    std::string name, fill, texture;
    std::uint8_t colour[3];
    std::uint32_t flags;
    std::uint16_t index, index_again;
    std::uint8_t pattern[8];
};

// The three texts lie back to back at the start of an entry, so each is found from the length of
// the one before. With "Pine" and "Hatch" the fill starts at byte 5 and the texture at byte 11; an
// empty text still takes its NUL. The other values have fixed offsets. The caller must make sure
// that entry n lies inside the buffer.
Entry entry_at(const std::vector<unsigned char>& buffer, std::size_t n) {
    const unsigned char* e = buffer.data() + mb::Entries + n * mb::EntrySize;
    Entry out{};
    const char* text = reinterpret_cast<const char*>(e);
    out.name = text;
    text += out.name.size() + 1;
    out.fill = text;
    text += out.fill.size() + 1;
    out.texture = text;
    std::memcpy(out.colour, e + mb::Colour, 3);
    out.flags = api::get<std::uint32_t>(e, mb::Flags);
    out.index = api::get<std::uint16_t>(e, mb::Index);
    out.index_again = api::get<std::uint16_t>(e, mb::IndexAgain);
    std::memcpy(out.pattern, e + mb::Pattern, 8);
    return out;
}

// Each test gets a fresh host with the add-on loaded, one open dialog and one empty user control
// on it. Tests then hand a list to the control and read what comes back as raw bytes.
class User_controls : public ::testing::Test {
protected:
    void SetUp() override {
        // The application, the dialogs and the controls are shared by the whole test program, so
        // they are cleared here as well as in TearDown: what an earlier test left must not count.
        application().release_all();
        DG::ResetDialogs();
        UC::Reset();
        host_ = std::make_unique<::host::Host>();
        ASSERT_TRUE(host_->load_linked(&GetExportedFuncAddrs, &SetImportedFuncAddrs));
        ASSERT_EQ(host_->start(), 0);
        ::host::Model& m = host_->model();
        // The third value is the kind: fill 2 is of kind 3, which the pop-up treats as having no
        // fill to show.
        m.fills = {{1, "Hatch", 0, {1, 2, 4, 8, 16, 32, 64, 128}}, {2, "Empty", 3, {9, 9, 9, 9, 9, 9, 9, 9}}};
        // Index 3 is left free on purpose and plays the deleted material. Pine and Cedar share
        // fill 1, which the count of fill reads depends on.
        m.materials = {{1, "Pine", 1, 1.0, 0.5, 0.0, ""},
                       {2, "Plaster", 2, 0.9, 0.9, 0.9, ""},
                       {4, "Cedar", 1, 0.25, 0.2, 0.1, "cedar.jpg"},
                       {5, "Glass", 9, 0.0, 0.0, 1.0, ""}};  // fill 9 does not exist
        // Done after the add-on is loaded and started, with the host's function saved first. The
        // counts are cleared last, so reads made during the start do not show up in a test.
        host_attribute_get_slot = Archi_frame::host::boundary().table.slot[api::AttributeGet];
        Archi_frame::host::boundary().table.slot[api::AttributeGet] = reinterpret_cast<api::HostFunction>(&counting_attribute_get);
        attribute_reads.clear();

        page_ = std::make_unique<Settings_page>();
        // The dialog must be open before the item is added, because the item needs its dialog id.
        ASSERT_TRUE(page_->open_modeless(true));
        popup_ = DGAppendDialogItem(page_->dialog_id(), DG_ITM_USERCONTROL, 0, 0, 10, 10, 120, 20);
        ASSERT_NE(popup_, 0);
        // The set-up tests compare the whole log, so entries from starting up and opening the
        // dialog have to go.
        host_->clear_log();
    }
    // Goes backwards through SetUp: the pop-up is released while its dialog still exists, the
    // dialog goes before the host, and the shared state last. A test may have released the pop-up
    // already, so a second release must do no harm.
    void TearDown() override {
        page_->release_material_popup(popup_);
        page_.reset();
        host_->unload();
        host_.reset();
        application().release_all();
        DG::ResetDialogs();
        UC::Reset();
    }
    // Sets the list up and lets UC fill a buffer as if the user had opened the pop-up. An empty
    // list stands for all materials of the project. The checks are EXPECT because ASSERT can only
    // be used in functions that return nothing.
    std::vector<unsigned char> open_popup(const std::vector<std::int32_t>& indices) {
        EXPECT_EQ(page_->setup_material_popup(popup_, indices), 0);
        std::vector<unsigned char> buffer;
        EXPECT_EQ(UC::Populate(static_cast<short>(page_->dialog_id()), popup_, buffer), NoError);
        return buffer;
    }
    static std::uint32_t count_of(const std::vector<unsigned char>& buffer) {
        return api::get<std::uint32_t>(buffer.data(), mb::Count);
    }

    std::unique_ptr<::host::Host> host_;
    std::unique_ptr<Settings_page> page_;
    short popup_ = 0;
};

TEST_F(User_controls, ThreeMaterialsNeed10184BytesAndFillThreeEntries) {
    ASSERT_EQ(page_->setup_material_popup(popup_, {1, 2, 4}), 0);
    const short dialog = static_cast<short>(page_->dialog_id());
    UInt32 size = 0;
    // The control asks for the size first, without a buffer, and then for the content. 10184 is
    // the 176 bytes before the entries plus 3 slots of 3336 each.
    ASSERT_EQ(UC::SendRequest(dialog, popup_, UC::SizeRequest, nullptr, 0, &size), NoError);
    EXPECT_EQ(size, 10184u);
    EXPECT_EQ(UC::SendRequest(dialog, popup_, UC::SizeRequestAgain, nullptr, 0, &size), NoError);
    EXPECT_EQ(size, 10184u);
    // Has to stand before the fill request, which does read the materials.
    EXPECT_TRUE(attribute_reads.empty());  // the size needs no material read

    std::vector<unsigned char> buffer(size, 0);
    ASSERT_EQ(UC::SendRequest(dialog, popup_, UC::FillRequest, buffer.data(), size), NoError);
    EXPECT_EQ(api::get<std::uint32_t>(buffer.data(), mb::Version), 128u);
    EXPECT_EQ(api::get<std::uint32_t>(buffer.data(), mb::Zero), 0u);
    EXPECT_EQ(count_of(buffer), 3u);
    EXPECT_STREQ(reinterpret_cast<const char*>(buffer.data() + mb::Missing), "MISSING");

    const Entry pine = entry_at(buffer, 0);
    EXPECT_EQ(pine.name, "Pine");
    EXPECT_EQ(pine.fill, "Hatch");
    EXPECT_EQ(pine.texture, "");
    EXPECT_EQ(pine.colour[0], 255);
    // 0.5 times 256 is 128, while the full 1.0 is held at 255.
    EXPECT_EQ(pine.colour[1], 128);
    EXPECT_EQ(pine.colour[2], 0);
    EXPECT_EQ(pine.flags, 0x80050000u | 0x80000u);
    EXPECT_EQ(pine.index, 1);
    EXPECT_EQ(pine.index_again, 1);
    // The escapes are octal: \10 is 8 and \200 is 128, the same eight bytes as in fill 1.
    EXPECT_EQ(std::memcmp(pine.pattern, "\1\2\4\10\20\40\100\200", 8), 0);

    // A fill of kind 3 shows no name and no fill flag.
    const Entry plaster = entry_at(buffer, 1);
    EXPECT_EQ(plaster.name, "Plaster");
    EXPECT_EQ(plaster.fill, "");
    EXPECT_EQ(plaster.flags, 0x80050000u);
    EXPECT_EQ(plaster.index, 2);

    const Entry cedar = entry_at(buffer, 2);
    EXPECT_EQ(cedar.name, "Cedar");
    EXPECT_EQ(cedar.fill, "Hatch");
    EXPECT_EQ(cedar.texture, "cedar.jpg");
    // Cedar has both extras: 0x80000 comes with a fill that is shown, as for Pine, and 0x20000
    // with a texture name.
    EXPECT_EQ(cedar.flags, 0x80050000u | 0x80000u | 0x20000u);
    EXPECT_EQ(cedar.index, 4);

    // Each material once, and the fill that two materials share once.
    EXPECT_EQ(attribute_reads[api::rec::attribute::MaterialType], 3);
    // Pine and Cedar use fill 1 and Plaster uses fill 2, so three materials need two fill reads.
    EXPECT_EQ(attribute_reads[api::rec::attribute::FillType], 2);
}

TEST_F(User_controls, AllMaterialsShowAMaterialTheHostCannotReadAsTheGeneralEntry) {
    // Glass goes before the pop-up is set up. The highest index is then 4, with 3 still a gap.
    host_->model().materials.pop_back();  // four left: 1, 2, 4 and the deleted 3
    const std::vector<unsigned char> buffer = open_popup({});
    ASSERT_EQ(buffer.size(), 176u + 4u * 3336u);  // the project's count is 4: indices 1 to 4
    ASSERT_EQ(count_of(buffer), 4u);
    EXPECT_EQ(entry_at(buffer, 0).name, "Pine");
    EXPECT_EQ(entry_at(buffer, 1).name, "Plaster");
    // When all materials are shown, an unreadable one keeps its slot and gets the GENERAL text
    // with index 0. Cedar therefore stays in slot 3, in line with its index 4.
    const Entry general = entry_at(buffer, 2);
    EXPECT_EQ(general.name, "GENERAL");
    EXPECT_EQ(general.fill, "");
    EXPECT_EQ(general.texture, "");
    EXPECT_EQ(general.flags, 0x80010000u);
    EXPECT_EQ(general.index, 0);
    EXPECT_EQ(entry_at(buffer, 3).name, "Cedar");
    EXPECT_EQ(entry_at(buffer, 3).index, 4);
    // The failed read of index 3 is among the four; it is not tried again.
    EXPECT_EQ(attribute_reads[api::rec::attribute::MaterialType], 4);  // one read each
}

TEST_F(User_controls, IndexZeroIsTheGeneralEntry) {
    const std::vector<unsigned char> buffer = open_popup({0, 5});
    ASSERT_EQ(count_of(buffer), 2u);
    EXPECT_EQ(entry_at(buffer, 0).name, "GENERAL");
    EXPECT_EQ(entry_at(buffer, 0).flags, 0x80010000u);
    const Entry glass = entry_at(buffer, 1);
    EXPECT_EQ(glass.name, "Glass");
    EXPECT_EQ(glass.index, 5);
    EXPECT_EQ(glass.fill, "");  // its fill cannot be read
    // The same flags as Plaster: a fill that cannot be read and one that is not shown look alike.
    // The general entry has a value of its own.
    EXPECT_EQ(glass.flags, 0x80050000u);
    EXPECT_EQ(glass.colour[2], 255);
}

TEST_F(User_controls, AListedMaterialTheHostCannotReadIsLeftOut) {
    const std::vector<unsigned char> buffer = open_popup({1, 3, 2});
    // The size follows from the length of the list, before it is known which materials can be
    // read. It may therefore exceed what is filled, and a reader must go by the count in the
    // buffer.
    ASSERT_EQ(buffer.size(), 176u + 3u * 3336u);
    ASSERT_EQ(count_of(buffer), 2u);
    EXPECT_EQ(entry_at(buffer, 0).name, "Pine");
    EXPECT_EQ(entry_at(buffer, 1).name, "Plaster");  // in the slot material 3 would have had
    // The slot left over is untouched.
    const unsigned char* last = buffer.data() + mb::Entries + 2 * mb::EntrySize;
    EXPECT_TRUE(std::all_of(last, last + mb::EntrySize, [](unsigned char b) { return b == 0; }));
}

TEST_F(User_controls, ABufferSmallerThanTheListReceivesNothing) {
    ASSERT_EQ(page_->setup_material_popup(popup_, {1, 2}), 0);
    const short dialog = static_cast<short>(page_->dialog_id());
    const UInt32 needed = 176 + 2 * 3336;
    // Filled with EE rather than zero, so that even a written zero would show.
    std::vector<unsigned char> buffer(needed, 0xEE);
    // One byte short of 6848. The request is refused as a whole; entries that would have fitted
    // are not written, and neither is the header.
    EXPECT_NE(UC::SendRequest(dialog, popup_, UC::FillRequestAgain, buffer.data(), needed - 1), NoError);
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](unsigned char b) { return b == 0xEE; }));
    // A large enough size does not help when the buffer is null.
    EXPECT_NE(UC::SendRequest(dialog, popup_, UC::FillRequest, nullptr, needed), NoError);
    EXPECT_EQ(UC::SendRequest(dialog, popup_, UC::FillRequestAgain, buffer.data(), needed), NoError);
    EXPECT_EQ(count_of(buffer), 2u);
}

TEST_F(User_controls, ThePopUpOwnsItsIndexArrayUntilItIsReleased) {
    const short dialog = static_cast<short>(page_->dialog_id());
    ASSERT_EQ(page_->setup_material_popup(popup_, {4, 1}), 0);
    const UC::Control* control = UC::FindControl(dialog, popup_);
    ASSERT_NE(control, nullptr);
    ASSERT_NE(control->data, nullptr);
    const auto* array = static_cast<const std::int32_t*>(control->data);
    // The array starts with the number of indices, followed by the indices in the order they were
    // given: {4, 1} is stored as 2, 4, 1.
    EXPECT_EQ(array[0], 2);
    EXPECT_EQ(array[1], 4);
    EXPECT_EQ(array[2], 1);
    EXPECT_EQ(control->callback, &material_popup_callback);

    // Set up again: the first array is taken back, not left behind.
    ASSERT_EQ(page_->setup_material_popup(popup_, {2}), 0);
    std::vector<unsigned char> buffer;
    ASSERT_EQ(UC::Populate(dialog, popup_, buffer), NoError);
    ASSERT_EQ(count_of(buffer), 1u);
    EXPECT_EQ(entry_at(buffer, 0).name, "Plaster");

    page_->release_material_popup(popup_);
    control = UC::FindControl(dialog, popup_);
    ASSERT_NE(control, nullptr);  // the callback stays; it answers nothing without its array
    EXPECT_EQ(control->data, nullptr);
    // Set to 0 beforehand, so the check below shows that a refused request reports no size.
    UInt32 size = 0;
    EXPECT_NE(UC::SendRequest(dialog, popup_, UC::SizeRequest, nullptr, 0, &size), NoError);
    EXPECT_EQ(size, 0u);
}

TEST_F(User_controls, APopUpOnAClosedDialogKeepsNothing) {
    Settings_page closed;  // never opened: dialog id 0
    // The set-up fails, and no control is registered under dialog id 0, so no array is left
    // without an owner.
    EXPECT_NE(closed.setup_material_popup(3, {1, 2}), 0);
    EXPECT_EQ(UC::FindControl(0, 3), nullptr);
}

TEST_F(User_controls, TheIndexHandleGivesZeroForMaterialsTheHostCannotRead) {
    // Glass, material 5, is gone from here on; the second list below relies on that.
    host_->model().materials.pop_back();
    const Archi_material_list all;
    EXPECT_EQ(all.index_handle(nullptr, nullptr), api::err::NullIndexHandle);
    GSHandle handle = nullptr;
    // Starts at -1 so that a count that was never written does not pass for a real one.
    std::int32_t count = -1;
    ASSERT_EQ(all.index_handle(&handle, &count), 0);
    ASSERT_EQ(count, 4);
    // Four indices of two bytes each.
    ASSERT_EQ(BMGetHandleSize(handle), 8);
    std::int16_t values[4];
    std::memcpy(values, *handle, sizeof values);
    // In the list of all materials the gap at 3 is given as 0, so each position still stands for
    // its index.
    EXPECT_EQ(std::vector<std::int16_t>(values, values + 4), (std::vector<std::int16_t>{1, 2, 0, 4}));
    // The caller owns the handle and must free it. The values were copied out first, since the
    // memory is gone afterwards.
    BMKillHandle(&handle);

    // Neither 5 nor 3 exists now, yet both come back unchanged: indices from an explicit list are
    // not replaced by 0.
    const Archi_material_list listed(std::vector<std::int16_t>{5, 3});
    ASSERT_EQ(listed.index_handle(&handle, &count), 0);
    EXPECT_EQ(count, 2);
    // This handle holds just two indices, so four bytes are copied; sizeof values would read past
    // its end.
    std::memcpy(values, *handle, 4);
    EXPECT_EQ(values[0], 5);
    EXPECT_EQ(values[1], 3);
    BMKillHandle(&handle);
}

// ---- set-ups ----

struct Setup_case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing. Each fixes its
    // own extra argument, so that set-ups with different parameters fit one table.
    std::int32_t (*call)(Archi_dialog&, short);
    std::uint32_t kind;
};

// Adds the table row to the fixture above, whose SetUp and TearDown still run for each row.
class User_control_setups : public User_controls, public ::testing::WithParamInterface<Setup_case> {};

TEST_P(User_control_setups, SendTheKindWithTheDialogAndItem) {
    const Setup_case& c = GetParam();
    EXPECT_EQ(c.call(*page_, 7), 0);
    const std::string expected = "user control kind " + std::to_string(c.kind) + " on dialog " +
                                 std::to_string(page_->dialog_id()) + " item 7";
    // The whole log is compared, so a second call to the host would fail the test as well as a
    // wrong kind.
    EXPECT_EQ(host_->log(), std::vector<std::string>{expected});
}

// A set flag gives the next kind: 0 to 1, 10 to 11, 14 to 15. The numbered choices do not run
// evenly (0, 3 and 7 of the eight give 5, 8 and 9; 0 and 3 of the four give 20 and 18), so they
// cannot be computed by adding an offset. A choice out of range is not refused but sends kind 0.
// The last lambda names each test after its row, so the names must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Kinds, User_control_setups,
    ::testing::Values(
        Setup_case{"pen", [](Archi_dialog& d, short i) { return d.setup_pen_control(i, false); }, 0},
        Setup_case{"pen_flag", [](Archi_dialog& d, short i) { return d.setup_pen_control(i, true); }, 1},
        Setup_case{"ten", [](Archi_dialog& d, short i) { return d.setup_user_control_10(i, false); }, 10},
        Setup_case{"ten_flag", [](Archi_dialog& d, short i) { return d.setup_user_control_10(i, true); }, 11},
        Setup_case{"layer", [](Archi_dialog& d, short i) { return d.setup_layer_control(i); }, 12},
        Setup_case{"thirteen", [](Archi_dialog& d, short i) { return d.setup_user_control_13(i); }, 13},
        Setup_case{"fourteen", [](Archi_dialog& d, short i) { return d.setup_user_control_14(i, false); }, 14},
        Setup_case{"fourteen_flag", [](Archi_dialog& d, short i) { return d.setup_user_control_14(i, true); }, 15},
        Setup_case{"eight_0", [](Archi_dialog& d, short i) { return d.setup_user_control_of_eight(i, 0); }, 5},
        Setup_case{"eight_3", [](Archi_dialog& d, short i) { return d.setup_user_control_of_eight(i, 3); }, 8},
        Setup_case{"eight_7", [](Archi_dialog& d, short i) { return d.setup_user_control_of_eight(i, 7); }, 9},
        Setup_case{"eight_9", [](Archi_dialog& d, short i) { return d.setup_user_control_of_eight(i, 9); }, 0},
        Setup_case{"eight_negative", [](Archi_dialog& d, short i) { return d.setup_user_control_of_eight(i, -1); }, 0},
        Setup_case{"four_0", [](Archi_dialog& d, short i) { return d.setup_user_control_of_four(i, 0); }, 20},
        Setup_case{"four_3", [](Archi_dialog& d, short i) { return d.setup_user_control_of_four(i, 3); }, 18},
        Setup_case{"four_4", [](Archi_dialog& d, short i) { return d.setup_user_control_of_four(i, 4); }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- entries without a host ----

TEST(Material_entries, ColourComponentsBecomeBytes) {
    // The component is multiplied by 256, cut to a whole number and held between 0 and 255: 0.999
    // gives 255.7 and so 255, 0.25 gives 64, and 1.0 would give 256 and is held at 255. NaN needs
    // its own care, as it fails every comparison with a limit and has no defined conversion to an
    // integer; it gives 0.
    const struct {
        double component;
        std::uint8_t byte;
    } cases[] = {{1.0, 255}, {0.5, 128}, {0.0, 0}, {0.999, 255}, {0.25, 64}, {1.0 / 256.0, 1},
                 {-0.1, 0}, {7.0, 255}, {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& c : cases) EXPECT_EQ(Archi_material_list::colour_byte(c.component), c.byte) << c.component;
}

TEST(Material_entries, TheRequiredSizeIsTheHeaderAndOneSlotPerEntry) {
    EXPECT_EQ(Archi_material_list::required_size(3), 10184u);
    EXPECT_EQ(Archi_material_list::required_size(1), 3512u);
    EXPECT_EQ(Archi_material_list::required_size(0), 176u);
    // A negative count gives 0, not even the header, so it differs from an empty list, which needs
    // 176 bytes.
    EXPECT_EQ(Archi_material_list::required_size(-2), 0u);
}

TEST(Material_entries, LongNamesStopBeforeTheColour) {
    std::vector<unsigned char> entry(mb::EntrySize, 0);
    // Marks in the colour bytes, which lie behind the texts: a text that runs too far would
    // overwrite them.
    entry[mb::Colour] = 11;
    entry[mb::Colour + 1] = 22;
    entry[mb::Colour + 2] = 33;
    const std::string name(1500, 'n'), fill(1500, 'f'), texture(1500, 't');
    Archi_material_list::write_entry_texts(entry.data(), name, fill, texture);
    EXPECT_EQ(entry[mb::Colour], 11);
    EXPECT_EQ(entry[mb::Colour + 1], 22);
    EXPECT_EQ(entry[mb::Colour + 2], 33);
    // Three NUL-terminated texts, all inside the first 2048 bytes.
    const char* text = reinterpret_cast<const char*>(entry.data());
    const std::string first = text;
    const std::string second = text + first.size() + 1;
    const std::string third = text + first.size() + 1 + second.size() + 1;
    EXPECT_EQ(first, name);
    // The name takes 1501 bytes with its NUL, which leaves 547 of the 2048. Two are kept for the
    // NULs of the fill and the texture, so 545 characters of the fill fit and none of the texture.
    EXPECT_EQ(second, std::string(2048 - 1500 - 3, 'f'));
    EXPECT_EQ(third, "");
    EXPECT_LE(first.size() + second.size() + third.size() + 3, 2048u);

    // Short texts are written whole.
    Archi_material_list::write_entry_texts(entry.data(), "Pine", "", "pine.jpg");
    text = reinterpret_cast<const char*>(entry.data());
    EXPECT_STREQ(text, "Pine");
    // "Pine" and its NUL take 5 bytes, and the empty fill is a single NUL at 5, so the texture
    // starts at 6.
    EXPECT_STREQ(text + 5, "");
    EXPECT_STREQ(text + 6, "pine.jpg");
}

}  // namespace
