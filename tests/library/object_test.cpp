// Library-part elements and objects on the simulated host: the factory by name and by
// subtype, parameters of new and placed objects with the part's script, the two writes of
// a store, the object's axis, height and name, moves, failed stores, and the parameter
// copy between objects of one part.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <optional>

#include "api/core_records.h"
#include "api/host_codes.h"
#include "api/host_table.h"
#include "core/exceptions.h"
#include "core/host_call.h"
#include "elements/plan.h"
#include "host/model/model.h"
#include "host/parts/part_scripts.h"
#include "tests/part_script_guard.h"
#include "library/lib_part.h"
#include "library/lamp.h"
#include "library/object.h"
#include "tests/library/library_fixture.h"

namespace library_test {
namespace {

using namespace Archi_frame;

// An id is two braced GUIDs of 38 characters joined by a dash. This one and the next differ in the
// first GUID, the half that decides a part's parent, so a lamp of one project is no child of the
// other's Light.
constexpr const char* light_id = "{6A4E1F0C-0101-4C1D-9E10-0000000A0101}-{00000000-0000-0000-0000-000000000001}";
constexpr const char* other_light_id = "{6A4E1F0C-0102-4C1D-9E10-0000000A0102}-{00000000-0000-0000-0000-000000000001}";
// No part in the test library carries this id. Parts that name it as their parent are classified
// as plain objects.
constexpr const char* general_object = "{F938E33A-329D-4A36-BE3E-85E126820996}-{521978C3-D372-4DCF-B035-CECAF1886F27}";

// Library indices of `object_project`, in order.
enum object_part : std::uint32_t { light = 1, test_frame, fixed_label, read_stamp, tall_box, bad_height, table_lamp };

// The given id is used twice, as Light's own id and as Table Lamp's parent, so the lamp descends
// from Light whichever id is passed. Inside the function the parameter hides the enumerator
// `light`. The order of the parts must stay that of `object_part`.
std::string object_project(const char* light) {
    return std::string(R"({
  "stavework_project": 1,
  "layers": [{"index": 1, "name": "ArchiCAD Layer"}, {"index": 2, "name": "Locked", "locked": true}],
  "library": [
    {"name": "Light", "unique_id": ")") + light + R"(", "parent_id": ")" + general_object + R"("},
    {"name": "Test Frame", "file": "test_frame.gsm", "a": 2.0, "b": 0.5, "script": "Test Frame",
     "unique_id": "{6A4E1F0C-0103-4C1D-9E10-0000000A0103}-{00000000-0000-0000-0000-000000000001}",
     "parent_id": ")" + general_object + R"(",
     "parameters": [
       {"name": "len", "type": "length", "default": 1.0},
       {"name": "ht", "type": "length", "default": 1.0},
       {"name": "area", "type": "real", "default": 0.0},
       {"name": "widths", "type": "length", "dim1": 2, "dim2": 1, "default": [[0.1], [0.2]]},
       {"name": "label", "type": "string", "default": "frame"}
     ]},
    {"name": "Fixed Label", "a": 3.0, "b": 1.0, "fixed_size": true,
     "unique_id": "{6A4E1F0C-0104-4C1D-9E10-0000000A0104}-{00000000-0000-0000-0000-000000000001}",
     "parent_id": ")" + general_object + R"("},
    {"name": "Read Stamp", "script": "Read Stamp",
     "unique_id": "{6A4E1F0C-0105-4C1D-9E10-0000000A0105}-{00000000-0000-0000-0000-000000000001}",
     "parent_id": ")" + general_object + R"(",
     "parameters": [{"name": "reads", "type": "integer", "default": 0}]},
    {"name": "Tall Box", "parameters": [{"name": "ZZYZX", "type": "length", "default": 2.5}]},
    {"name": "Bad Height", "parameters": [{"name": "zzyzx", "type": "integer", "default": 3}]},
    {"name": "Table Lamp",
     "unique_id": "{6A4E1F0C-0106-4C1D-9E10-0000000A0106}-{00000000-0000-0000-0000-000000000001}",
     "parent_id": ")" + light + R"("}
  ]
})";
}

// Reads what the host has stored, bypassing the values the add-on's object holds in memory. `at`
// is a flat position in the array, and one beyond the end throws.
double host_number(const ::host::Element& e, const std::string& name, std::size_t at = 0) {
    for (const ::host::ParameterView p : e.parameters)
        if (p.name == name) return p.numbers.at(at);
    ADD_FAILURE() << "no parameter " << name;
    // NaN equals nothing, so a comparison with the result fails too, besides the failure added
    // above.
    return NAN;
}

