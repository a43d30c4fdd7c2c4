// The library tests' host: a started in-process host with a project whose library holds
// parts of every kind the add-on tells apart, some deriving from the host's standard
// subtypes directly and some through another loaded part.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/application.h"
#include "core/project.h"
#include "library/library.h"
#include "library/object.h"
#include "tests/core/core_fixture.h"

namespace library_test {

// A new object of the named part, not placed, the caller's; null (and a failed check) when
// the part makes no object.
inline std::unique_ptr<Archi_frame::Archi_object> new_object(const std::string& part) {
    std::unique_ptr<Archi_frame::Archi_lib_part> made = Archi_frame::Archi_lib_part::create_from_name(part);
    auto* object = Archi_frame::Archi_object::as_object(made.get());
    EXPECT_NE(object, nullptr) << part;
    // EXPECT_NE records the failure but does not stop, so the null case returns here, and `made`
    // still owns the part and destroys it.
    if (!object) return nullptr;
    // Ownership is given up only once the cast has succeeded; the new pointer takes it over on the
    // next line, so the part has one owner throughout.
    made.release();
    return std::unique_ptr<Archi_frame::Archi_object>(object);
}

// The same text as the unique_id of "Door" in library_project. The JSON spells its ids out, so a
// change to one has to be made in the other too.
inline const char* door_subtype = "{11E85B84-8DD1-491B-A2FE-337454A91545}-{B048F933-A411-48E6-A43C-51517599774E}";
// The unique_id of "Door 1", which is also the parent_id of "Doorway".
inline const char* door_1_id = "{6A4E1F0C-0001-4C1D-9E10-00000000D001}-{00000000-0000-0000-0000-000000000001}";

// Library indices of the parts of `library_project`, in order.
enum part_index : std::uint32_t {
    // Indices start at 1 and follow the JSON array, so wall_frame is 7 and leader_label 10, which
    // is also the count. A part added to the JSON needs its enumerator at the same place, and
    // part_count must name the last one.
    door = 1, door_1, doorway, lower_door_1, blank_door, window_2, wall_frame, frame_macro, brand, leader_label,
    part_count = leader_label
};

// Door 1 names a parent whose first GUID is that of Door but whose second differs, while Doorway
// derives from Door 1, giving a chain of two steps. "door 1" and " Door" differ from the real
// doors only by case and by a leading space, and have neither type nor parent, so a search that
// folds case or trims would confuse them.
inline const char* library_project = R"({
  "stavework_project": 1,
  "library": [
    {"name": "Door", "type": "door",
     "unique_id": "{11E85B84-8DD1-491B-A2FE-337454A91545}-{B048F933-A411-48E6-A43C-51517599774E}"},
    {"name": "Door 1", "type": "door",
     "unique_id": "{6A4E1F0C-0001-4C1D-9E10-00000000D001}-{00000000-0000-0000-0000-000000000001}",
     "parent_id": "{11E85B84-8DD1-491B-A2FE-337454A91545}-{00000000-0000-0000-0000-000000000007}"},
    {"name": "Doorway", "type": "door",
     "unique_id": "{6A4E1F0C-0002-4C1D-9E10-00000000D002}-{00000000-0000-0000-0000-000000000001}",
     "parent_id": "{6A4E1F0C-0001-4C1D-9E10-00000000D001}-{00000000-0000-0000-0000-000000000001}"},
    {"name": "door 1", "unique_id": "{6A4E1F0C-0003-4C1D-9E10-00000000D003}-{00000000-0000-0000-0000-000000000001}"},
    {"name": " Door"},
    {"name": "Window 2", "file": "Window 2.gsm", "type": "window",
     "unique_id": "{6A4E1F0C-0004-4C1D-9E10-00000000E004}-{00000000-0000-0000-0000-000000000001}",
     "parent_id": "{4ABD0A6E-634B-4931-B3AA-9BEE01F35CDF}-{EA3EB7BB-732D-492B-A607-E7B4CE3A398A}"},
    {"name": "Tarnwick Wall Frame", "file": "tarnwick_wall_frame.gsm", "a": 5.0, "b": 0.3, "script": "Tarnwick Wall Frame",
     "unique_id": "{6A4E1F0C-0005-4C1D-9E10-00000000F005}-{00000000-0000-0000-0000-000000000001}",
     "parent_id": "{F938E33A-329D-4A36-BE3E-85E126820996}-{521978C3-D372-4DCF-B035-CECAF1886F27}",
     "parameters": [
       {"name": "zzyzx", "type": "length", "default": 2.4},
       {"name": "wallGuid", "type": "string", "default": ""},
       {"name": "junction_len", "type": "length", "dim1": 2, "dim2": 2, "default": [[1, 2], [3, 4]]}
     ],
     "sections": [
       {"type": "GIFF", "sub_id": 65535, "hex": "47494638"},
       {"type": "2DSC", "text": "line 0, 0, a, 0"},
       {"type": "3DSC", "text": "block a, b, zzyzx"},
       {"type": "PRSC", "text": ""}
     ]},
    {"name": "Frame Macro", "type": "macro", "a": 3.0, "b": 4.0,
     "unique_id": "{6A4E1F0C-0006-4C1D-9E10-00000000F006}-{00000000-0000-0000-0000-000000000001}",
     "parent_id": "{B2970E4C-8680-4061-8670-2F4B638F3953}-{2509D0DD-D71D-4936-9086-3936A27AD8B3}",
     "parameters": [{"name": "A", "type": "length", "default": 3.0}]},
    {"name": "Brand", "file": "brand.png", "type": "picture"},
    {"name": "Leader Label", "type": "label", "fixed_size": true,
     "unique_id": "{6A4E1F0C-0007-4C1D-9E10-00000000F007}-{00000000-0000-0000-0000-000000000001}",
     "parent_id": "{BDB8C3EE-4019-46C8-91D0-7A8DE0A5EC6D}-{F575507C-9ED1-47FE-970A-17BB5AB4FC40}"}
  ]
})";

class Library_host : public core_test::Host_test {
protected:
    void SetUp() override {
        core_test::Host_test::SetUp();
        // mkdtemp replaces the six X's in the string itself, so the folder's path is read from it
        // only after the call. Each test gets a folder of its own.
        std::string pattern = (std::filesystem::temp_directory_path() / "stavework-library-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        start();
        // Needs both the started host and the folder, since the project is written to a file there
        // first. The virtual call is made here and not in a constructor, so a derived fixture's
        // project is used.
        open(project_json());
    }
    void TearDown() override {
        // The project is closed while the host is still up, before the base fixture's TearDown.
        // GoogleTest runs TearDown even when SetUp failed, so there may be no project to close.
        if (Archi_frame::application().has_project()) Archi_frame::application().close_project();
        core_test::Host_test::TearDown();
        // With an error code, a folder that cannot be removed does not throw out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // The project the host opens; a fixture for another project gives its own.
    virtual std::string project_json() const { return library_project; }

    void open(const std::string& json) {
        const std::filesystem::path file = folder_ / "project.json";
        // The unnamed stream is closed at the end of this statement, so the whole text is on disk
        // before the host reads it.
        std::ofstream(file) << json;
        std::string error;
        ASSERT_TRUE(host().open_project(file.string(), &error)) << error;
    }
    // Looked up on each call, so a test that opens another project does not go on using the
    // library of the one before.
    Archi_frame::Archi_library& library() { return Archi_frame::application().project(0).library(); }
    Archi_frame::Archi_lib_cache& cache() { return Archi_frame::application().project(0).lib_cache(); }

    std::filesystem::path folder_;
};

}  // namespace library_test
