/*
 * Each node holds a text, a number and a child level side by side, and the type given at
 * construction decides which of them the getters hand out; a getter of the wrong kind returns
 * false and leaves its output as it was. A level owns its nodes through unique pointers, so a
 * node's address stays valid while the level grows.
 */
#include "attributes/property_tree.h"

namespace Archi_frame {

Archi_property::Archi_property(std::string name, std::int32_t type) : name_(std::move(name)), type_(type) {}

Archi_property::~Archi_property() = default;

bool Archi_property::get_text(std::string& text) const {
    if (type_ != String && type_ != Product && type_ != Complex && type_ != List) return false;
    text = text_;
    return true;
}

bool Archi_property::get_real(double& value) const {
    if (type_ != Number && type_ != Decimal) return false;
    value = real_;
    return true;
}

// A Vector whose children() was never called gives true with a null level, so test the pointer
// too.
bool Archi_property::get_children(Archi_property_tree*& children) const {
    if (type_ != Vector) return false;
    children = children_.get();
    return true;
}

Archi_property_tree* Archi_property::children() {
    if (type_ != Vector) return nullptr;
    if (!children_) children_ = std::make_unique<Archi_property_tree>();
    return children_.get();
}

Archi_property* Archi_property_tree::at(std::size_t position) const {
    return position < nodes_.size() ? nodes_[position].get() : nullptr;
}

Archi_property* Archi_property_tree::find(const std::string& name) const {
    for (const auto& node : nodes_)
        if (node->name() == name) return node.get();
    return nullptr;
}

Archi_property& Archi_property_tree::add(std::string name, std::int32_t type) {
    nodes_.push_back(std::make_unique<Archi_property>(std::move(name), type));
    return *nodes_.back();
}

}  // namespace Archi_frame