class Object_host : public Library_host {
protected:
    void SetUp() override {
        Library_host::SetUp();
        // The test part's script: area from length and height, on every run.
        test_frame_.emplace(u"Test Frame", [](::host::ScriptRun& run) {
            // The reference return type matters: with a deduced type the lambda would return a
            // copy, and the area would be written to a temporary. The position found in the part
            // also serves for the run's values, as both are in the same order.
            auto at = [&](const char* n) -> ::host::Parameter& { return run.values[std::size_t(run.part.find_parameter(n))]; };
            at("area").numbers[0] = at("len").numbers[0] * at("ht").numbers[0];
        });
        // Counts the reads of the script's results, and does nothing on other runs.
        read_stamp_.emplace(u"Read Stamp", [](::host::ScriptRun& run) {
            // "reads" is the part's sole parameter, hence position 0. The number stored in an
            // element therefore tells how often results were read before the last write.
            if (run.event == ::host::ScriptEvent::ParametersRead) run.values[0].numbers[0] += 1;
        });
        open(object_project(light_id));
    }
    void TearDown() override {
        // The scripts are withdrawn before the base class takes its set-up down, in the reverse
        // order of their registration.
        read_stamp_.reset();
        test_frame_.reset();
        Library_host::TearDown();
    }

    // Gives null both for an unknown name and for a part that isn't an object.
    std::unique_ptr<Archi_object> make(const std::string& name) {
        std::unique_ptr<Archi_lib_part> part = Archi_lib_part::create_from_name(name);
        auto* object = dynamic_cast<Archi_object*>(part.get());
        // Ownership is given up only once the cast has succeeded. When it fails, `part` still owns
        // what was made and deletes it on return.
        if (object) part.release();
        return std::unique_ptr<Archi_object>(object);
    }
    // A new object of the part placed in the plan.
    std::unique_ptr<Archi_object> placed(const std::string& name) {
        auto object = make(name);
        if (!object) return nullptr;
        object->set_position(Archi_point(1.0, 2.0, 0.0));
        // Hands the object to the plan, which makes the element in the project. If the host
        // refuses, the caller gets null, so tests check the result before using it.
        if (!object->replace(&plan())) return nullptr;
        return object;
    }
    Archi_plan& plan() { return application().project(0).plan(); }
    ::host::Element& stored(const Archi_object& object) { return *host().model().element(object.guid()); }

private:
    std::optional<test_support::Part_script_guard> test_frame_, read_stamp_;
};

// ---- the factory ----

TEST_F(Object_host, CreateFromNameGivesAnUnplacedObjectWithThePartsDefaults) {
    auto object = make("Test Frame");
    ASSERT_NE(object, nullptr);
    EXPECT_FALSE(object->is_placed());
    EXPECT_EQ(object->drawing(), nullptr);
    EXPECT_EQ(object->library_index(), std::uint32_t(test_frame));
    EXPECT_EQ(object->part_index(), std::uint32_t(test_frame));
    EXPECT_EQ(object->type_id(), element_type::object);
    EXPECT_EQ(object->angle(), 0.0);
    EXPECT_FALSE(object->is_mirrored());
    // A new object counts as changed, because nothing of it is in the project yet. Placing it
    // clears the mark.
    EXPECT_TRUE(object->is_changed());
    EXPECT_EQ(object->part_name(), "Test Frame");
    EXPECT_EQ(object->get_length("len"), 1.0);
    // Row 1 of the default [[0.1], [0.2]]: array indices count from zero, unlike library indices.
    EXPECT_EQ(object->get_length("widths", 1, 0), 0.2);
    // By file name too.
    auto by_file = make("test_frame.gsm");
    ASSERT_NE(by_file, nullptr);
    EXPECT_EQ(by_file->library_index(), std::uint32_t(test_frame));
}

TEST_F(Object_host, UnknownPartsAndKindsWithoutCreatorMakeNothing) {
    EXPECT_EQ(Archi_lib_part::create_from_name("No Such Part"), nullptr);
    EXPECT_EQ(Archi_lib_part::create_from_index(99), nullptr);
    // A lamp part while the lamps' creator is withdrawn.
    Archi_lib_part::register_creator(libpart_kind::lamp, nullptr);
    EXPECT_EQ(Archi_lib_part::create_from_name("Table Lamp"), nullptr);
    // Put back at once, since the registration isn't tied to this fixture and other tests make
    // lamps too.
    Archi_lib_part::register_creator(libpart_kind::lamp, &Archi_lamp::create_default_for_part);
    EXPECT_NE(as_lamp(Archi_lib_part::create_from_name("Table Lamp").get()), nullptr);
}

// Classifies a part the way the add-on does: the index goes into an otherwise zeroed record, the
// host fills in the rest, and the subtype is taken from that record. The alignment suits the typed
// fields read from the raw bytes.
std::uint32_t kind_of(std::uint32_t index) {
    alignas(8) std::array<unsigned char, api::rec::libpart::Size> record{};
    api::set<std::uint32_t>(record.data(), api::rec::libpart::Index, index);
    EXPECT_EQ(Archi_frame::host::call<api::fn::LibpartGet>(api::LibpartGet, record.data()), api::err::NoError);
    return Archi_lib_part::subtype_kind(record.data());
}

