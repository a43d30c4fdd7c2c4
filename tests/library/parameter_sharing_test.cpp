// Parameters whose records say the same apart from their values: each reads back its own
// record byte for byte, clones and neighbours change apart, and memos of one part hold far
// less than a record per parameter.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "library/parameter_memo.h"
#include "tests/library/list_memo.h"
#include "tests/library/parameter_records.h"

namespace library_test {
namespace {

// What a host record carries besides name, type and values: its position, a description,
// host flags and, for a number, whatever stands in its value field past the number.
void dress(parameter_record& r, std::int16_t index, const std::u16string& description) {
    r.set<std::int16_t>(pr::Index, index);
    std::memcpy(api::at(r.data(), pr::Description), description.data(), description.size() * sizeof(char16_t));
    for (std::size_t b = 0; b < 8; ++b) *api::at(r.data(), pr::Flags + b) = static_cast<unsigned char>(0x11 * (b + 1));
}

void fill_value_tail(parameter_record& r) {
    for (std::size_t b = pr::Value + 8; b < pr::Size; ++b) *api::at(r.data(), b) = static_cast<unsigned char>(b);
}

// The four value classes, each with two values to tell apart and their host form.
template <typename P, typename V>
struct value_kind {
    using parameter = P;
    using value = V;
};
struct booleans : value_kind<Archi_bool_parameter, bool> {
    static std::vector<bool> values() { return {true, false, true, true}; }
};
struct integers : value_kind<Archi_int_parameter, std::int32_t> {
    static std::vector<std::int32_t> values() { return {7, -3, 12, 0}; }
};
struct reals : value_kind<Archi_real_parameter, double> {
    static std::vector<double> values() { return {2.5, -0.125, 1e9, 3.0}; }
};
struct texts : value_kind<Archi_string_parameter, std::u16string> {
    static std::vector<std::u16string> values() { return {u"oak", u"larch", u"", u"spruce"}; }
};

template <typename K>
constexpr std::uint32_t type_of() {
    return K::parameter::type_id;
}

template <typename V>
double as_number(const V& v) {
    return double(v);
}

// A single-value record of kind K.
template <typename K>
parameter_record single_of(const std::string& name, const typename K::value& v) {
    parameter_record r = record_of(type_of<K>(), name);
    dress(r, 3, u"Stud spacing");
    if constexpr (std::is_same_v<typename K::value, std::u16string>) {
        std::memcpy(api::at(r.data(), pr::Value), v.data(), v.size() * sizeof(char16_t));
    } else {
        r.set<double>(pr::Value, as_number(v));
        fill_value_tail(r);
    }
    return r;
}

// A rows x columns array record of kind K with the values of its own handle.
template <typename K>
parameter_record array_of(handles& h, const std::string& name, std::int32_t rows, std::int32_t columns,
                          const std::vector<typename K::value>& values) {
    parameter_record r = record_of(type_of<K>(), name, pr::Array, rows, columns);
    dress(r, 4, u"Member sizes");
    fill_value_tail(r);
    if constexpr (std::is_same_v<typename K::value, std::u16string>) {
        r.set<GSHandle>(pr::Value, h.texts(values));
    } else {
        std::vector<double> numbers;
        for (const auto& v : values) numbers.push_back(as_number(v));
        r.set<GSHandle>(pr::Value, h.numbers(numbers));
    }
    return r;
}

std::vector<char> handle_bytes(GSHandle handle) {
    const Int64 size = handle ? BMGetHandleSize(handle) : 0;
    return size > 0 ? std::vector<char>(*handle, *handle + size) : std::vector<char>{};
}

// The record the parameter packs is `expected` byte for byte; an array's values stand in a
// new handle of the same bytes as expected's handle.
void expect_packs(handles& h, Archi_parameter& p, const parameter_record& expected, const std::string& what) {
    parameter_record packed = h.packed(p);
    if (p.is_array()) {
        EXPECT_EQ(handle_bytes(packed.get<GSHandle>(pr::Value)), handle_bytes(expected.get<GSHandle>(pr::Value)))
            << what;
        EXPECT_NE(packed.get<GSHandle>(pr::Value), expected.get<GSHandle>(pr::Value)) << what << ": a handle of its own";
        packed.set<GSHandle>(pr::Value, expected.get<GSHandle>(pr::Value));
    }
    EXPECT_EQ(std::memcmp(packed.data(), expected.data(), pr::Size), 0) << what;
}

template <typename K>
class Sharing : public ::testing::Test {};
using value_kinds = ::testing::Types<booleans, integers, reals, texts>;
TYPED_TEST_SUITE(Sharing, value_kinds);

TYPED_TEST(Sharing, EachParameterPacksItsOwnRecordByteForByte) {
    using K = TypeParam;
    handles h;
    const auto v = K::values();
    const parameter_record singles[] = {single_of<K>("spacing", v[0]), single_of<K>("spacing", v[1])};
    const parameter_record arrays[] = {array_of<K>(h, "sizes", 2, 2, v), array_of<K>(h, "sizes", 1, 3, {v[1], v[0], v[2]})};
    for (const parameter_record& r : {singles[0], singles[1], arrays[0], arrays[1]}) {
        typename K::parameter p(r.data());
        expect_packs(h, p, r, p.name() + (p.is_array() ? " array" : " single"));
    }
}

// Records alike in type, position, name and the start of their description, told apart only
// further on, each pack their own bytes while all are held at once; a text's single value
// fills its field, so it has no tail past its value.
TYPED_TEST(Sharing, RecordsAlikeButForOneLaterByteEachPackTheirOwn) {
    using K = TypeParam;
    handles h;
    const auto v = K::values();
    const std::u16string long_description(100, u'd');
    const struct {
        const char* what;
        std::size_t byte;  // the byte changed; 0 for none
        bool single;
    } cases[] = {
        {"as it stands, single", 0, true},
        {"as it stands, array", 0, false},
        {"description past its start, single", pr::Description + 2 * 90, true},
        {"description past its start, array", pr::Description + 2 * 90, false},
        {"a host flag, single", pr::Flags + 5, true},
        {"a host flag, array", pr::Flags + 5, false},
        {"the value field past the number", pr::Value + 100, true},
        {"the value field past the handle", pr::Value + 100, false},
        {"the last byte", pr::Size - 1, false},
    };
    std::vector<parameter_record> records;
    std::vector<std::unique_ptr<Archi_parameter>> held;
    for (const auto& c : cases) {
        if (c.single && std::is_same_v<typename K::value, std::u16string> && c.byte >= pr::Value) continue;
        parameter_record r = c.single ? single_of<K>("spacing", v[0]) : array_of<K>(h, "spacing", 2, 2, v);
        std::memcpy(api::at(r.data(), pr::Description), long_description.data(),
                    long_description.size() * sizeof(char16_t));
        if (c.byte != 0) *api::at(r.data(), c.byte) ^= 0x5A;
        records.push_back(r);
        held.push_back(std::make_unique<typename K::parameter>(r.data()));
    }
    for (std::size_t k = 0; k < held.size(); ++k) expect_packs(h, *held[k], records[k], "record " + std::to_string(k));
}

TYPED_TEST(Sharing, AChangedCloneOrNeighbourLeavesTheOthersRecordAsItWas) {
    using K = TypeParam;
    handles h;
    const auto v = K::values();
    const parameter_record first = array_of<K>(h, "sizes", 2, 2, v);
    const parameter_record second = array_of<K>(h, "sizes", 2, 2, {v[3], v[2], v[1], v[0]});
    typename K::parameter source(first.data()), neighbour(second.data());
    std::unique_ptr<Archi_parameter> cloned = source.clone();
    auto& clone = static_cast<typename K::parameter&>(*cloned);

    ASSERT_TRUE(clone.set(v[1], 0, 0, false));
    ASSERT_TRUE(clone.set(v[2], 2, 3, true));
    EXPECT_EQ(clone.first_dimension(), 3);
    EXPECT_EQ(clone.second_dimension(), 4);
    typename K::value at{};
    ASSERT_TRUE(clone.get(at, 0, 0));
    EXPECT_EQ(at, v[1]);
    expect_packs(h, source, first, "source after its clone grew");
    expect_packs(h, neighbour, second, "neighbour after the clone grew");

    // A rename taken whole by the source reaches neither its clone nor its neighbour.
    const parameter_record renamed = single_of<K>("renamed", v[2]);
    source.assign(typename K::parameter(renamed.data()), false);
    EXPECT_EQ(source.name(), "renamed");
    expect_packs(h, source, renamed, "source after taking another record");
    EXPECT_EQ(clone.name(), "sizes");
    EXPECT_EQ(clone.first_dimension(), 3);
    expect_packs(h, neighbour, second, "neighbour after the source was renamed");
}

TYPED_TEST(Sharing, AssignKeepingTheSizeKeepsTheRestOfTheRecord) {
    using K = TypeParam;
    handles h;
    const auto v = K::values();
    const parameter_record target_record = array_of<K>(h, "sizes", 2, 2, v);
    const parameter_record smaller = array_of<K>(h, "Other", 1, 2, {v[3], v[3]});
    typename K::parameter target(target_record.data()), from(smaller.data());
    target.assign(from, true);
    // Only the corner the source covers changes: the name, description and flags stay.
    const parameter_record expected = array_of<K>(h, "sizes", 2, 2, {v[3], v[3], v[2], v[3]});
    expect_packs(h, target, expected, "target");
    expect_packs(h, from, smaller, "source");
}

TEST(Sharing, SeparatorsAndTitlesPackTheWholeRecordTheyRead) {
    handles h;
    for (std::uint32_t type : {Archi_separator_parameter::type_id, Archi_title_parameter::type_id}) {
        parameter_record r = record_of(type, "heading", pr::Single, 5, 6);
        dress(r, 9, u"Openings");
        fill_value_tail(r);
        r.set<double>(pr::Value, 42.0);
        std::unique_ptr<Archi_parameter> p = Archi_parameter_memo::creator_map().at(type)(r.data());
        expect_packs(h, *p, r, std::to_string(type));
        std::unique_ptr<Archi_parameter> clone = p->clone();
        expect_packs(h, *clone, r, std::to_string(type) + " clone");
    }
}

class Memos : public ::testing::Test {
protected:
    // A list as one part gives it: every value type, single and array.
    std::vector<parameter_record> part_list(double width) {
        return {single_of<reals>("width", width),        single_of<integers>("count", 4),
                single_of<booleans>("braced", true),     single_of<texts>("grade", u"C24"),
                array_of<reals>(h, "offsets", 2, 2, {0.1, 0.2, 0.3, 0.4}),
                array_of<texts>(h, "names", 2, 1, {u"left", u"right"})};
    }
    // The records of the list the memo writes, their array handles kept for freeing.
    std::vector<char> written(list_memo& memo) {
        host_memo out;
        EXPECT_TRUE(memo.write_memo(out));
        GSHandle list = h.keep(out.get<GSHandle>(api::rec::memo::Params));
        std::vector<char> bytes = handle_bytes(list);
        for (std::int32_t k = 0; k < memo.count(); ++k)
            if (memo.parameter_at(k)->is_array()) {
                GSHandle values = h.keep(api::get<GSHandle>(*list + k * pr::Size, pr::Value));
                const std::vector<char> held = handle_bytes(values);
                bytes.insert(bytes.end(), held.begin(), held.end());
                std::memset(bytes.data() + k * pr::Size + pr::Value, 0, sizeof(GSHandle));
            }
        return bytes;
    }
    handles h;
};

TEST_F(Memos, ChangesThroughOneMemoOrItsCopyLeaveTheOtherMemosOfThePartAsTheyWere) {
    list_memo first, second;
    first.source = h.list(part_list(1.5));
    second.source = h.list(part_list(2.5));
    ASSERT_EQ(first.count(), 6);
    ASSERT_EQ(second.count(), 6);
    const std::vector<char> first_before = written(first), second_before = written(second);
    list_memo copy(first);
    copy.set_loaded(true);

    ASSERT_TRUE(copy.set_real("width", 9));
    ASSERT_TRUE(copy.set_string("grade", u"C16"));
    ASSERT_TRUE(copy.set_dimensions("offsets", 3, 3));
    ASSERT_TRUE(copy.set_string("names", u"middle", 2, 0, true));
    list_memo renamer;
    renamer.source = h.list({single_of<integers>("COUNT", 8)});
    EXPECT_TRUE(copy.copy_values_from(renamer, false));

    EXPECT_EQ(copy.get_real("width"), 9.0);
    EXPECT_EQ(copy.get_integer("count"), 8.0);
    EXPECT_EQ(copy.find_parameter("count")->name(), "COUNT");
    EXPECT_EQ(copy.first_dimension("offsets"), 3);
    EXPECT_EQ(copy.get_string("names", 2, 0), u"middle");
    EXPECT_NE(written(copy), first_before);
    EXPECT_EQ(written(first), first_before);
    EXPECT_EQ(written(second), second_before);
    EXPECT_EQ(first.find_parameter("count")->name(), "count");
    EXPECT_EQ(second.find_parameter("count")->name(), "count");
    EXPECT_EQ(first.get_real("width"), 1.5);
    EXPECT_EQ(first.get_string("grade"), u"C24");
}

// A memo that held a list and changed some of it, reading a list again, holds what a memo
// reading that list afresh holds: the same parameters with new values and sizes, a list of
// other parameters, and one whose array values its handle does not hold (nothing read).
TEST_F(Memos, AMemoReadingAListAgainHoldsWhatAFreshReadHolds) {
    std::vector<parameter_record> resized = part_list(2.5);
    resized[4] = array_of<reals>(h, "offsets", 1, 3, {0.7, 0.8, 0.9});
    resized[5] = array_of<texts>(h, "names", 3, 1, {u"a", u"", u"c"});
    std::vector<parameter_record> described = part_list(2.5);
    dress(described[1], 3, u"Studs in each bay");
    std::vector<parameter_record> shorter = part_list(2.5);
    shorter.pop_back();
    std::vector<parameter_record> unheld = part_list(2.5);
    unheld[4] = array_of<reals>(h, "offsets", 2, 2, {0.1, 0.2, 0.3});
    const struct {
        const char* what;
        std::vector<parameter_record> list;
        bool read;
    } cases[] = {
        {"the same list", part_list(1.5), true},
        {"other values and sizes", resized, true},
        {"another description", described, true},
        {"a parameter fewer", shorter, true},
        {"array values the handle does not hold", unheld, false},
    };
    for (const auto& c : cases) {
        list_memo again, fresh;
        again.source = h.list(part_list(1.5));
        ASSERT_EQ(again.count(), 6) << c.what;
        ASSERT_TRUE(again.set_real("width", 9)) << c.what;
        ASSERT_TRUE(again.set_dimensions("offsets", 3, 3)) << c.what;
        again.source = fresh.source = h.list(c.list);
        EXPECT_EQ(again.read_handle(again.source), c.read) << c.what;
        EXPECT_EQ(fresh.read_handle(fresh.source), c.read) << c.what;
        fresh.set_loaded(true);
        ASSERT_EQ(again.count(), fresh.count()) << c.what;
        if (!c.read) {
            EXPECT_EQ(again.count(), 0) << c.what;
            continue;
        }
        EXPECT_EQ(written(again), written(fresh)) << c.what;
        EXPECT_EQ(again.get_real("width"), fresh.get_real("width")) << c.what;
        EXPECT_EQ(again.first_dimension("offsets"), fresh.first_dimension("offsets")) << c.what;
    }
    // No list at all, as a fresh read takes it: read, and nothing held.
    list_memo emptied;
    emptied.source = h.list(part_list(1.5));
    ASSERT_EQ(emptied.count(), 6);
    EXPECT_TRUE(emptied.read_handle(nullptr));
    EXPECT_EQ(emptied.count(), 0);
}

// What the allocator hands out now, in bytes.
std::size_t allocated_bytes() { return mallinfo2().uordblks; }

TEST_F(Memos, MemosOfOnePartHoldLessThanARecordPerParameter) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator does not report what it hands out";
#else
    constexpr int count = 200;
    std::vector<GSHandle> lists;
    for (int k = 0; k < count; ++k) lists.push_back(h.list(part_list(k)));
    std::vector<list_memo> memos(count);
    const std::size_t before = allocated_bytes();
    for (int k = 0; k < count; ++k) {
        memos[std::size_t(k)].source = lists[std::size_t(k)];
        ASSERT_EQ(memos[std::size_t(k)].count(), 6);
    }
    const double per_parameter = double(allocated_bytes() - before) / (count * 6.0);
    RecordProperty("bytes_per_parameter", int(per_parameter));
    EXPECT_LT(per_parameter, double(pr::Size) / 4);
#endif
}

}  // namespace
}  // namespace library_test
