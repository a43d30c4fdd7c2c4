// The object tests' host: the library fixture's host with a project of its own, and the
// placed objects of that project as wrappers.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/application.h"
#include "core/project.h"
#include "elements/plan.h"
#include "library/object.h"
#include "tests/library/library_fixture.h"

namespace library_test {

class Object_project_host : public Library_host {
protected:
    // Opens `json` in place of the library fixture's project.
    void open_objects(const std::string& json) { open(json); }

    Archi_frame::Archi_plan& plan() { return Archi_frame::application().project(0).plan(); }

    // The placed object of that GUID, read whole, owned by the caller; fails the test when
    // there is none.
    std::unique_ptr<Archi_frame::Archi_object> placed(const std::string& guid_text) {
        API_Guid guid;
        EXPECT_TRUE(guid.ConvertFromString(guid_text)) << guid_text;
        Archi_frame::element_holder holder;
        plan().owned_element_by_guid(holder, guid, Archi_frame::element_type::object);
        auto* object = Archi_frame::Archi_object::as_object(holder.get());
        EXPECT_NE(object, nullptr) << "no object " << guid_text;
        if (!object) return nullptr;
        holder.release();
        return std::unique_ptr<Archi_frame::Archi_object>(object);
    }
};

}  // namespace library_test