TEST_F(Object_host, SubtypesAreTakenFromTheProjectOpenNow) {
    EXPECT_EQ(kind_of(table_lamp), libpart_kind::lamp);
    EXPECT_EQ(kind_of(test_frame), libpart_kind::object);
    EXPECT_EQ(Archi_lib_part::subtype_id(libpart_kind::lamp), light_id);
    // Another project whose "Light" has another id: its lamps are still lamps.
    open(object_project(other_light_id));
    // Table Lamp's parent is now the other id. Had the ids found in the first project been kept,
    // this lamp would no longer be recognised.
    EXPECT_EQ(kind_of(table_lamp), libpart_kind::lamp);
    EXPECT_EQ(Archi_lib_part::subtype_id(libpart_kind::lamp), other_light_id);
}

// The process ends with a project open and its parts classified: the application's end
// deletes the project with everything it keeps, the standard subtype ids among them. The
// child process runs this test alone, so that it makes the application before the ids.
TEST_F(Object_host, AProjectOpenAtTheProcessEndGoesCleanly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit runs the static destructors, which is what is tested here. A wrong kind leaves
    // through _Exit with 2, which skips them, so that failure shows as a different exit code and
    // isn't mistaken for a crash at the end.
    EXPECT_EXIT(
        {
            if (kind_of(table_lamp) != libpart_kind::lamp) std::_Exit(2);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Object_host, WithBothNamesOfASubtypeLoadedTheGermanPartsIdIsKept) {
    const std::string english = "{6A4E1F0C-0111-4C1D-9E10-0000000A0111}-{00000000-0000-0000-0000-000000000001}";
    const std::string german = "{6A4E1F0C-0112-4C1D-9E10-0000000A0112}-{00000000-0000-0000-0000-000000000001}";
    // The delimiter j is needed because the names contain a closing bracket followed by a quote,
    // as in "Door (Wall)", which would end a plain raw string.
    open(R"j({"stavework_project": 1, "library": [
      {"name": "Light", "unique_id": ")j" + std::string(light_id) + R"j("},
      {"name": "Door (Wall)", "type": "door", "unique_id": ")j" + english + R"j("},
      {"name": "T\u00fcr (Wand)", "type": "door", "unique_id": ")j" + german + R"j("},
      {"name": "Entry", "type": "door",
       "unique_id": "{6A4E1F0C-0113-4C1D-9E10-0000000A0113}-{00000000-0000-0000-0000-000000000001}",
       "parent_id": ")j" + german.substr(0, 38) + R"j(-{00000000-0000-0000-0000-0000000000FF}"}]})j");
    // Entry's parent id is the first 38 characters of the German id with another second GUID. It
    // must still count as a door, so only the first GUID may be compared.
    EXPECT_EQ(kind_of(4), libpart_kind::door) << "a parent id that differs after its first GUID";
    // The English part comes first in the library and yet the German id wins, so the choice
    // doesn't follow library order.
    EXPECT_EQ(Archi_lib_part::subtype_id(libpart_kind::door), german);
    EXPECT_EQ(Archi_lib_part::subtype_id(libpart_kind::window), "") << "no window part is loaded";
}

// Library searches the add-on makes, counted on their way to the host while one is alive.
class counted_searches {
public:
    // Puts `search` in the host table's slot and remembers the function that was there. The slot
    // holds a plain function pointer, which can't carry an instance, so the state lives in static
    // functions. At most one may be alive: a second would remember `search` as the original and
    // call itself without end.
    counted_searches() {
        api::HostFunction& slot = Archi_frame::host::boundary().table.slot[api::LibpartSearch];
        original() = reinterpret_cast<api::fn::LibpartSearch>(slot);
        slot = reinterpret_cast<api::HostFunction>(&search);
        count() = 0;
    }
    // Not copyable, since the destructor of a copy would put the original back while the first is
    // still counting.
    counted_searches(const counted_searches&) = delete;
    counted_searches& operator=(const counted_searches&) = delete;
    ~counted_searches() {
        Archi_frame::host::boundary().table.slot[api::LibpartSearch] = reinterpret_cast<api::HostFunction>(original());
    }
    static int& count() {
        static int n = 0;
        return n;
    }

private:
    static api::fn::LibpartSearch& original() {
        static api::fn::LibpartSearch fn = nullptr;
        return fn;
    }
    // Must keep the exact signature of the host's search, as it is called through the table in its
    // place. It counts and passes the arguments on unchanged, so the add-on sees the usual
    // results.
    static api::GSErrCode search(api::ModuleHandle m, void* record, bool flag) {
        ++count();
        return original()(m, record, flag);
    }
};

