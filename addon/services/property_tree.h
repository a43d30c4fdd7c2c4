// The typed property tree of the project settings: named nodes of seven value types with
// descriptive metadata; a Vector node owns a further level of nodes. Paths address nodes
// through levels, one backslash between the names ("Story Reference Prefix\\3").
//
// A level keeps its nodes in the order they were first created and finds names byte for
// byte, the first match winning. The tree knows nothing of the host.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Archi_frame {

class Archi_byte_stream;
class Archi_property_tree;

class Archi_property {
public:
    enum value_type : std::int32_t { String = 0, Product = 1, Complex = 2, List = 3, Number = 4, Decimal = 5, Vector = 6 };

    // A Vector node owning `children` (an empty level when null).
    Archi_property(std::string name, std::unique_ptr<Archi_property_tree> children, std::string type_name,
                   std::string list_name, bool limit2list, bool islocked, bool isnull);
    // A node of one of the text kinds, String to List.
    Archi_property(std::string name, std::string text, std::string type_name, std::string list_name, bool limit2list,
                   bool islocked, std::int32_t type, bool isnull);
    // A Number node.
    Archi_property(std::string name, std::int32_t value, std::string type_name, std::string list_name,
                   bool limit2list, bool islocked, std::string unit, std::string minimum, std::string maximum,
                   bool isnull);
    // A Decimal node.
    Archi_property(std::string name, double value, std::string type_name, std::string list_name, bool limit2list,
                   bool islocked, std::string unit, std::string minimum, std::string maximum, bool isnull);
    Archi_property(const Archi_property& other);
    // Copies everything but an empty type name or list name, which leave this node's own.
    Archi_property& operator=(const Archi_property& other);
    ~Archi_property();

    // Each answers true and fills its output only for the types it names.
    bool get_text(std::string& text) const;          // String, Product, Complex, List
    bool get_real(double& value) const;              // Number, Decimal
    bool get_integer(std::int32_t& value) const;     // Number only, truncated toward zero
    bool get_children(Archi_property_tree*& children) const;  // Vector

    // The setters change the value and, by the node's current type, the type; see the .cpp.
    bool set_text(const std::string& text);
    bool set_decimal(double value);
    bool set_number(std::int32_t value);
    // Makes the node a Vector holding a copy of `level`; its value and metadata stay.
    bool set_children(const Archi_property_tree& level);
    // Takes the other node's value by its type; true when this node's value changed.
    bool assign_value(const Archi_property& other);

    std::string name() const { return name_; }
    std::int32_t type() const { return type_; }
    std::string type_name() const { return type_name_; }
    std::string list_name() const { return list_name_; }
    std::string unit_of_measure() const { return unit_; }
    std::string minimum() const { return minimum_; }
    std::string maximum() const { return maximum_; }
    bool limit_to_list() const { return limit2list_; }
    bool is_locked() const { return islocked_; }
    bool is_null() const { return isnull_; }
    void set_type_name(std::string text) { type_name_ = std::move(text); }
    void set_list_name(std::string text) { list_name_ = std::move(text); }

    // The raw value fields, as the settings stream writes them.
    const std::string& text_value() const { return text_; }
    double number() const { return number_; }
    const Archi_property_tree* child_level() const { return children_.get(); }

    // Every field equal, child levels compared node by node.
    bool operator==(const Archi_property& other) const;

    // Writes the node's record (and its children's) to the settings stream.
    void write(Archi_byte_stream& stream) const;

private:
    Archi_property_tree& own_level();

    std::string name_;
    std::int32_t type_ = String;
    std::string type_name_;
    std::string list_name_;
    std::string text_;
    std::string unit_;
    std::string minimum_;
    std::string maximum_;
    double number_ = 0;
    bool limit2list_ = false;
    bool islocked_ = false;
    bool isnull_ = false;
    std::unique_ptr<Archi_property_tree> children_;
};

// One level of the tree: an ordered list of owned nodes.
class Archi_property_tree {
public:
    Archi_property_tree() = default;
    Archi_property_tree(const Archi_property_tree& other);
    Archi_property_tree& operator=(const Archi_property_tree& other);
    Archi_property_tree(Archi_property_tree&&) noexcept = default;
    Archi_property_tree& operator=(Archi_property_tree&&) noexcept = default;
    ~Archi_property_tree();

    std::size_t size() const { return nodes_.size(); }
    // The node at a position; null outside the level.
    Archi_property* at(std::size_t position) const;
    void clear();

    // The node a path addresses; a component other than the last that names no Vector ends
    // the search at that node. Null when there is none.
    Archi_property* find(const std::string& path) const;
    // As find, a node matching a component by its list name or its name.
    Archi_property* find_by_name_or_list(const std::string& path) const;
    // Depth first, the first node with that name that is not a Vector.
    Archi_property* find_leaf(const std::string& name) const;

    // Finds or creates the node of the path and gives it the value; inner components become
    // Vector nodes. Always true.
    bool set_value(const std::string& path, std::int32_t type, const std::string& type_name,
                   const std::string& list_name, bool limit2list, bool islocked, const std::string& text,
                   double number, const std::string& unit, const std::string& minimum, const std::string& maximum,
                   bool isnull);
    // Places a copy of a whole node at a path; false for a null node.
    bool set_node(const std::string& path, const Archi_property* node);
    // Merges a node into this level by name; false for a null node.
    bool merge(const Archi_property* node);
    // Removes every node of the level named by the path's last component; true when any went.
    bool remove(const std::string& path);

    // The node count, then each node's record.
    void write(Archi_byte_stream& stream) const;

    bool operator==(const Archi_property_tree& other) const;

private:
    // What a Vector made on the way down a path carries.
    struct vector_shape {
        const std::string& type_name;
        const std::string& list_name;
        bool limit2list, islocked, isnull;
    };

    Archi_property* first_named(const std::string& name) const;
    Archi_property* find_path(const std::string& path, bool by_list) const;
    // The level that a path's inner components lead to, made on the way as set_value makes
    // it; `path` is left holding what remains at that level (the last component).
    Archi_property_tree& descend(std::string& path, const vector_shape& shape);

    std::vector<std::unique_ptr<Archi_property>> nodes_;
};

// The count of a level's nodes; 0 for a null tree.
inline std::size_t tree_size(const Archi_property_tree* tree) { return tree ? tree->size() : 0; }

}  // namespace Archi_frame
