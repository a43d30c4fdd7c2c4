// The typed property tree of the project settings: named nodes of seven value types, a
// Vector node holding a child level. Only what the add-on core reads of it stands here
// yet; the settings store builds the rest.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Archi_frame {

class Archi_property_tree;

class Archi_property {
public:
    enum value_type : std::int32_t { String = 0, Product = 1, Complex = 2, List = 3, Number = 4, Decimal = 5, Vector = 6 };

    Archi_property(std::string name, std::int32_t type);
    ~Archi_property();

    std::string name() const { return name_; }
    std::int32_t type() const { return type_; }
    // The text value of a String, Product, Complex or List node; false for other types.
    bool get_text(std::string& text) const;
    // The value of a Number or Decimal node; false for other types.
    bool get_real(double& value) const;
    // The child level of a Vector node; false for other types.
    bool get_children(Archi_property_tree*& children) const;

    void set_text(std::string text) { text_ = std::move(text); }
    void set_real(double value) { real_ = value; }
    // The child level of a Vector node (created on first use); null for other types.
    Archi_property_tree* children();

private:
    std::string name_;
    std::int32_t type_ = String;
    std::string text_;
    double real_ = 0;
    std::unique_ptr<Archi_property_tree> children_;
};

// One level of the tree, in insertion order.
class Archi_property_tree {
public:
    std::size_t size() const { return nodes_.size(); }
    // The node at a position of the level; null past the end.
    Archi_property* at(std::size_t position) const;
    // The first node of the level with that name; null when there is none.
    Archi_property* find(const std::string& name) const;
    Archi_property& add(std::string name, std::int32_t type);

private:
    std::vector<std::unique_ptr<Archi_property>> nodes_;
};

// The count of a level's nodes; 0 for a null tree.
inline std::size_t tree_size(const Archi_property_tree* tree) { return tree ? tree->size() : 0; }

}  // namespace Archi_frame