TEST_F(Object_host, ALibraryWithoutTheStandardSubtypesIsSearchedForThemOnce) {
    open(R"j({"stavework_project": 1, "library": [
      {"name": "Shed Frame", "unique_id": "{6A4E1F0C-0121-4C1D-9E10-0000000A0121}-{00000000-0000-0000-0000-000000000001}",
       "parent_id": ")j" + std::string(general_object) + R"j("}]})j");
    // The first classification does the searching, before the counter is in place. The same call
    // under the counter must then make no search, which shows that ids not found are remembered as
    // well as found ones.
    EXPECT_EQ(kind_of(1), libpart_kind::object);
    counted_searches counted;
    EXPECT_EQ(kind_of(1), libpart_kind::object);
    EXPECT_EQ(counted_searches::count(), 0) << "the subtypes sought already are not sought again";
    // A project opened afresh is searched again: its library may have them.
    open(object_project(light_id));
    EXPECT_EQ(kind_of(table_lamp), libpart_kind::lamp);
    EXPECT_GT(counted_searches::count(), 0);
}

// ---- parameters, placing and storing ----

TEST_F(Object_host, ParametersSetOnANewObjectArePlacedAndReadBackWithTheScriptsValues) {
    as_command([&] {
        auto object = make("Test Frame");
        ASSERT_NE(object, nullptr);
        ASSERT_TRUE(object->set_length("len", 2.0));
        ASSERT_TRUE(object->set_length("ht", 3.0));
        // "widths" has rows 0 and 1, so row 2 is refused. With the last argument true, the next
        // line grows the array to three rows instead.
        EXPECT_FALSE(object->set_length("widths", 0.5, 2, 0)) << "outside the array, not grown";
        ASSERT_TRUE(object->set_length("widths", 0.5, 2, 0, true));
        ASSERT_TRUE(object->set_string("label", u"north"));
        object->set_angle(0.5);
        object->set_position(Archi_point(4.0, 5.0, 1.0));
        ASSERT_TRUE(object->replace(&plan()));
        EXPECT_TRUE(object->is_placed());
        EXPECT_FALSE(object->is_changed());
        // The script computes 2.0 * 3.0 in the host. The object knows the 6.0 because placing
        // reads the results back into it; before that it held the default 0.0.
        EXPECT_EQ(object->get_real("area"), 6.0) << "the script's value comes back";

        const ::host::Element& e = stored(*object);
        EXPECT_EQ(host_number(e, "area"), 6.0);
        EXPECT_EQ(host_number(e, "widths", 2), 0.5);
        EXPECT_EQ(e.field<double>(api::rec::element::ObjectAngle), 0.5);

        // A second object, read from the plan by its guid, shows what was really stored and not
        // what the first one still has in memory.
        element_holder again;
        plan().owned_element_by_guid(again, object->guid(), element_type::object);
        auto* read = Archi_object::as_object(again.get());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->get_real("area"), 6.0);
        EXPECT_EQ(read->first_dimension("widths"), 3);
        EXPECT_EQ(read->get_length("widths", 2, 0), 0.5);
        EXPECT_EQ(read->get_string("label"), u"north");
        EXPECT_EQ(read->position().x(), 4.0);
        EXPECT_EQ(read->position().z(), 1.0);
    });
}

TEST_F(Object_host, AMissingParameterThrowsWithTheTextNamingThePart) {
    auto object = make("Test Frame");
    ASSERT_NE(object, nullptr);
    try {
        // "width" is close to the existing "widths" on purpose: a name must match as a whole, and
        // the start of one isn't enough.
        object->get_length("width");
        FAIL() << "no exception";
    } catch (const Archi_except_param& e) {
        EXPECT_EQ(e.details(), "Attempt to access missing parameter in library part 'Test Frame'.\n"
                               "The missing parameter is 'width', of type length.");
    }
}

TEST_F(Object_host, StoreWithRefreshWritesTheScriptsResultsASecondTime) {
    as_command([&] {
        auto object = placed("Read Stamp");
        ASSERT_NE(object, nullptr);
        // The count runs 1 after placing, 1 after a store without refresh and 2 after store(). A
        // refreshing store writes, reads the script's results and writes again, so the stored
        // number rises by one.
        const double after_place = host_number(stored(*object), "reads");
        EXPECT_EQ(after_place, 1.0) << "placing reads the script's results once and writes them";
        ASSERT_TRUE(object->store_and_refresh(nullptr, nullptr, false));
        EXPECT_EQ(host_number(stored(*object), "reads"), after_place) << "without refresh: one write";
        ASSERT_TRUE(object->store());
        EXPECT_EQ(host_number(stored(*object), "reads"), after_place + 1) << "the second write carries the read";
        // The object must hold the same number as the host after the second write, or the two
        // would drift apart.
        EXPECT_EQ(object->get_integer("reads"), after_place + 1);
    });
}

TEST_F(Object_host, AGivenMemoIsWrittenBothTimes) {
    as_command([&] {
        auto object = placed("Read Stamp");
        ASSERT_NE(object, nullptr);
        // Setting 100 on a copy leaves the object's own count alone, so the 100 can reach the host
        // through the memo and no other way.
        auto source = object->copy();
        ASSERT_TRUE(source->set_integer("reads", 100));
        host_memo memo;
        ASSERT_TRUE(source->write_memo_to_host(memo));
        // The stored value must be 100. If the second write took the values just read, as an
        // ordinary store does, it would be 101.
        EXPECT_TRUE(object->store_and_refresh(nullptr, &memo, true));
        // The caller keeps the memo through both writes and disposes of it afterwards.
        dispose_memo(memo);
        EXPECT_EQ(host_number(stored(*object), "reads"), 100.0);
    });
}

