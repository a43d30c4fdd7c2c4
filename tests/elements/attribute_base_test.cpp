// The attribute base: the type-name table, the header fields an object keeps, and writes
// through the attribute specification that made it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "attributes/attribute.h"

namespace {

using namespace Archi_frame;
namespace ah = api::rec::attribute_header;

// A specification's answer to a write: a new attribute gets the next index.
class scripted_writer : public Archi_attribute_writer {
public:
    // The answer is fixed at construction, so a test states up front whether its write will be
    // taken or refused.
    explicit scripted_writer(bool accept) : accept_(accept) {}
    bool write_attribute(void* record, void*) override {
        ++writes;
        // An index of 0 in the record marks a new attribute, which becomes 12; a nonzero index
        // such as 5 stays as it came. A refusing writer leaves the record alone but still counts
        // the call.
        if (accept_ && api::get<std::int16_t>(record, ah::Index) == 0) api::set<std::int16_t>(record, ah::Index, 12);
        return accept_;
    }
    int writes = 0;

private:
    bool accept_;
};

class layer_object : public Archi_attribute {
public:
    layer_object() : Archi_attribute(2u) {}
    bool write(Archi_specification&) override { return false; }
    Archi_attribute* clone() const override { return new layer_object(*this); }
    bool read() override { return false; }
    // write_header gets a fresh record, so the index the writer gives reaches the layer only if
    // write_header copies it back from that record.
    bool write_through(Archi_attribute_writer& writer) {
        api::Record<api::rec::Attribute> record;
        return write_header(record.data(), writer);
    }
};

TEST(Attribute_base, TypeNamesMatchWholeAndWithCase) {
    EXPECT_EQ(Archi_attribute::type_from_name("Composite"), 5u);
    EXPECT_EQ(Archi_attribute::type_from_name("Zone"), 9u);
    // 0 is the answer for no match: "composite" differs only in case and "Layers" only by one
    // letter at the end.
    for (const char* name : {"composite", "Layers", "", "Profile"}) EXPECT_EQ(Archi_attribute::type_from_name(name), 0u) << name;
    layer_object layer;
    EXPECT_TRUE(layer.is_type_named("Layer"));
    EXPECT_FALSE(layer.is_type_named("Layers"));
}

TEST(Attribute_base, NamesKeepThirtyOneCharactersAndMarkTheChange) {
    layer_object layer;
    // Setting the index before the name shows that the later change mark comes from set_name
    // alone.
    layer.set_index(4);
    EXPECT_FALSE(layer.changed()) << "the index is set without a change mark";
    layer.set_name(std::string(40, 'x'));
    EXPECT_EQ(layer.name(), std::string(31, 'x'));
    EXPECT_TRUE(layer.changed());
    EXPECT_EQ(layer.index_sign(), 1);
    EXPECT_FALSE(layer.read());
}

struct write_case {
    const char* what;
    bool accept;
    std::int16_t index_before, index_after;
};
void PrintTo(const write_case& c, std::ostream* os) { *os << c.what; }

class Attribute_writes : public ::testing::TestWithParam<write_case> {};

TEST_P(Attribute_writes, TakeTheHostsHeaderBackAndClearTheChange) {
    const write_case& c = GetParam();
    layer_object layer;
    layer.set_index(c.index_before);
    layer.set_flags(2);
    scripted_writer writer(c.accept);
    EXPECT_EQ(layer.write_through(writer), c.accept);
    EXPECT_EQ(writer.writes, 1);
    EXPECT_EQ(layer.index(), c.index_after);
    // This holds for the refused row too, so only the return value tells whether the write was
    // taken.
    EXPECT_FALSE(layer.changed());
    EXPECT_EQ(layer.flags(), 2);
}

// In the first row the layer starts at 0, the writer puts 12 in the record and the layer ends at
// 12. The refused row stays at 0.
INSTANTIATE_TEST_SUITE_P(Attributes, Attribute_writes,
                         ::testing::Values(write_case{"new_attribute_gets_its_index", true, 0, 12},
                                           write_case{"placed_attribute_keeps_its_index", true, 5, 5},
                                           write_case{"refused_write", false, 0, 0}),
                         [](const ::testing::TestParamInfo<write_case>& info) { return std::string(info.param.what); });

}  // namespace
