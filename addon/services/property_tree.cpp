// Nodes and levels of the settings tree, their setters, path operations and records.
#include "services/property_tree.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "services/byte_stream.h"

namespace Archi_frame {

namespace {

// Relies on the text types being numbered without a gap from String to List; a type placed between
// them counts as text everywhere here.
bool is_text_type(std::int32_t type) { return type >= Archi_property::String && type <= Archi_property::List; }

// Toward zero, held to the 32-bit range (a Number updated with a huge or undefined value
// must still give an integer).
std::int32_t truncated(double value) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it. With
    // the limits in place, 3000000000.0 gives 2147483647 and -2.9 gives -2.
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// The text before the first backslash, and what follows it (empty when there is none).
void split(const std::string& path, std::string& head, std::string& rest) {
    // "A\B\C" gives head "A" and rest "B\C". "A" and "A\" both give head "A" and an empty rest, so
    // callers take an empty rest to mean the last part is reached.
    const std::size_t at = path.find('\\');
    head = path.substr(0, at);
    rest = at == std::string::npos ? std::string() : path.substr(at + 1);
}

// Unlike ==, this finds a NaN equal to a NaN of the same bits, so a copied node equals its source;
// 0.0 and -0.0 differ.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

// Node.

Archi_property::Archi_property(std::string name, std::unique_ptr<Archi_property_tree> children,
                               std::string type_name, std::string list_name, bool limit2list, bool islocked,
                               bool isnull)
    : name_(std::move(name)),
      type_(Vector),
      type_name_(std::move(type_name)),
      list_name_(std::move(list_name)),
      limit2list_(limit2list),
      islocked_(islocked),
      isnull_(isnull),
      children_(children ? std::move(children) : std::make_unique<Archi_property_tree>()) {}

// The type is stored as given, without a check that it is a text type; set_value() calls this only
// after making that check.
Archi_property::Archi_property(std::string name, std::string text, std::string type_name, std::string list_name,
                               bool limit2list, bool islocked, std::int32_t type, bool isnull)
    : name_(std::move(name)),
      type_(type),
      type_name_(std::move(type_name)),
      list_name_(std::move(list_name)),
      text_(std::move(text)),
      limit2list_(limit2list),
      islocked_(islocked),
      isnull_(isnull) {}

// The argument's C++ type picks the node type: an int32 makes a Number, a double a Decimal. Both
// keep the value in number_, where a double holds any 32-bit integer exactly.
Archi_property::Archi_property(std::string name, std::int32_t value, std::string type_name, std::string list_name,
                               bool limit2list, bool islocked, std::string unit, std::string minimum,
                               std::string maximum, bool isnull)
    : Archi_property(std::move(name), static_cast<double>(value), std::move(type_name), std::move(list_name),
                     limit2list, islocked, std::move(unit), std::move(minimum), std::move(maximum), isnull) {
    // The constructor delegated to has set Decimal, so this has to follow it.
    type_ = Number;
}

Archi_property::Archi_property(std::string name, double value, std::string type_name, std::string list_name,
                               bool limit2list, bool islocked, std::string unit, std::string minimum,
                               std::string maximum, bool isnull)
    : name_(std::move(name)),
      type_(Decimal),
      type_name_(std::move(type_name)),
      list_name_(std::move(list_name)),
      unit_(std::move(unit)),
      minimum_(std::move(minimum)),
      maximum_(std::move(maximum)),
      number_(value),
      limit2list_(limit2list),
      islocked_(islocked),
      isnull_(isnull) {}

// A deep copy: the new node owns a level of its own. Unlike assignment, it takes over empty type
// and list names as well.
Archi_property::Archi_property(const Archi_property& other)
    : name_(other.name_),
      type_(other.type_),
      type_name_(other.type_name_),
      list_name_(other.list_name_),
      text_(other.text_),
      unit_(other.unit_),
      minimum_(other.minimum_),
      maximum_(other.maximum_),
      number_(other.number_),
      limit2list_(other.limit2list_),
      islocked_(other.islocked_),
      isnull_(other.isnull_),
      children_(other.children_ ? std::make_unique<Archi_property_tree>(*other.children_) : nullptr) {}

Archi_property& Archi_property::operator=(const Archi_property& other) {
    if (this == &other) return *this;
    // The copy of the source's level is made first: the source may live inside this node's.
    std::unique_ptr<Archi_property_tree> level =
        other.children_ ? std::make_unique<Archi_property_tree>(*other.children_) : nullptr;
    name_ = other.name_;
    type_ = other.type_;
    text_ = other.text_;
    number_ = other.number_;
    limit2list_ = other.limit2list_;
    islocked_ = other.islocked_;
    unit_ = other.unit_;
    minimum_ = other.minimum_;
    maximum_ = other.maximum_;
    isnull_ = other.isnull_;
    // An empty name in the source leaves this node's name standing: a node with type name "Length"
    // assigned from one with "" keeps "Length". After such an assignment the two nodes do not
    // compare equal.
    if (!other.type_name_.empty()) type_name_ = other.type_name_;
    if (!other.list_name_.empty()) list_name_ = other.list_name_;
    // Comes last because dropping the old level may destroy the source itself; other must not be
    // read after this line.
    children_ = std::move(level);
    return *this;
}

Archi_property::~Archi_property() = default;

// The getters answer false for a node of another type and then leave the caller's variable
// untouched. An empty text is still a success.
bool Archi_property::get_text(std::string& text) const {
    if (!is_text_type(type_)) return false;
    text = text_;
    return true;
}

bool Archi_property::get_real(double& value) const {
    if (type_ != Number && type_ != Decimal) return false;
    value = number_;
    return true;
}

// A Number may hold a fraction, since set_decimal() keeps its type: after 7.9, get_real() gives
// 7.9 and this gives 7. A Decimal is refused rather than cut.
bool Archi_property::get_integer(std::int32_t& value) const {
    if (type_ != Number) return false;
    value = truncated(number_);
    return true;
}

// The node keeps ownership, and the pointer dies when set_children() or an assignment replaces the
// level. Success can come with a null pointer, for a Vector that has no level yet.
bool Archi_property::get_children(Archi_property_tree*& children) const {
    if (type_ != Vector) return false;
    children = children_.get();
    return true;
}

// Makes the level on demand, so the setters can clear it without a null test.
Archi_property_tree& Archi_property::own_level() {
    if (!children_) children_ = std::make_unique<Archi_property_tree>();
    return *children_;
}

// A Vector given a text keeps its (emptied) level; "Empty" or no text leaves it a Vector.
bool Archi_property::set_text(const std::string& text) {
    if (type_ == Vector) {
        own_level().clear();
        if (text.empty() || text == "Empty") return true;
    } else if (type_ != Number && type_ != Decimal && !is_text_type(type_)) {
        return true;
    }
    // A node that already holds text keeps its exact type, so a List stays a List; a Number,
    // Decimal or Vector becomes a String. The old number is zeroed because operator== compares it
    // even in text nodes.
    if (!is_text_type(type_)) {
        number_ = 0;
        type_ = String;
    }
    text_ = text;
    return true;
}

// A Number given a decimal stays a Number.
bool Archi_property::set_decimal(double value) {
    if (type_ == Vector) own_level().clear();
    // A text node or Vector turns into a Decimal, and its text is dropped so that it cannot affect
    // a later comparison. A String "abc" given 2.5 ends as a Decimal 2.5 with empty text.
    if (is_text_type(type_) || type_ == Vector) {
        text_.clear();
        type_ = Decimal;
    } else if (type_ != Number && type_ != Decimal) {
        return true;
    }
    number_ = value;
    return true;
}

// Here a Decimal does change type, unlike a Number in set_decimal(). A type outside String to
// Vector is left alone, and the answer is still true.
bool Archi_property::set_number(std::int32_t value) {
    if (type_ < String || type_ > Vector) return true;
    if (type_ == Vector) own_level().clear();
    if (is_text_type(type_) || type_ == Vector) text_.clear();
    type_ = Number;
    number_ = value;
    return true;
}

bool Archi_property::set_children(const Archi_property_tree& level) {
    // Copied before anything changes, since the given level may lie inside the one being replaced.
    auto copy = std::make_unique<Archi_property_tree>(level);
    type_ = Vector;
    children_ = std::move(copy);
    return true;
}

// Takes over the value alone and tells whether it changed; names, unit, limits and flags stay. The
// other node's type decides which value is taken. A Vector's level is replaced whole, not merged,
// and counts as a change even when equal.
bool Archi_property::assign_value(const Archi_property& other) {
    if (is_text_type(other.type_)) {
        if (text_ == other.text_) return false;
        text_ = other.text_;
        return true;
    }
    if (other.type_ == Number || other.type_ == Decimal) {
        // A plain comparison, so a NaN counts as a change each time, while 0.0 and -0.0 count as
        // equal.
        if (number_ == other.number_) return false;
        number_ = other.number_;
        return true;
    }
    if (other.type_ == Vector && other.children_) return set_children(*other.children_);
    return false;
}

bool Archi_property::operator==(const Archi_property& other) const {
    // Stands in for a missing level, so a node without one equals a node whose level is empty. The
    // other fields are all compared, including those the node's type does not use.
    const Archi_property_tree empty;
    const Archi_property_tree& mine = children_ ? *children_ : empty;
    const Archi_property_tree& theirs = other.children_ ? *other.children_ : empty;
    return name_ == other.name_ && type_ == other.type_ && type_name_ == other.type_name_ &&
           list_name_ == other.list_name_ && text_ == other.text_ && unit_ == other.unit_ &&
           minimum_ == other.minimum_ && maximum_ == other.maximum_ && same_bits(number_, other.number_) &&
           limit2list_ == other.limit2list_ && islocked_ == other.islocked_ && isnull_ == other.isnull_ &&
           mine == theirs;
}

// The order is the record's format: the type goes out ahead of the value because it decides the
// value's form, and a reader must take the fields in this same sequence.
void Archi_property::write(Archi_byte_stream& stream) const {
    stream.write_text(name_).write_long(type_).write_text(type_name_).write_text(list_name_);
    stream.write_bool(limit2list_).write_bool(islocked_).write_bool(isnull_);
    stream.write_text(unit_).write_text(minimum_).write_text(maximum_);
    if (is_text_type(type_))
        stream.write_text(text_);
    else if (type_ == Number)
        stream.write_long(truncated(number_));
    else if (type_ == Decimal)
        stream.write_real(number_);
    else if (type_ == Vector) {
        // A missing level is written as a count of zero, just as an empty level writes itself.
        if (children_)
            children_->write(stream);
        else
            stream.write_long(0);
    }
}

// Level.

Archi_property_tree::Archi_property_tree(const Archi_property_tree& other) {
    // Going through merge() folds nodes of equal name into one: the first keeps its place and
    // takes the last value. Numbers a=1, b=2, a=3 are copied as a=3, b=2.
    for (const auto& node : other.nodes_) merge(node.get());
}

Archi_property_tree& Archi_property_tree::operator=(const Archi_property_tree& other) {
    if (this == &other) return *this;
    Archi_property_tree copy(other);  // the source may be a level inside this one
    nodes_ = std::move(copy.nodes_);
    return *this;
}

Archi_property_tree::~Archi_property_tree() = default;

// The level still owns the node; the pointer is good until that node is removed or the level is
// cleared or assigned.
Archi_property* Archi_property_tree::at(std::size_t position) const {
    return position < nodes_.size() ? nodes_[position].get() : nullptr;
}

void Archi_property_tree::clear() { nodes_.clear(); }

// Names are compared exactly, case included, and the earliest of several equal names wins.
Archi_property* Archi_property_tree::first_named(const std::string& name) const {
    for (const auto& node : nodes_)
        if (node->name() == name) return node.get();
    return nullptr;
}

Archi_property* Archi_property_tree::find_path(const std::string& path, bool by_list) const {
    const Archi_property_tree* level = this;
    std::string head, rest, remaining = path;
    for (;;) {
        if (level->nodes_.empty()) return nullptr;
        split(remaining, head, rest);
        Archi_property* found = nullptr;
        for (const auto& node : level->nodes_) {
            // Nodes are tried in order, each by both names, so an earlier node that matches by
            // list name wins over a later one that matches by its own name.
            if ((by_list && node->list_name() == head) || node->name() == head) {
                found = node.get();
                break;
            }
        }
        Archi_property_tree* children = nullptr;
        // The search ends with null when the name is missing, or with the node when the path is
        // used up. It also ends at a node that has no level to enter: for "A\B\C" where B is a
        // String, the answer is B.
        if (!found || rest.empty() || !found->get_children(children) || !children) return found;
        level = children;
        remaining = rest;
    }
}

Archi_property* Archi_property_tree::find(const std::string& path) const { return find_path(path, false); }

Archi_property* Archi_property_tree::find_by_name_or_list(const std::string& path) const {
    return find_path(path, true);
}

// Takes a single name, not a path, and searches depth first in stored order. A Vector is entered
// but is never itself the answer, even when its name matches.
Archi_property* Archi_property_tree::find_leaf(const std::string& name) const {
    for (const auto& node : nodes_) {
        Archi_property_tree* children = nullptr;
        if (node->get_children(children)) {
            // A branch without a match does not end the search; the next sibling is tried.
            if (Archi_property* found = children ? children->find_leaf(name) : nullptr) return found;
        } else if (node->name() == name) {
            return node.get();
        }
    }
    return nullptr;
}

// Walks to the level that is to hold the last part, making what is missing, and cuts the caller's
// path down to that part. "A\B\C" returns the level of B and leaves "C" in path.
Archi_property_tree& Archi_property_tree::descend(std::string& path, const vector_shape& shape) {
    Archi_property_tree* level = this;
    std::string head, rest;
    for (split(path, head, rest); !rest.empty(); split(path, head, rest)) {
        Archi_property* node = level->first_named(head);
        Archi_property_tree* children = nullptr;
        if (node && node->get_children(children)) {
            level = children;
        } else if (!node) {
            // A missing step becomes a Vector with the names and flags of the value being set; the
            // null level makes the constructor supply an empty one. Growing the list moves only
            // the owning pointers, so node pointers handed out earlier stay good.
            level->nodes_.push_back(std::make_unique<Archi_property>(head, std::unique_ptr<Archi_property_tree>(), shape.type_name, shape.list_name,
                                                                     shape.limit2list, shape.islocked, shape.isnull));
            level->nodes_.back()->get_children(level);
        } else {
            // A text or number standing in the way is turned into an empty Vector, and the getters
            // no longer give its old value.
            node->set_children(Archi_property_tree());
            node->get_children(level);
        }
        path = rest;
    }
    return *level;
}

bool Archi_property_tree::set_value(const std::string& path, std::int32_t type, const std::string& type_name,
                                    const std::string& list_name, bool limit2list, bool islocked,
                                    const std::string& text, double number, const std::string& unit,
                                    const std::string& minimum, const std::string& maximum, bool isnull) {
    std::string last = path;
    // Shortens last to the final part, so this must run before the split below.
    Archi_property_tree& level = descend(last, {type_name, list_name, limit2list, islocked, isnull});
    std::string head, rest;
    split(last, head, rest);
    // An existing node takes only the value and any names that are not empty; the flags, unit and
    // limits passed in are used for new nodes alone. It also keeps its own number type: 2.7 set on
    // an existing Number is stored as 2.7, while a new Number is made with 2.
    if (Archi_property* node = level.first_named(head)) {
        if (!type_name.empty()) node->set_type_name(type_name);
        if (!list_name.empty()) node->set_list_name(list_name);
        if (is_text_type(type))
            node->set_text(text);
        else if (type == Archi_property::Number || type == Archi_property::Decimal)
            node->set_decimal(number);
        return true;
    }
    if (is_text_type(type))
        level.nodes_.push_back(
            std::make_unique<Archi_property>(last, text, type_name, list_name, limit2list, islocked, type, isnull));
    else if (type == Archi_property::Number)
        level.nodes_.push_back(std::make_unique<Archi_property>(last, truncated(number), type_name, list_name,
                                                                limit2list, islocked, unit, minimum, maximum, isnull));
    else if (type == Archi_property::Decimal)
        level.nodes_.push_back(std::make_unique<Archi_property>(last, number, type_name, list_name, limit2list,
                                                                islocked, unit, minimum, maximum, isnull));
    return true;
}

bool Archi_property_tree::set_node(const std::string& path, const Archi_property* node) {
    if (!node) return false;
    // A copy: the node may lie in this tree, on the way that the descent changes.
    const Archi_property given(*node);
    const std::string type_name = given.type_name(), list_name = given.list_name();
    std::string last = path;
    // Steps that have to be made on the way take their names and flags from the given node.
    Archi_property_tree& level =
        descend(last, {type_name, list_name, given.limit_to_list(), given.is_locked(), given.is_null()});
    std::string head, rest;
    split(last, head, rest);
    // The last path part only finds the node to replace. The stored node carries its own name, so
    // replacing also renames when the two differ.
    if (Archi_property* existing = level.first_named(head))
        *existing = given;
    else
        level.nodes_.push_back(std::make_unique<Archi_property>(given));
    return true;
}

// Looks at this level only. True means that something changed: a new name is added as a deep copy
// at the end, while a known name with an equal text or number answers false.
bool Archi_property_tree::merge(const Archi_property* node) {
    if (!node) return false;
    if (Archi_property* existing = first_named(node->name())) return existing->assign_value(*node);
    nodes_.push_back(std::make_unique<Archi_property>(*node));
    return true;
}

bool Archi_property_tree::remove(const std::string& path) {
    Archi_property_tree* level = this;
    std::string head, rest, remaining = path;
    for (split(remaining, head, rest); !rest.empty(); split(remaining, head, rest)) {
        Archi_property* node = level->first_named(head);
        Archi_property_tree* children = nullptr;
        // Nothing is created on the way, and a path that goes on below a text or number answers
        // false, where find() would give that node.
        if (!node || !node->get_children(children) || !children) return false;
        level = children;
        remaining = rest;
    }
    const std::size_t before = level->nodes_.size();
    // Takes out every node of that name, not just the first, along with everything below it;
    // pointers to those nodes are dead afterwards. The change in size tells whether there was one.
    std::erase_if(level->nodes_, [&](const std::unique_ptr<Archi_property>& n) { return n->name() == head; });
    return level->nodes_.size() != before;
}

// The count comes first so that a reader knows how many records follow. Vector nodes call back
// into this method, which writes the whole tree depth first.
void Archi_property_tree::write(Archi_byte_stream& stream) const {
    stream.write_long(static_cast<std::int32_t>(nodes_.size()));
    for (const auto& node : nodes_) node->write(stream);
}

// Order matters: the same nodes in another sequence make the levels unequal.
bool Archi_property_tree::operator==(const Archi_property_tree& other) const {
    if (nodes_.size() != other.nodes_.size()) return false;
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        if (!(*nodes_[i] == *other.nodes_[i])) return false;
    return true;
}

}  // namespace Archi_frame