TEST_F(Object_host, AFailedStoreIsFalseAndLeavesTheProjectAsItWas) {
    as_command([&] {
        auto object = placed("Test Frame");
        ASSERT_NE(object, nullptr);
        // A full copy of the model, so that the comparison below covers the whole project and not
        // just this element.
        const ::host::Model before = host().model();
        ASSERT_TRUE(object->set_length("len", 9.0));
        object->set_layer_index(2);  // a locked layer
        EXPECT_FALSE(object->store());
        // The object stays marked as changed and keeps its new values, so the caller still knows
        // that they aren't stored.
        EXPECT_TRUE(object->is_changed());
        EXPECT_TRUE(host().model() == before);
        // A new object that the host refuses is not placed.
        auto refused = make("Test Frame");
        ASSERT_NE(refused, nullptr);
        // The same refusal for an object not yet placed: no element may appear in the model, and
        // the object must not think it has one.
        refused->set_layer_index(2);
        EXPECT_FALSE(refused->replace(&plan()));
        EXPECT_FALSE(refused->is_placed());
        EXPECT_TRUE(host().model() == before);
    });
}

TEST_F(Object_host, AStoreWhoseScriptValuesCannotBeReadKeepsTheValuesItStored) {
    as_command([&] {
        auto object = placed("Test Frame");
        ASSERT_NE(object, nullptr);
        ASSERT_TRUE(object->set_length("len", 5.0));
        // Another owner's parameters are open, so the host refuses to open the object's.
        api::Record<api::rec::param_owner::Size> owner;
        owner.set<std::int32_t>(api::rec::param_owner::LibraryIndex, read_stamp);
        // The host holds one set of parameters open at a time. Opening those of Read Stamp lets
        // the write go through but makes the reading after it fail.
        ASSERT_EQ(Archi_frame::host::utility(api::code::OPAR, owner.data()), api::err::NoError);
        // False here doesn't mean that nothing was written: the new length is in the project and
        // only the script's results are missing. Compare a store refused for its layer, which
        // changes nothing.
        EXPECT_FALSE(object->store());
        // Closes the set opened above and shows that the failed store left it open.
        EXPECT_EQ(Archi_frame::host::utility(api::code::CPAR), api::err::NoError);
        EXPECT_EQ(host_number(stored(*object), "len"), 5.0) << "not the part's default";
        EXPECT_EQ(object->get_length("len"), 5.0);
    });
}

// A placed object may let go of its values, which are in the project; an unplaced one
// keeps them, as they are nowhere else.
TEST_F(Object_host, APlacedObjectLetsGoOfItsValuesAndReadsTheStoredOnesAgain) {
    as_command([&] {
        auto object = placed("Test Frame");
        ASSERT_NE(object, nullptr);
        ASSERT_TRUE(object->set_length("len", 7.0));
        ASSERT_TRUE(object->store());
        const double area = object->get_real("area");
        // Drops the values held in memory. The next getter loads them from the project by itself,
        // and that load must not mark the object as changed.
        object->let_go_of_memo();
        EXPECT_FALSE(object->is_loaded());
        EXPECT_FALSE(object->has_parameters());
        EXPECT_EQ(object->get_length("len"), 7.0);
        EXPECT_EQ(object->get_real("area"), area);
        EXPECT_TRUE(object->is_loaded());
        EXPECT_FALSE(object->is_changed());

        auto unplaced = make("Test Frame");
        ASSERT_NE(unplaced, nullptr);
        ASSERT_TRUE(unplaced->set_length("len", 4.0));
        // Does nothing for an unplaced object: the 4.0 would otherwise be lost and the default 1.0
        // returned.
        unplaced->let_go_of_memo();
        EXPECT_TRUE(unplaced->is_loaded());
        EXPECT_EQ(unplaced->get_length("len"), 4.0);
    });
}

TEST_F(Object_host, AnUnplacedObjectKeepsParametersGivenBeforeItsFirstLoadAndReloadTakesTheDefaults) {
    auto object = make("Test Frame");
    ASSERT_NE(object, nullptr);
    // Copied before the change, to show at the end that copies share no parameters: it still reads
    // 1.0 after the original got 4.0.
    auto copy = object->copy();
    ASSERT_TRUE(object->set_length("len", 4.0));
    auto second = object->copy();
    // Makes the object look as if it had never been loaded while it already has parameters.
    // load_memo must keep those, so the length stays 4.0, whereas reload_memo throws them away and
    // takes the part's 1.0.
    second->set_loaded(false);
    EXPECT_TRUE(second->load_memo());
    EXPECT_EQ(second->get_length("len"), 4.0);
    EXPECT_TRUE(second->reload_memo());
    EXPECT_EQ(second->get_length("len"), 1.0);
    EXPECT_EQ(copy->get_length("len"), 1.0);
}

