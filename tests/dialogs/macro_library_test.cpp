// The host's library-part writing as the framing macro manager uses it: a new part from
// sections, a rewrite under the overwrite permission and its scope, deletion, and the search
// by own unique id.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "api/core_records.h"
#include "api/host_records.h"
#include "api/record.h"
#include "core/host_call.h"
#include "host/model/project_file.h"
#include "platform/gsroot/GSMemory.hpp"
#include "tests/dialogs/macro_fixture.h"

namespace macro_test {
namespace {

namespace lp = api::rec::libpart;
namespace sh = api::rec::libpart_section;
using Archi_frame::host::call;
using record = api::Record<lp::Size>;

// The characters go in without a terminator or a length check, so the name must fit the
// DocumentName field. Nothing else is set here: a test adds the index, type or location it needs.
record named(const std::u16string& name) {
    record r;
    std::memcpy(api::at(r.data(), lp::DocumentName), name.data(), name.size() * sizeof(char16_t));
    return r;
}
api::GSErrCode search(record& r) { return call<api::fn::LibpartSearch>(api::LibpartSearch, static_cast<void*>(r.data()), false); }
api::GSErrCode create(const record& r) { return call<api::fn::LibpartCreate>(api::LibpartCreate, static_cast<const void*>(r.data())); }
api::GSErrCode save(record& r) { return call<api::fn::LibpartSave>(api::LibpartSave, static_cast<void*>(r.data())); }
// The switch travels as the pointer argument's own value, 1 or 0, and not as the address of a
// flag.
api::GSErrCode allow_overwrite(bool on) {
    return Archi_frame::host::environment(api::code::OWLP, reinterpret_cast<void*>(std::intptr_t(on ? 1 : 0)));
}
// Copies one section of the part at `index` into the part being written, so a create comes before
// it. The header that selects the section for reading also describes it for writing.
api::GSErrCode add_section_of(std::int32_t index, std::uint32_t type, std::uint16_t sub) {
    api::Record<sh::Size> header;
    header.set<std::uint32_t>(sh::Type, type);
    header.set<std::uint16_t>(sh::SubId, sub);
    GSHandle data = nullptr;
    // Any failure to read comes back as BadIndex, whatever the host answered, and nothing is
    // added.
    if (call<api::fn::LibpartSectionGet>(api::LibpartSectionGet, index, static_cast<const void*>(header.data()), &data) !=
        api::err::NoError)
        return api::err::BadIndex;
    const api::GSErrCode result = call<api::fn::LibpartSectionAdd>(api::LibpartSectionAdd, static_cast<const void*>(header.data()),
                                                                   data, static_cast<const char16_t*>(nullptr));
    BMKillHandle(&data);
    return result;
}

using Writing = Macro_host;

TEST_F(Writing, ANewPartFromAnothersSectionsRunsItsScriptAndDerivesFromItsSubtype) {
    const std::int32_t site = host().model().find_part_by_name(u"Site Studs");
    const host::LibraryPart source = *host().model().part(site);
    const std::size_t count = host().model().library.size();
    record made = named(u"Studs Copied");
    host().run_command([&] {
        record found = named(u"Site Studs");
        ASSERT_EQ(search(found), api::err::NoError);
        made.set<std::int32_t>(lp::Type, 4);
        // The new part takes the location that the search wrote into its source's record; `found`
        // stays in scope until the save.
        made.set<const IO::Location*>(lp::Location, found.get<const IO::Location*>(lp::Location));
        ASSERT_EQ(create(made), api::err::NoError);
        EXPECT_EQ(add_section_of(site, api::code::PARD, 0), api::err::NoError);
        EXPECT_EQ(add_section_of(site, api::fourcc("2DSC"), 0), api::err::NoError);
        ASSERT_EQ(save(made), api::err::NoError);
    }, "");
    ASSERT_EQ(host().model().library.size(), count + 1);
    const host::LibraryPart& copy = host().model().library.back();
    // Indices count from 1: with n parts before, the new one stands at vector position n and has
    // index n + 1.
    EXPECT_EQ(made.get<std::int32_t>(lp::Index), std::int32_t(count + 1)) << "the record names the new part";
    EXPECT_EQ(copy.name, u"Studs Copied");
    EXPECT_EQ(copy.script, source.script);
    EXPECT_EQ(copy.parent_id, source.parent_id);
    EXPECT_EQ(copy.parameters, source.parameters);
    // PARD was added too but is expected as the parameters, not as an entry here; the source's
    // GIFF and ZZZZ sections were not asked for.
    EXPECT_EQ(copy.sections, std::vector<host::Section>{source.sections[0]}) << "only the sections added";
    EXPECT_NE(copy.unique_id, source.unique_id);
    host().run_command([&] {
        record by_id;
        std::memcpy(api::at(by_id.data(), lp::OwnUniqueId), copy.unique_id.data(), copy.unique_id.size());
        ASSERT_EQ(search(by_id), api::err::NoError) << "found by its own id";
        EXPECT_EQ(by_id.get<std::int32_t>(lp::Index), std::int32_t(count + 1));
    }, "");
}

TEST_F(Writing, OverwritingALoadedPartNeedsThePermissionWhichEndsWithTheCall) {
    host().run_command([&] {
        record existing = named(u"Site Studs");
        EXPECT_EQ(create(existing), api::err::LibpartExists);
        EXPECT_EQ(allow_overwrite(true), api::err::NoError);
        EXPECT_EQ(create(existing), api::err::NoError);
        EXPECT_EQ(allow_overwrite(false), api::err::NoError);
        EXPECT_EQ(create(existing), api::err::LibpartExists) << "withdrawn";
        // The permission is still on when this command ends, so the refusal in the next one can
        // come only from its scope.
        EXPECT_EQ(allow_overwrite(true), api::err::NoError);
    }, "");
    host().run_command([&] {
        record existing = named(u"Site Studs");
        EXPECT_EQ(create(existing), api::err::LibpartExists) << "the permission went with the call that gave it";
        record none = named(u"Site Studs");
        // Neither the refused create above nor the accepted one that the first command did not
        // save leaves a writing open for this save.
        EXPECT_EQ(save(none), api::err::BadParameter) << "nothing is being written";
    }, "");
}

TEST_F(Writing, ADeletedPartKeepsItsIndexAndIsFoundByNothing) {
    const std::int32_t site = host().model().find_part_by_name(u"Site Studs");
    std::int32_t count_before = 0, count_after = 0;
    host().run_command([&] {
        call<api::fn::LibpartCount>(api::LibpartCount, &count_before);
        record existing = named(u"Site Studs");
        ASSERT_EQ(search(existing), api::err::NoError);
        allow_overwrite(true);
        ASSERT_EQ(create(existing), api::err::NoError);
        // The permission matters at create: it is withdrawn before the save, which is still
        // expected to succeed.
        allow_overwrite(false);
        // The flag, set between create and save, turns the rewrite into a deletion; no section is
        // added.
        existing.set<std::uint8_t>(lp::MissingFlag, 1);
        ASSERT_EQ(save(existing), api::err::NoError);
        record again = named(u"Site Studs");
        EXPECT_EQ(search(again), api::err::LibpartNotFound);
        record by_index;
        by_index.set<std::int32_t>(lp::Index, site);
        EXPECT_EQ(call<api::fn::LibpartGet>(api::LibpartGet, static_cast<void*>(by_index.data())), api::err::BadIndex);
        call<api::fn::LibpartCount>(api::LibpartCount, &count_after);
    }, "");
    EXPECT_EQ(count_after, count_before) << "the indices of the parts after it stay";
    // The model still returns the entry at its index, though LibpartGet refuses it, so code that
    // reads the model directly has to check `deleted`.
    ASSERT_NE(host().model().part(site), nullptr);
    EXPECT_TRUE(host().model().part(site)->deleted);
    // A saved project keeps it deleted.
    const host::LibraryPart reread = host::part_from_json(host::part_to_json(*host().model().part(site)), "");
    EXPECT_TRUE(reread.deleted);
}

TEST_F(Writing, ARewrittenPartIsRenamedOnlyToAFreeName) {
    const std::int32_t site = host().model().find_part_by_name(u"Site Studs");
    host().run_command([&] {
        record existing = named(u"Site Studs");
        ASSERT_EQ(search(existing), api::err::NoError);
        allow_overwrite(true);
        ASSERT_EQ(create(existing), api::err::NoError);
        record taken = named(u"Tarnwick Timber 90x45");
        // The index names the part being rewritten and the name is the one wanted for it, here one
        // that another loaded part has.
        taken.set<std::int32_t>(lp::Index, site);
        EXPECT_EQ(save(taken), api::err::LibpartExists);
        ASSERT_EQ(create(existing), api::err::NoError);
        allow_overwrite(false);
        // No index is set: the rewrite goes to the part that create opened, as the model shows
        // below.
        record free = named(u"Studs Elsewhere");
        EXPECT_EQ(save(free), api::err::NoError);
    }, "");
    EXPECT_EQ(host().model().part(site)->name, u"Studs Elsewhere");
    // Indices start at 1, so 0 means that no loaded part has the name; the part itself keeps its
    // index through the rename.
    EXPECT_EQ(host().model().find_part_by_name(u"Site Studs"), 0);
}

}  // namespace
}  // namespace macro_test
