// The settings tree: path lookups, the type changes of the setters and of set_value, node
// placement, merging, copying and removal.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "services/property_tree.h"

namespace {

using Archi_frame::Archi_property;
using Archi_frame::Archi_property_tree;

// set_value with empty metadata and flags clear.
void put(Archi_property_tree& tree, const std::string& path, std::int32_t type, const std::string& text = "",
         double number = 0) {
    // The text and the number are both handed over and the type decides which one the node takes,
    // so a String call leaves the number at 0 and a Number or Decimal call leaves the text empty.
    tree.set_value(path, type, "", "", false, false, text, number, "", "", "", false);
}

// Makes a String node that stands outside a tree, for the tests that place or assign whole nodes.
// The type name is empty by default, which matters in assignment: an empty one does not overwrite
// the target's.
Archi_property text_node(const std::string& name, const std::string& text, const std::string& type_name = "") {
    return Archi_property(name, text, type_name, "", false, false, Archi_property::String, false);
}

TEST(Property_tree, PathsDescendThroughVectorsAndStopAtOtherNodes) {
    Archi_property_tree tree;
    put(tree, "A", Archi_property::String, "top");
    put(tree, "V\\B", Archi_property::String, "inner");
    // The root now holds A and V, V holds B and W, and W holds C. V and W were not put by
    // themselves; set_value made them on the way to B and C.
    put(tree, "V\\W\\C", Archi_property::Decimal, "", 1.5);

    struct lookup {
        const char* path;
        const char* found;  // the name of the node found, null for none
    } cases[] = {
        {"A", "A"},        {"A\\B", "A"},  // a String inner component ends the search there
        {"V\\B", "B"},     {"V\\W\\C", "C"}, {"V\\W", "W"}, {"V\\X", nullptr},
        {"B", nullptr},    {"v\\B", nullptr},  // names compare byte for byte
    };
    for (const lookup& c : cases) {
        const Archi_property* node = tree.find(c.path);
        if (!c.found) {
            EXPECT_EQ(node, nullptr) << c.path;
            continue;
        }
        // An assertion that ends the test, because the next line dereferences the node.
        ASSERT_NE(node, nullptr) << c.path;
        EXPECT_EQ(node->name(), c.found) << c.path;
    }
    EXPECT_EQ(Archi_property_tree().find("A"), nullptr);
    // An index equal to the size is one past the last node and gives null, so a caller can test
    // the result instead of checking the range first.
    EXPECT_EQ(tree.at(tree.size()), nullptr);
    // A was put before the paths through V, so it stands at index 0: nodes keep the order in which
    // they were added.
    EXPECT_EQ(tree.at(0)->name(), "A");
}

TEST(Property_tree, SetValueMakesInnerComponentsVectorsThatCarryTheGivenMetadata) {
    Archi_property_tree tree;
    tree.set_value("A\\B", Archi_property::String, "kind", "list", true, true, "b", 0, "", "", "", true);
    const Archi_property* a = tree.find("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->type(), Archi_property::Vector);
    EXPECT_EQ(a->type_name(), "kind");
    EXPECT_EQ(a->list_name(), "list");
    EXPECT_TRUE(a->limit_to_list() && a->is_locked() && a->is_null());
    std::string text;
    ASSERT_TRUE(tree.find("A\\B")->get_text(text));
    EXPECT_EQ(text, "b");

    // A String in the way becomes a Vector that keeps its text.
    put(tree, "S", Archi_property::String, "kept");
    put(tree, "S\\T", Archi_property::Number, "", 4);
    const Archi_property* s = tree.find("S");
    EXPECT_EQ(s->type(), Archi_property::Vector);
    EXPECT_EQ(s->text_value(), "kept");
    std::int32_t number = 0;
    ASSERT_TRUE(tree.find("S\\T")->get_integer(number));
    EXPECT_EQ(number, 4);
}

TEST(Property_tree, SetValueUpdatesThroughSetTextAndSetDecimal) {
    struct update {
        const char* what;
        std::int32_t existing;  // type of the node before, or -1 when there is none
        std::int32_t type;      // type of the set_value call
        double number;
        std::int32_t want_type;
        double want_number;
        std::size_t want_size;
    } cases[] = {
        {"a missing Number is created truncated", -1, Archi_property::Number, 2.7, Archi_property::Number, 2, 1},
        {"an existing Number is updated without truncation", Archi_property::Number, Archi_property::Number, 2.7,
         Archi_property::Number, 2.7, 1},
        {"a String updated as a Number becomes a Decimal", Archi_property::String, Archi_property::Number, 3,
         Archi_property::Decimal, 3, 1},
        {"a missing Decimal is created", -1, Archi_property::Decimal, -0.5, Archi_property::Decimal, -0.5, 1},
        {"type 6 creates nothing", -1, Archi_property::Vector, 1, -1, 0, 0},
        {"an unknown type creates nothing", -1, 9, 1, -1, 0, 0},
    };
    for (const update& c : cases) {
        Archi_property_tree tree;
        // The starting value 1 differs from the 2.7 of the update, so an update that did nothing
        // would show.
        if (c.existing == Archi_property::Number) put(tree, "N", Archi_property::Number, "", 1);
        if (c.existing == Archi_property::String) put(tree, "N", Archi_property::String, "text");
        // The result is true even for the types that create nothing, so it does not tell whether
        // the node exists; the size checked next does.
        EXPECT_TRUE(tree.set_value("N", c.type, "", "", false, false, "", c.number, "", "", "", false)) << c.what;
        ASSERT_EQ(tree.size(), c.want_size) << c.what;
        if (c.want_size == 0) continue;
        const Archi_property* n = tree.find("N");
        EXPECT_EQ(n->type(), c.want_type) << c.what;
        double value = 0;
        // get_real answers for a Number as well as a Decimal, so one getter serves the cases of
        // both types.
        ASSERT_TRUE(n->get_real(value)) << c.what;
        EXPECT_DOUBLE_EQ(value, c.want_number) << c.what;
    }
}

TEST(Property_tree, GettersAnswerOnlyForTheirTypes) {
    // The literal picks the constructor: -2 is an int and makes a Number, -2.9 in the next line is
    // a double and makes a Decimal. Writing -2.0 here would change the type under test.
    const Archi_property number("N", -2, "", "", false, false, "", "", "", false);
    const Archi_property decimal("D", -2.9, "", "", false, false, "", "", "", false);
    Archi_property updated = number;
    // The type stays Number, so get_integer answers below and has to drop the fraction: -2.9 reads
    // as -2, where rounding down would give -3.
    updated.set_decimal(-2.9);  // a Number may hold a fraction after an update
    const Archi_property text = text_node("T", "x");
    // The null level is deliberate: get_children must still hand out a level for this node.
    const Archi_property vector("V", std::unique_ptr<Archi_property_tree>(), "", "", false, false, false);

    std::int32_t i = 77;
    EXPECT_FALSE(decimal.get_integer(i));
    EXPECT_EQ(i, 77) << "a refused getter leaves its output alone";
    ASSERT_TRUE(updated.get_integer(i));
    EXPECT_EQ(i, -2) << "toward zero";
    double r = 0;
    EXPECT_FALSE(text.get_real(r));
    std::string s = "untouched";
    EXPECT_FALSE(number.get_text(s));
    EXPECT_FALSE(vector.get_text(s));
    EXPECT_EQ(s, "untouched");
    Archi_property_tree* level = nullptr;
    EXPECT_FALSE(text.get_children(level));
    ASSERT_TRUE(vector.get_children(level));
    EXPECT_NE(level, nullptr) << "a Vector always has a level";

    // A huge value in a Number still reads as an integer.
    Archi_property huge = number;
    // A plain conversion of 1e300 to a 32-bit integer is undefined in C++, so the getter has to
    // limit the value; it gives the largest 32-bit integer.
    huge.set_decimal(1e300);
    ASSERT_TRUE(huge.get_integer(i));
    EXPECT_EQ(i, 2147483647);
}

TEST(Property_tree, SettersChangeTheTypeByTheCurrentOne) {
    // Builds a Vector with one String child. The node owns a copy of the local level, so nothing
    // refers to the local tree once the lambda returns.
    auto vector_with_child = [] {
        Archi_property_tree level;
        put(level, "c", Archi_property::String, "child");
        return Archi_property("V", std::make_unique<Archi_property_tree>(level), "", "", false, false, false);
    };
    struct change {
        const char* what;
        std::function<void(Archi_property&)> set;
        std::int32_t want_type;
        const char* want_text;
        std::size_t want_children;
    } cases[] = {
        {"\"Empty\" leaves an empty Vector", [](Archi_property& p) { p.set_text("Empty"); }, Archi_property::Vector,
         "", 0},
        {"no text leaves an empty Vector", [](Archi_property& p) { p.set_text(""); }, Archi_property::Vector, "", 0},
        {"a text makes a String", [](Archi_property& p) { p.set_text("x"); }, Archi_property::String, "x", 0},
        {"a decimal makes a Decimal", [](Archi_property& p) { p.set_decimal(1.5); }, Archi_property::Decimal, "", 0},
        {"a number makes a Number", [](Archi_property& p) { p.set_number(3); }, Archi_property::Number, "", 0},
    };
    for (const change& c : cases) {
        Archi_property node = vector_with_child();
        Archi_property_tree* level = nullptr;
        // The address is taken before the setter runs. Comparing it afterwards shows that the
        // setter emptied the level in place instead of putting a new one there, so pointers to the
        // level stay usable.
        node.get_children(level);
        c.set(node);
        EXPECT_EQ(node.type(), c.want_type) << c.what;
        EXPECT_EQ(node.text_value(), c.want_text) << c.what;
        ASSERT_NE(node.child_level(), nullptr) << c.what << ": the emptied level is kept";
        EXPECT_EQ(node.child_level(), level) << c.what;
        EXPECT_EQ(node.child_level()->size(), c.want_children) << c.what;
    }

    Archi_property decimal("D", 2.5, "", "", false, false, "", "", "", false);
    // Each of the two changes that follow clears the value of the former type: set_text brings 2.5
    // back to 0, and set_number then drops the text "t".
    decimal.set_text("t");
    EXPECT_EQ(decimal.type(), Archi_property::String);
    EXPECT_EQ(decimal.number(), 0);
    // Called directly on a String, set_number makes a Number. The same update through set_value
    // with type Number ends in set_decimal and makes a Decimal.
    decimal.set_number(4);
    EXPECT_EQ(decimal.type(), Archi_property::Number);
    EXPECT_EQ(decimal.text_value(), "");
}

TEST(Property_tree, CopiesMergeDuplicatesAndAssignmentKeepsNamesItIsNotGiven) {
    // A level holding two nodes of one name can only be made by placing nodes directly.
    Archi_property_tree source;
    const Archi_property first = text_node("A", "first"), second = text_node("A", "second");
    source.set_node("A", &first);
    // The path only says where to look and never renames the node. As no B is found, the node is
    // added under its own name beside the first A.
    source.set_node("B", &second);  // no node B: the copy keeps its own name "A"
    EXPECT_FALSE(source.merge(nullptr));
    ASSERT_EQ(source.size(), 2u);
    // Copying merges the nodes by name, one after the other: "first" is added, then "second" finds
    // an A already there and replaces its content, so two nodes become one and the later text
    // wins.
    const Archi_property_tree copy(source);
    ASSERT_EQ(copy.size(), 1u);
    EXPECT_EQ(copy.at(0)->text_value(), "second");

    Archi_property target = text_node("T", "old", "Yes/No");
    target = text_node("S", "new", "");
    EXPECT_EQ(target.name(), "S");
    EXPECT_EQ(target.text_value(), "new");
    EXPECT_EQ(target.type_name(), "Yes/No") << "an empty type name keeps the target's";
}

TEST(Property_tree, SetNodePlacesAWholeNodeAndRemoveTakesEveryNodeOfTheName) {
    Archi_property_tree tree;
    const Archi_property locked("L", 3, "kind", "", true, true, "mm", "1", "9", false);
    ASSERT_TRUE(tree.set_node("Group\\L", &locked));
    EXPECT_FALSE(tree.set_node("X", nullptr));
    const Archi_property* group = tree.find("Group");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->type(), Archi_property::Vector);
    EXPECT_EQ(group->type_name(), "kind") << "the Vector made on the way takes the node's metadata";
    // Compares the whole node, so the metadata and the number 3 must all have come through the
    // placement.
    EXPECT_TRUE(*tree.find("Group\\L") == locked);

    const Archi_property twin = text_node("L", "twin");
    tree.set_node("Group\\M", &twin);  // a second node named L
    ASSERT_EQ(group->child_level()->size(), 2u);
    // An inner component that does not exist ends the removal with false, and nothing is made on
    // the way, unlike in set_node.
    EXPECT_FALSE(tree.remove("Nothing\\L"));
    // Both nodes named L go in this one call. A removal that stopped at the first match would
    // leave the twin, and the size below would be 1.
    EXPECT_TRUE(tree.remove("Group\\L"));
    EXPECT_EQ(group->child_level()->size(), 0u);
    EXPECT_FALSE(tree.remove("Group\\L"));
}

TEST(Property_tree, FindByListAndFindLeaf) {
    Archi_property_tree tree;
    // The node is named Grades and its list is named "Timber Grades", so the two lookups below can
    // tell a match by list name from a match by name.
    tree.set_value("ControlLists\\Grades", Archi_property::String, "", "Timber Grades", false, false, "", 0, "", "",
                   "", false);
    put(tree, "Vector\\Leaf", Archi_property::String, "deep");
    put(tree, "Leaf", Archi_property::String, "top");
    EXPECT_EQ(tree.find_by_name_or_list("ControlLists\\Timber Grades")->name(), "Grades");
    EXPECT_EQ(tree.find("ControlLists\\Timber Grades"), nullptr) << "find knows names only";
    // The Vector was put before the top-level Leaf, so the search enters it first and meets the
    // deep node. With the two put calls swapped, "top" would be expected.
    EXPECT_EQ(tree.find_leaf("Leaf")->text_value(), "deep") << "depth first, where the Vector stands";
    EXPECT_EQ(tree.find_leaf("Vector"), nullptr) << "a Vector is never a leaf";
}

}  // namespace