// ---- geometry, height and name ----

struct end_case {
    const char* what;
    const char* part;
    double angle;
    bool mirrored;
    double x_ratio;
    double end_x, end_y;  // from an insertion point at (1, 2)
    double size_a;
};

class EndPoint : public Object_host, public ::testing::WithParamInterface<end_case> {};

TEST_P(EndPoint, LiesAlongTheRotatedAxisAtTheWidth) {
    const end_case& c = GetParam();
    auto object = make(c.part);
    ASSERT_NE(object, nullptr);
    object->set_position(Archi_point(1.0, 2.0, 0.25));
    object->set_angle(c.angle);
    object->set_mirrored(c.mirrored);
    object->set_x_ratio(c.x_ratio);
    const Archi_point end = object->end_point();
    // Compared with a tolerance, since the cosine of a quarter turn isn't exactly zero in floating
    // point.
    EXPECT_NEAR(end.x(), c.end_x, 1e-12);
    EXPECT_NEAR(end.y(), c.end_y, 1e-12);
    // The axis is level: the end has the height of the insertion point, whatever the angle.
    EXPECT_EQ(end.z(), 0.25);
    EXPECT_NEAR(object->axis().end().x(), c.end_x, 1e-12);
    double a = 0;
    EXPECT_TRUE(object->size_a(a));
    EXPECT_DOUBLE_EQ(a, c.size_a) << "the size multiplies by A whatever the details flag says";
    // The middle of the axis is written into x and y alone; the 7.0 is there to show that z is
    // kept. For "plain_along_x" the middle lies at (1 + 4) / 2 = 2.5.
    Archi_point mid(0.0, 0.0, 7.0);
    EXPECT_TRUE(object->position(mid));
    EXPECT_NEAR(mid.x(), (1.0 + c.end_x) / 2.0, 1e-12);
    EXPECT_EQ(mid.z(), 7.0);
}

// For Test Frame, A is 2.0, so a ratio of 1.5 gives a length of 3.0 and an end at x = 4.0;
// mirroring turns the direction round, from 1.0 to -1.0 at ratio 1. Fixed Label moves by the ratio
// itself, 1.0 + 1.5 = 2.5, although size_a still gives 1.5 * 3.0 = 4.5.
const end_case end_cases[] = {
    {"plain_along_x", "Test Frame", 0.0, false, 1.5, 4.0, 2.0, 3.0},
    {"turned_a_quarter", "Test Frame", std::numbers::pi / 2, false, 1.0, 1.0, 4.0, 2.0},
    {"mirrored_goes_back", "Test Frame", 0.0, true, 1.0, -1.0, 2.0, 2.0},
    {"mirrored_and_turned", "Test Frame", std::numbers::pi / 2, true, 1.0, 1.0, 0.0, 2.0},
    {"fixed_size_uses_the_ratio", "Fixed Label", 0.0, false, 1.5, 2.5, 2.0, 4.5},
};
INSTANTIATE_TEST_SUITE_P(Object, EndPoint, ::testing::ValuesIn(end_cases),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Object_host, HeightIsTheZzyzxLengthInAnyCase) {
    double h = -1;
    // This part spells the parameter in capitals, so both reading and setting the height must
    // ignore case.
    auto tall = make("Tall Box");
    ASSERT_NE(tall, nullptr);
    EXPECT_TRUE(tall->height(h));
    EXPECT_EQ(h, 2.5);
    EXPECT_TRUE(tall->set_height(3.5));
    EXPECT_TRUE(tall->height(h));
    EXPECT_EQ(h, 3.5);
    auto bad = make("Bad Height");
    ASSERT_NE(bad, nullptr);
    // Reset to a value no height has, to show that a false result leaves the caller's number
    // alone.
    h = -1;
    EXPECT_FALSE(bad->height(h)) << "an integer is no height";
    EXPECT_EQ(h, -1);
    EXPECT_FALSE(bad->set_height(1.0));
    auto none = make("Fixed Label");
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->height(h));
}

TEST_F(Object_host, NamesKeepFifteenCharactersAndTheTerminator) {
    as_command([&] {
        auto object = make("Test Frame");
        ASSERT_NE(object, nullptr);
        // Longer than the field allows: fifteen characters are kept, up to "Frame of the no". The
        // setter cuts it, so the object and the project agree before and after the store.
        object->set_name("Frame of the north wall");
        EXPECT_EQ(object->name(), "Frame of the no");
        ASSERT_TRUE(object->replace(&plan()));
        // Reads the element back from the host, so the next check is of the stored name and not of
        // the one in memory.
        ASSERT_TRUE(object->refresh());
        EXPECT_EQ(object->name(), "Frame of the no");
        // The sixteenth byte must stay zero, as it ends a name that fills the other fifteen.
        EXPECT_EQ(stored(*object).field<std::uint8_t>(api::rec::element::ObjectName + 15), 0);
    });
}

TEST_F(Object_host, OptionFlagsAreStoredWithoutMarkingTheObjectChanged) {
    as_command([&] {
        auto object = placed("Test Frame");
        ASSERT_NE(object, nullptr);
        ASSERT_FALSE(object->is_changed());
        object->set_option_flag_1(1);
        object->set_option_flag_4(1);
        // A caller that stores only changed objects would miss these flags, so the store has to be
        // asked for. Once called, it writes them although the object isn't marked.
        EXPECT_FALSE(object->is_changed());
        ASSERT_TRUE(object->store_and_refresh(nullptr, nullptr, false));
        EXPECT_EQ(stored(*object).field<std::uint8_t>(api::rec::element::ObjectOption1), 1);
        EXPECT_EQ(stored(*object).field<std::uint8_t>(api::rec::element::ObjectOption4), 1);
        EXPECT_EQ(object->option_flag(2), 0);
    });
}

// ---- moves ----

TEST_F(Object_host, AMoveEditsThePlacedObjectAndAFailedMoveLeavesThePosition) {
    as_command([&] {
        auto fresh = make("Test Frame");
        ASSERT_NE(fresh, nullptr);
        fresh->set_position(Archi_point(1.0, 1.0, 0.0));
        // A move is an edit of the element in the host, so an object without one can't be moved.
        // Its own position must stay at 1.0 and not run ahead of the project.
        EXPECT_FALSE(fresh->move_to(Archi_point(5.0, 5.0, 0.0))) << "the host has no such element";
        EXPECT_EQ(fresh->position().x(), 1.0);

        auto object = placed("Test Frame");
        ASSERT_NE(object, nullptr);
        ASSERT_TRUE(object->move_to(Archi_point(3.0, 7.0, 0.5)));
        EXPECT_EQ(object->position().y(), 7.0);
        // The move is already in the project, as the lines below show, and the object still counts
        // as changed afterwards.
        EXPECT_TRUE(object->is_changed());
        const ::host::Element& e = stored(*object);
        EXPECT_EQ(e.field<double>(api::rec::element::ObjectPosition), 3.0);
        // The height is kept in a field of its own, apart from the x and y of the position.
        EXPECT_EQ(e.field<double>(api::rec::element::ObjectLevel), 0.5);
    });
}

// ---- copying values between objects of one part ----

TEST_F(Object_host, FillMemoOfSamePartTakesTheOtherObjectsStoredValues) {
    as_command([&] {
        auto frame = placed("Test Frame");
        auto copy = placed("Test Frame");
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(copy, nullptr);
        ASSERT_TRUE(frame->set_length("len", 7.0));
        ASSERT_TRUE(frame->set_length("widths", 0.9, 1, 0));
        ASSERT_TRUE(frame->store());
        // The object now has 8.0 in memory and 7.0 in the project. The copy must get 7.0, so the
        // values come from the host and not from the object passed in.
        ASSERT_TRUE(frame->set_length("len", 8.0)) << "not stored: the copy takes what is stored";
        EXPECT_TRUE(copy->fill_memo_of_same_part(*frame));
        EXPECT_EQ(copy->get_length("len"), 7.0);
        EXPECT_EQ(copy->get_length("widths", 1, 0), 0.9);
        // The values were taken into memory only; the copy's own element gets them with the store
        // that follows.
        EXPECT_TRUE(copy->is_changed());
        ASSERT_TRUE(copy->store());
        EXPECT_EQ(host_number(stored(*copy), "len"), 7.0);

        auto other = placed("Read Stamp");
        ASSERT_NE(other, nullptr);
        // Parameters of another part don't fit, so the call is refused before anything is
        // replaced: the length taken over earlier is still there.
        EXPECT_FALSE(copy->fill_memo_of_same_part(*other));
        EXPECT_EQ(copy->get_length("len"), 7.0);
    });
}

// ---- the host's parameters of placed parts ----

TEST_F(Object_host, PlacedParametersSurviveSavingAndOpeningTheProject) {
    // Kept outside the command because the object that knows the guid is gone when the lambda
    // ends.
    API_Guid stored;
    as_command([&] {
        auto object = placed("Test Frame");
        ASSERT_NE(object, nullptr);
        // Three rows where the part has two: parameters restored from the part's defaults on
        // opening would lack the third, and the last check would fail.
        ASSERT_TRUE(object->set_length("widths", 0.7, 2, 0, true));
        ASSERT_TRUE(object->store());
        stored = object->guid();
    });
    const std::string file = (folder_ / "saved.json").string();
    std::string error;
    ASSERT_TRUE(host().save_project(file, &error)) << error;
    ASSERT_TRUE(host().open_project(file, &error)) << error;
    // Looked up after opening, as that replaces the model and with it the elements found earlier.
    const ::host::Element* e = host().model().element(stored);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(host_number(*e, "widths", 2), 0.7);
}

TEST_F(Object_host, EditingAPlacedObjectsParametersRunsItsScriptAndChangesNeitherItNorThePart) {
    as_command([&] {
        namespace po = api::rec::param_owner;
        namespace pc = api::rec::param_change;
        auto object = placed("Test Frame");
        ASSERT_NE(object, nullptr);
        api::Record<po::Size> owner;
        // The owner is named as a placed object by its index in the database. The tests above that
        // open a part's own parameters give a library index instead.
        owner.set<std::int32_t>(po::ElementType, po::ObjectType);
        owner.set<std::int32_t>(po::DatabaseIndex, object->index());
        ASSERT_EQ(Archi_frame::host::utility(api::code::OPAR, owner.data()), api::err::NoError);
        api::Record<pc::Size> change;
        std::memcpy(api::at(change.data(), pc::Name), "len", 3);
        change.set<double>(pc::Real, 4.0);
        EXPECT_EQ(Archi_frame::host::utility(api::code::CHGP, change.data()), api::err::NoError);
        param_result result;
        ASSERT_EQ(Archi_frame::host::utility(api::code::GPAR, result.data()), api::err::NoError);
        GSHandle params = result.get<GSHandle>(api::rec::param_result::Params);
        // Parameter records lie one after another in the part's order, so the third, at two record
        // sizes, is the area: 4.0 * 1.0 after the length was changed.
        EXPECT_EQ(api::get<double>(*params + 2 * api::rec::parameter::Size, api::rec::parameter::Value), 4.0)
            << "area from the changed length";
        // The list returned with the result belongs to the caller and must be given back to the
        // host.
        Archi_frame::host::call<api::fn::ParamsDispose>(api::ParamsDispose, &params);
        // Closing doesn't save. The changed length lived in the open set alone, so both the
        // element and the part still have 1.0.
        EXPECT_EQ(Archi_frame::host::utility(api::code::CPAR), api::err::NoError);
        EXPECT_EQ(host_number(stored(*object), "len"), 1.0);
        EXPECT_EQ(host().model().part(test_frame)->parameters[0].numbers[0], 1.0);
    });
}

TEST_F(Object_host, ObjectDefaultsKeepTheParametersTheyAreGiven) {
    namespace hd = api::rec::header;
    auto object = make("Test Frame");
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->set_length("len", 3.0));
    host_memo memo;
    ASSERT_TRUE(object->write_memo_to_host(memo));
    host_record record;
    record.set(hd::Type, element_type::object);
    record.set(api::rec::element::ObjectLibraryIndex, std::uint32_t(test_frame));
    EXPECT_EQ(Archi_frame::host::call<api::fn::ElementDefaultsChange>(api::ElementDefaultsChange, record.data(),
                                                                      memo.data(), nullptr),
              api::err::NoError);
    // The caller's memo is disposed of before the defaults are read, so the 3.0 found below must
    // come from what the host keeps for itself. The same variable then receives a new memo, which
    // needs its own disposal.
    dispose_memo(memo);
    host_record defaults;
    defaults.set(hd::Type, element_type::object);
    ASSERT_EQ(Archi_frame::host::call<api::fn::ElementDefaultsGet>(api::ElementDefaultsGet, defaults.data(),
                                                                   memo.data()),
              api::err::NoError);
    EXPECT_EQ(defaults.get<std::uint32_t>(api::rec::element::ObjectLibraryIndex), std::uint32_t(test_frame));
    GSHandle params = memo.get<GSHandle>(api::rec::memo::Params);
    ASSERT_NE(params, nullptr);
    // The length is the part's first parameter, so its record starts where the list does.
    EXPECT_EQ(api::get<double>(*params, api::rec::parameter::Value), 3.0);
    dispose_memo(memo);
}

TEST_F(Object_host, AMalformedParameterListIsRefused) {
    as_command([&] {
        auto object = placed("Test Frame");
        ASSERT_NE(object, nullptr);
        host_memo memo;
        ASSERT_TRUE(object->write_memo_to_host(memo));
        // Claim more rows than the array's values hold.
        GSHandle params = memo.get<GSHandle>(api::rec::memo::Params);
        // The fourth parameter, at three record sizes, is "widths" with its two values.
        char* widths = *params + 3 * api::rec::parameter::Size;
        // Fifty rows over two values would make the host read past the end of the array. It must
        // notice this and refuse the write before it changes the element.
        api::set<std::int32_t>(widths, api::rec::parameter::Dim1, 50);
        const ::host::Model before = host().model();
        EXPECT_FALSE(object->store_and_refresh(nullptr, &memo, false));
        // Put back first, so that the memo is disposed of with the dimensions it was made with.
        api::set<std::int32_t>(widths, api::rec::parameter::Dim1, 2);
        dispose_memo(memo);
        EXPECT_TRUE(host().model() == before);
    });
}

}  // namespace
}  // namespace library_test
