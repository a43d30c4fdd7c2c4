// The frame part's script. It runs on the library part's defaults (the composite test edits
// those) as on placed frames; only a placed frame has members to rebuild, so only a placed
// frame has its update flag raised.
#include "host/parts/frame_script.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <list>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "api/host_records.h"
#include "host/model/model.h"
#include "host/model/text.h"
#include "host/parts/framing_macros.h"

namespace host {

namespace {

namespace el = api::rec::element;

Parameter* find(std::vector<Parameter>& values, std::string_view name) {
    for (Parameter& p : values)
        if (text::equal_ignoring_ascii_case(p.name, name)) return &p;
    return nullptr;
}
const Parameter* find(const std::vector<Parameter>& values, std::string_view name) {
    for (const Parameter& p : values)
        if (text::equal_ignoring_ascii_case(p.name, name)) return &p;
    return nullptr;
}

bool is_input(std::string_view name);

char folded(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
struct Folded_hash {
    std::size_t operator()(std::string_view s) const {
        std::size_t h = 14695981039346656037ull;  // FNV-1a over the name in lower case
        for (char c : s) h = (h ^ std::size_t(std::uint8_t(folded(c)))) * 1099511628211ull;
        return h;
    }
};
struct Folded_equal {
    bool operator()(std::string_view a, std::string_view b) const { return text::equal_ignoring_ascii_case(a, b); }
};

// Where each parameter of a list stands by its name, names compared without case as GDL
// compares them, and which of them are the frame's inputs. Built once for the names of a
// part's list, it serves every run on a list of the same names in the same order: every run
// on the frames of that part.
class NameIndex {
public:
    NameIndex() = default;
    NameIndex(const NameIndex&) = delete;  // its keys look into its own names
    NameIndex& operator=(const NameIndex&) = delete;

    static constexpr std::size_t none = std::size_t(-1);

    // Whether this is the index of the names of `values`, in their order.
    bool indexes(const std::vector<Parameter>& values) const {
        if (!built_ || values.size() != names_.size()) return false;
        for (std::size_t i = 0; i < values.size(); ++i)
            if (values[i].name != names_[i]) return false;
        return true;
    }
    void build(const std::vector<Parameter>& values) {
        by_name_.clear();
        names_.clear();
        first_.clear();
        inputs_.clear();
        for (const Parameter& p : values) names_.push_back(p.name);
        by_name_.reserve(names_.size());
        for (std::size_t i = 0; i < names_.size(); ++i) {
            first_.push_back(by_name_.emplace(names_[i], i).first->second);
            inputs_.push_back(is_input(names_[i]));
        }
        built_ = true;
    }
    // The position of the first parameter named `name`; none when there is none.
    std::size_t position(std::string_view name) const {
        const auto it = by_name_.find(name);
        return it == by_name_.end() ? none : it->second;
    }
    // The position of the first parameter named as the one at `i` is.
    std::size_t first(std::size_t i) const { return first_[i]; }
    bool input(std::size_t i) const { return inputs_[i]; }
    std::size_t size() const { return names_.size(); }
    const std::string& name(std::size_t i) const { return names_[i]; }

private:
    bool built_ = false;
    std::vector<std::string> names_;
    std::vector<std::size_t> first_;
    std::vector<bool> inputs_;
    std::unordered_map<std::string_view, std::size_t, Folded_hash, Folded_equal> by_name_;  // views of names_
};

// The index of the names of `values`: one of the few kept, the one least recently built
// replaced when none is theirs.
const NameIndex& name_index(const std::vector<Parameter>& values) {
    constexpr std::size_t kKeptIndexes = 4;
    thread_local std::array<NameIndex, kKeptIndexes> kept;
    thread_local std::size_t next = 0;
    for (const NameIndex& index : kept)
        if (index.indexes(values)) return index;
    NameIndex& index = kept[next];
    next = (next + 1) % kKeptIndexes;
    index.build(values);
    return index;
}

// The values a script run edits, with the index of their names. A script changes values,
// never which parameters the list holds, so the index stays true for the whole run.
class Values {
public:
    explicit Values(std::vector<Parameter>& list) : list_(list), names_(name_index(list)) {}
    std::vector<Parameter>& list() { return list_; }
    const std::vector<Parameter>& list() const { return list_; }
    const NameIndex& names() const { return names_; }
    Parameter* find(std::string_view name) {
        const std::size_t i = names_.position(name);
        return i == NameIndex::none ? nullptr : &list_[i];
    }
    const Parameter* find(std::string_view name) const { return const_cast<Values*>(this)->find(name); }

private:
    std::vector<Parameter>& list_;
    const NameIndex& names_;
};

Parameter* find(Values& values, std::string_view name) { return values.find(name); }
const Parameter* find(const Values& values, std::string_view name) { return values.find(name); }

template <class List>
std::u16string text_of(const List& values, std::string_view name) {
    const Parameter* p = find(values, name);
    return p && p->type == ParamType::String && !p->texts.empty() ? p->texts.front() : std::u16string();
}

template <class List>
double number_of(const List& values, std::string_view name, double otherwise) {
    const Parameter* p = find(values, name);
    return p && !param_type_is_text(p->type) && !p->numbers.empty() ? p->numbers.front() : otherwise;
}

template <class List>
void set_number(List& values, std::string_view name, double v) {
    Parameter* p = find(values, name);
    if (p && !param_type_is_text(p->type) && !p->numbers.empty()) p->numbers.front() = v;
}

// Sets a cell to `v`, noting whether it held another value. A number is written even when
// equal, so that a zero takes the sign of the one written.
void set_cell(double& cell, double v, bool& changed) {
    if (!(cell == v)) changed = true;
    cell = v;
}
void set_cell(std::u16string& cell, const std::u16string& v, bool& changed) {
    if (cell == v) return;
    changed = true;
    cell = v;
}

void set_number(Values& values, std::string_view name, double v, bool& changed) {
    Parameter* p = find(values, name);
    if (p && !param_type_is_text(p->type) && !p->numbers.empty()) set_cell(p->numbers.front(), v, changed);
}

// Writes a table of `rows` rows (at least one, so that an empty table keeps its shape) and
// `columns` columns whose cells `value(row, column)` fills, numbers or texts as the
// parameter's type is; a single value holds cell (0, 0). The table is written over the
// values it held, so that an unchanged layout costs no allocation; `changed` is raised when
// anything of the parameter differs from what it held.
template <class List, class Value>
void write_table(List& values, const char* name, int rows, int columns, Value value, bool& changed) {
    Parameter* p = find(values, name);
    if (!p) return;
    if (p->is_array()) {
        const int dim1 = std::max(rows, 1);
        if (p->dim1 != dim1 || p->dim2 != columns) changed = true;
        p->dim1 = dim1;
        p->dim2 = columns;
    }
    using Cell = std::conditional_t<std::is_convertible_v<decltype(value(0, 0)), std::u16string>, std::u16string, double>;
    const bool array = p->is_array();
    // Every cell of the parameter's own kind: the table's value, blank past it.
    auto fill = [&](auto& cells, auto blank, bool with_values) {
        if (cells.size() != p->value_count()) {
            changed = true;
            cells.resize(p->value_count());
        }
        const int table_rows = array ? p->dim1 : 1, table_columns = array ? p->dim2 : 1;
        std::size_t at = 0;
        for (int r = 0; r < table_rows; ++r)
            for (int c = 0; c < table_columns; ++c, ++at) {
                if constexpr (std::is_same_v<decltype(blank), Cell>) {
                    if (with_values && r < rows && c < columns) {
                        set_cell(cells[at], value(r, c), changed);
                        continue;
                    }
                }
                set_cell(cells[at], blank, changed);
            }
    };
    constexpr bool texts = std::is_same_v<Cell, std::u16string>;
    if (param_type_is_text(p->type) == texts) {
        if constexpr (texts) fill(p->texts, std::u16string(), true);
        else fill(p->numbers, 0.0, true);
        return;
    }
    // Values of the other kind than the parameter's: its own cells are cleared, and the
    // values go to the cells of their kind that it happens to hold.
    if (param_type_is_text(p->type)) fill(p->texts, std::u16string(), false);
    else fill(p->numbers, 0.0, false);
    auto& other = [&]() -> std::vector<Cell>& {
        if constexpr (texts) return p->texts;
        else return p->numbers;
    }();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const std::size_t at = array ? std::size_t(r) * std::size_t(p->dim2) + std::size_t(c) : 0;
            if ((array || (r == 0 && c == 0)) && at < other.size()) set_cell(other[at], value(r, c), changed);
        }
}
// The same, where nothing asks whether the table changed.
template <class List, class Value>
void write_table(List& values, const char* name, int rows, int columns, Value value) {
    bool changed = false;
    write_table(values, name, rows, columns, value, changed);
}

// A cell of an array as a number; 0 outside it.
double cell(const Parameter* p, int row, int column) {
    if (!p || param_type_is_text(p->type)) return 0;
    if (!p->is_array()) return row == 0 && column == 0 && !p->numbers.empty() ? p->numbers.front() : 0;
    if (row >= p->dim1 || column >= p->dim2) return 0;
    return p->numbers[std::size_t(row) * std::size_t(p->dim2) + std::size_t(column)];
}

int rows_of(const Parameter* p) { return !p ? 0 : p->is_array() ? p->dim1 : 1; }

// Per skin: its type, z, thickness, face and end penetration (at both ends), its macro and
// a layer of its own.
void write_skins(Values& values, const std::vector<FrameSkin>& skins) {
    const int n = int(skins.size());
    auto skin = [&](int r) -> const FrameSkin& { return skins[std::size_t(r)]; };
    write_table(values, "skinType", n, 1, [&](int r, int) { return skin(r).type; });
    write_table(values, "skinZ", n, 1, [&](int r, int) { return skin(r).z; });
    write_table(values, "skinThick", n, 1, [&](int r, int) { return skin(r).thickness; });
    write_table(values, "skinFace", n, 1, [&](int r, int) { return skin(r).face; });
    write_table(values, "skinEndPenetration", n, 2, [&](int r, int) { return skin(r).end_penetration; });
    write_table(values, "skinLayer", n, 1, [&](int r, int) { return skin(r).layer; });
    write_table(values, "skinPreset", n, 1, [&](int r, int) { return skin(r).preset; });
}

// Skins back to the part's defaults: a frame whose composite is gone has no skins of its own.
void default_skins(Values& values, const std::vector<Parameter>& defaults) {
    for (const char* name : {"skinType", "skinZ", "skinThick", "skinFace", "skinEndPenetration", "skinLayer", "skinPreset"}) {
        Parameter* p = find(values, name);
        const Parameter* d = find(defaults, name);
        if (p && d && p->type == d->type) *p = *d;
    }
}

// The parameters the add-on writes from the wall, which the members are built from.
bool is_input(std::string_view name) {
    static const char* const exact[] = {"flip",          "compositeFlipped", "wallGuid",  "wall_radius",
                                        "compositeName", "compositeGUID",    "wallPolygon", "wallPolygonN"};
    static const char* const prefixes[] = {"junction", "end_junc", "endJunc", "opening", "openpoly"};
    for (const char* e : exact)
        if (text::equal_ignoring_ascii_case(name, e)) return true;
    for (const char* p : prefixes) {
        const std::size_t n = std::strlen(p);
        if (name.size() >= n && text::equal_ignoring_ascii_case(name.substr(0, n), p)) return true;
    }
    return false;
}

bool same_value(const ParameterView& a, const std::optional<ParameterView>& b) {
    return b && a.type == b->type && a.dim1 == b->dim1 && a.dim2 == b->dim2 && a.numbers == b->numbers &&
           a.texts == b->texts;
}

std::optional<ParameterView> find_view(const std::vector<Parameter>& values, std::string_view name) {
    if (const Parameter* p = find(values, name)) return *p;
    return std::nullopt;
}
std::optional<ParameterView> find_view(const PlacedParameters& values, std::string_view name) { return values.find(name); }

// Whether the inputs of `values` differ from those of `old`: one changed, came or went.
template <typename List>
bool inputs_differ(const Values& values, const List& old) {
    const NameIndex& names = values.names();
    if (old.size() == names.size()) {
        // A list of the same names in the same order, as the part's frames have: each input
        // is found where the index says, and none can have come or gone.
        std::size_t i = 0;
        for (const ParameterView p : old) {
            if (p.name != names.name(i)) break;
            ++i;
        }
        if (i == names.size()) {
            for (std::size_t k = 0; k < names.size(); ++k)
                if (names.input(k) && !same_value(values.list()[k], old[names.first(k)])) return true;
            return false;
        }
    }
    for (const Parameter& p : values.list())
        if (is_input(p.name) && !same_value(p, find_view(old, p.name))) return true;
    for (const ParameterView p : old)
        if (is_input(p.name) && !find(values, p.name)) return true;
    return false;
}

bool same_placement(const Element& a, const Element& b) {
    return a.story == b.story && a.field<double>(el::ObjectAngle) == b.field<double>(el::ObjectAngle) &&
           a.field<double>(el::ObjectLevel) == b.field<double>(el::ObjectLevel) &&
           a.field<double>(el::ObjectXRatio) == b.field<double>(el::ObjectXRatio) &&
           a.field<double>(el::ObjectYRatio) == b.field<double>(el::ObjectYRatio) &&
           a.field<double>(el::ObjectPosition) == b.field<double>(el::ObjectPosition) &&
           a.field<double>(el::ObjectPosition + 8) == b.field<double>(el::ObjectPosition + 8) &&
           a.field<std::uint8_t>(el::ObjectMirrored) == b.field<std::uint8_t>(el::ObjectMirrored);
}

// Whether the placed frame's inputs differ from those the project holds for it: a frame
// the project does not hold yet is new, and all its inputs are.
bool inputs_changed(const ScriptRun& run, const Values& values) {
    const Element* before = run.model.current_elements().find(run.element->guid);
    if (!before) return true;
    if (!same_placement(*before, *run.element)) return true;
    if (before->parameters.empty()) return inputs_differ(values, run.part.parameters);
    return inputs_differ(values, before->parameters);
}

// The composite of the project that `guid` (the host's attribute GUID text) names, else the
// one named `name`; null when neither names one.
const Composite* composite_named(const Model& model, const std::u16string& guid, const std::u16string& name) {
    GS::Guid g;
    const std::string guid_text = text::utf8(guid);
    if (!guid_text.empty() && g.ConvertFromString(guid_text)) {
        for (const Composite& c : model.composites)
            if (attribute_guid(5, c.index) == g) return &c;
    }
    const std::string name_text = text::utf8(name);
    if (name_text.empty()) return nullptr;
    for (const Composite& c : model.composites)
        if (c.name == name_text) return &c;
    return nullptr;
}

// The wall data of a placed frame as the framing engine takes it.
FrameInput frame_input(const Values& values, std::vector<SkinRules> skins) {
    FrameInput in;
    const Parameter* polygon = find(values, "wallPolygon");
    const int n = int(cell(find(values, "wallPolygonN"), 0, 0));
    for (int k = 0; k < n; ++k) in.outline.push_back({cell(polygon, 0, 2 * k), cell(polygon, 0, 2 * k + 1)});
    if (ring_area(in.outline) < 0) std::reverse(in.outline.begin(), in.outline.end());
    const Parameter* opening = find(values, "opening_len");
    for (int r = 0; r < rows_of(opening); ++r)
        in.openings.push_back({cell(opening, r, 0), cell(opening, r, 1), cell(opening, r, 2), cell(opening, r, 3)});
    const Parameter* kind = find(values, "end_junc_int");
    const Parameter* thickness = find(values, "end_junc_len");
    in.start = {int(cell(kind, 0, 0)), cell(thickness, 0, 0)};
    in.end = {int(cell(kind, 1, 0)), cell(thickness, 1, 0)};
    const Parameter* junction = find(values, "junction_len");
    for (int r = 0; r < rows_of(junction); ++r)
        if (cell(junction, r, 1) > 0) in.tees.push_back({cell(junction, r, 0), cell(junction, r, 1)});
    in.skins = std::move(skins);
    return in;
}


constexpr int kPanelVertex = 15;  // status of a panel outline entry that ends a straight edge

void write_members(Values& v, const FrameLayout& f, bool& changed) {
    const auto table = [&](const char* name, int rows, int columns, auto value) { write_table(v, name, rows, columns, value, changed); };
    const auto& m = f.members;
    const int n = int(m.size());
    std::size_t most = 4;
    for (const LaidMember& e : m) most = std::max(most, e.local.size());
    const int entries = int(most);
    auto row = [&](int r) -> const LaidMember& { return m[std::size_t(r)]; };
    set_number(v, "nFrameElements", n, changed);
    table("frameElementName", n, 1, [&](int r, int) { return row(r).name; });
    table("frameElementTypeIndex", n, 1, [&](int r, int) { return row(r).type + 1; });
    table("frameElementPurpose", n, 1, [&](int r, int) { return row(r).purpose; });
    table("frameElementLabel", n, 1, [&](int r, int) { return row(r).label; });
    table("frameElementAnchor", n, 1, [&](int, int) { return 0; });
    table("frameElementFlat", n, 1, [&](int r, int) { return row(r).purpose == u"Plate" ? 1 : 0; });
    table("frameElementLength", n, 1, [&](int r, int) { return row(r).length; });
    table("frameElementThick", n, 1, [&](int r, int) { return thickness_of(row(r).local); });
    table("frameElementMirrorLR", n, 1, [&](int, int) { return 0; });
    table("frameElementMirrorFB", n, 1, [&](int, int) { return 0; });
    table("frameElementPolygonN", n, 1, [&](int r, int) { return double(row(r).local.size()); });
    table("frameElementPolygon", n, 2 * entries, [&](int r, int c) {
        const Ring& l = row(r).local;
        const std::size_t k = std::size_t(c / 2);
        return k < l.size() ? (c % 2 ? l[k].y : l[k].x) : 0.0;
    });
    table("frameElementPolygonS", n, entries, [&](int r, int c) {
        const Ring& l = row(r).local;
        return std::size_t(c) < l.size() ? side_code(l, std::size_t(c)) : 0;
    });
    table("frameElementPosition", n, 3, [&](int r, int c) {
        return c == 0 ? row(r).position.x : c == 1 ? row(r).position.y : row(r).z;
    });
    table("frameElementDirection", n, 1, [&](int r, int) { return row(r).direction; });
    table("frameElementExtension", n, 2, [&](int, int) { return 0.0; });
    table("frameElementEndType", n, 2, [&](int, int) { return 0; });
    table("frameElementSkin", n, 1, [&](int r, int) { return row(r).skin; });

    const auto& t = f.member_types;
    const int types = int(t.size());
    auto type = [&](int r) -> const MemberType& { return t[std::size_t(r)]; };
    table("memberMacro", types, 1, [&](int r, int) { return type(r).macro; });
    table("memberPreset", types, 1, [&](int r, int) { return type(r).preset; });
    table("memberGUID", types, 1, [&](int r, int) { return type(r).guid; });
    table("memberDescription", types, 1, [&](int r, int) { return type(r).description; });
    table("memberTreatment", types, 1, [&](int r, int) { return type(r).treatment; });
    table("memberGrade", types, 1, [&](int r, int) { return type(r).grade; });
    table("memberWidth", types, 1, [&](int r, int) { return type(r).width; });
    table("memberThick", types, 1, [&](int r, int) { return type(r).thick; });
    table("memberMaterial", types, 1, [&](int r, int) { return type(r).material; });
    table("memberSectionFill", types, 1, [&](int r, int) { return type(r).section_fill; });
    table("memberComposite", types, 1, [&](int r, int) { return type(r).composite ? 1 : 0; });
}

void write_panels(Values& v, const FrameLayout& f, bool& changed) {
    const auto table = [&](const char* name, int rows, int columns, auto value) { write_table(v, name, rows, columns, value, changed); };
    const auto& p = f.panels;
    const int n = int(p.size());
    std::size_t most_contours = 1, most_entries = 4;
    for (const LaidPanel& e : p) {
        std::size_t entries = 0;
        for (const Ring& r : e.contours) entries += r.size();
        most_contours = std::max(most_contours, e.contours.size());
        most_entries = std::max(most_entries, entries);
    }
    auto row = [&](int r) -> const LaidPanel& { return p[std::size_t(r)]; };
    // Entry k of a panel's contours, one after another.
    auto entry = [&](int r, std::size_t k, const FramePt*& out) {
        for (const Ring& ring : row(r).contours) {
            if (k < ring.size()) {
                out = &ring[k];
                return;
            }
            k -= ring.size();
        }
        out = nullptr;
    };
    set_number(v, "nPanels", n, changed);
    table("panelTypeIndex", n, 1, [&](int r, int) { return row(r).type + 1; });
    table("panelPurpose", n, 1, [&](int, int) { return std::u16string(u"Panel"); });
    table("panelPosition", n, 3, [&](int r, int c) { return c == 0 ? row(r).position.x : c == 1 ? row(r).position.y : 0.0; });
    table("panelDirection", n, 1, [&](int r, int) { return row(r).direction; });
    table("panelLength", n, 1, [&](int r, int) { return row(r).length; });
    table("panelWidth", n, 1, [&](int r, int) { return row(r).width; });
    table("panelPolygonN", n, int(std::max<std::size_t>(2, most_contours + 1)), [&](int r, int c) {
        const auto& contours = row(r).contours;
        if (c == 0) return double(contours.size());
        return std::size_t(c) <= contours.size() ? double(contours[std::size_t(c - 1)].size()) : 0.0;
    });
    table("panelPolygon", n, int(2 * most_entries), [&](int r, int c) {
        const FramePt* q = nullptr;
        entry(r, std::size_t(c / 2), q);
        return q ? (c % 2 ? q->y : q->x) : 0.0;
    });
    table("panelPolygonS", n, int(most_entries), [&](int r, int c) {
        const FramePt* q = nullptr;
        entry(r, std::size_t(c), q);
        return q ? kPanelVertex : 0;
    });
    table("panelSkin", n, 1, [&](int r, int) { return row(r).skin; });

    const auto& t = f.panel_types;
    const int types = int(t.size());
    auto type = [&](int r) -> const PanelType& { return t[std::size_t(r)]; };
    auto used = [&](int r) {
        return std::any_of(p.begin(), p.end(), [&](const LaidPanel& e) { return e.type == r; }) ? 1 : 0;
    };
    auto skin_of = [&](int r) {
        for (std::size_t s = 0; s < f.skin_panel_type.size(); ++s)
            if (f.skin_panel_type[s] == r + 1) return int(s) + 1;
        return 0;
    };
    table("panelMacro", types, 1, [&](int r, int) { return type(r).macro; });
    table("panelPreset", types, 1, [&](int r, int) { return type(r).preset; });
    table("panelGUID", types, 1, [&](int r, int) { return type(r).guid; });
    table("panelTypeSkinIndex", types, 1, [&](int r, int) { return skin_of(r); });
    table("panelDescription", types, 1, [&](int r, int) { return type(r).description; });
    table("panelTreatment", types, 1, [&](int r, int) { return type(r).treatment; });
    table("panelGrade", types, 1, [&](int r, int) { return type(r).grade; });
    table("panelMaterial", types, 1, [&](int r, int) { return type(r).material; });
    table("panelSectionFill", types, 1, [&](int r, int) { return type(r).section_fill; });
    table("panelFill", types, 1, [&](int r, int) { return type(r).fill; });
    table("panelPen", types, 1, [&](int r, int) { return type(r).pen; });
    table("panelFillPen", types, 1, [&](int r, int) { return type(r).fill_pen; });
    table("panelBkgdPen", types, 1, [&](int r, int) { return type(r).bkgd_pen; });
    table("panelThick", types, 1, [&](int r, int) { return type(r).thick; });
    table("panelSheetLength", types, 1, [&](int r, int) { return type(r).sheet_length; });
    table("panelSheetWidth", types, 1, [&](int r, int) { return type(r).sheet_width; });
    table("panelTypeUsed", types, 1, [&](int r, int) { return used(r); });
    table("panelLabel", types, 1, [&](int r, int) { return type(r).label; });
}

void write_skin_layout(Values& v, const FrameLayout& f, bool& changed) {
    const auto table = [&](const char* name, int rows, int columns, auto value) { write_table(v, name, rows, columns, value, changed); };
    const int skins = int(f.skin_panel_type.size());
    const int points = int(f.envelope.size());
    table("skinPanelTypeIndex", skins, 1, [&](int r, int) { return f.skin_panel_type[std::size_t(r)]; });
    table("envelopeN", skins, 1, [&](int, int) { return points; });
    table("envelopeX", skins, std::max(points, 1), [&](int, int c) { return c < points ? f.envelope[std::size_t(c)].x : 0.0; });
    table("envelopeY", skins, std::max(points, 1), [&](int, int c) { return c < points ? f.envelope[std::size_t(c)].y : 0.0; });
}

// Whether two lists of numbers hold the same bits: a zero of the other sign is another input.
template <typename T>
bool same_bits(const std::vector<T>& a, const std::vector<T>& b) {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(double) == 0, "numbers only, no padding");
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}
bool same_bits(const FrameEnd& a, const FrameEnd& b) {
    return a.kind == b.kind && std::bit_cast<std::uint64_t>(a.partner_thickness) == std::bit_cast<std::uint64_t>(b.partner_thickness);
}

// Whether a layout laid out from `a` is the layout of `b`: equal inputs, and the wall's
// numbers equal to the bit, since the layout carries some of them through as they are.
bool same_input(const FrameInput& a, const FrameInput& b) {
    return a == b && same_bits(a.outline, b.outline) && same_bits(a.openings, b.openings) && same_bits(a.tees, b.tees) &&
           same_bits(a.start, b.start) && same_bits(a.end, b.end);
}

// The layouts of the frames whose scripts ran last, each with the inputs it came from. The
// host runs a frame's script on every store and every read of its parameters, mostly on
// unchanged inputs; the layout is a function of its inputs alone, so equal inputs take the
// kept layout and any other inputs lay the frame out again. The frames a command works on
// run their scripts close together, so a few kept layouts serve them without the memory
// growing with the project.
constexpr std::size_t kKeptLayouts = 64;

struct KeptLayout {
    GS::Guid frame;
    FrameInput input;
    FrameLayout layout;
};

const FrameLayout& layout_of(const GS::Guid& frame, FrameInput input) {
    thread_local std::list<KeptLayout> kept;  // the most recent first
    auto it = std::find_if(kept.begin(), kept.end(), [&](const KeptLayout& k) { return k.frame == frame; });
    if (it != kept.end()) {
        kept.splice(kept.begin(), kept, it);
        if (!same_input(it->input, input)) {
            it->layout = lay_out_frame(input);
            it->input = std::move(input);
        }
        return it->layout;
    }
    if (kept.size() >= kKeptLayouts) kept.pop_back();
    FrameLayout layout = lay_out_frame(input);
    kept.push_front({frame, std::move(input), std::move(layout)});
    return kept.front().layout;
}

// Lays out the frame's members and panels; answers whether anything of the layout changed.
bool lay_out(ScriptRun& run, Values& values, std::vector<FrameSkin>&& skins) {
    std::vector<SkinRules> rules;
    rules.reserve(skins.size());
    for (FrameSkin& s : skins) rules.push_back(std::move(s.rules));
    const FrameLayout& layout = layout_of(run.element->guid, frame_input(values, std::move(rules)));
    bool changed = false;
    write_members(values, layout, changed);
    write_panels(values, layout, changed);
    write_skin_layout(values, layout, changed);
    return changed;
}

void frame_part(ScriptRun& run) {
    Values values(run.values);
    const Composite* composite = composite_named(run.model, text_of(values, "compositeGUID"), text_of(values, "compositeName"));
    const bool get_values = number_of(values, "getValues", 0) != 0;
    const bool custom = number_of(values, "customFrame", 0) != 0;
    const bool laying_out = run.element && !custom;
    // The composite's skins, read once for the skin rows and the layout alike.
    std::vector<FrameSkin> skins =
        composite && (get_values || laying_out) ? frame_skins(run.model, *composite) : std::vector<FrameSkin>();
    if (get_values) {
        if (composite) {
            set_number(values, "doNotFrame", composite_is_framed_by_part(*composite) ? 0 : 1);
            write_skins(values, skins);
        } else {
            set_number(values, "doNotFrame", 1);
            default_skins(values, run.part.parameters);
        }
    }
    if (!run.element) return;
    const bool inputs = inputs_changed(run, values);
    const bool laid_out = laying_out && lay_out(run, values, std::move(skins));
    if (inputs || laid_out) set_number(values, "ElevationOutOfDate", 1);
    if (number_of(values, "WF_UpdateAll", 0) == 1 && inputs) set_number(values, "WF_UpdateAll", 2);
}

// The framing member part. Its outline in its own axes is the one the add-on gives it in
// "memberPolygon" (repeated points dropped, turned counter-clockwise), else its box A by B.
constexpr std::size_t kMostHotspots = 10;
constexpr double kSamePoint = 1e-6;

Ring member_outline(const std::vector<Parameter>& v) {
    const Parameter* polygon = find(v, "memberPolygon");
    Ring r;
    for (int k = 0; k < int(number_of(v, "memberPolygonN", 0)); ++k) {
        const FramePt p{cell(polygon, 0, 2 * k), cell(polygon, 0, 2 * k + 1)};
        const bool repeated = std::any_of(r.begin(), r.end(), [&](const FramePt& q) {
            return std::abs(q.x - p.x) < kSamePoint && std::abs(q.y - p.y) < kSamePoint;
        });
        if (!repeated) r.push_back(p);
    }
    if (r.size() >= 3 && std::abs(ring_area(r)) > kSamePoint * kSamePoint) {
        if (ring_area(r) < 0) std::reverse(r.begin(), r.end());
        return r;
    }
    const double a = number_of(v, "A", 0), b = number_of(v, "B", 0);
    return {{0, 0}, {a, 0}, {a, b}, {0, b}};
}

// The outline's corners: its vertices where the outline turns, at most kMostHotspots.
Ring member_corners(const Ring& r) {
    Ring corners;
    for (std::size_t k = 0; k < r.size() && corners.size() < kMostHotspots; ++k) {
        const FramePt& a = r[(k + r.size() - 1) % r.size()];
        const FramePt& p = r[k];
        const FramePt& b = r[(k + 1) % r.size()];
        const double turn = (p.x - a.x) * (b.y - p.y) - (p.y - a.y) * (b.x - p.x);
        if (std::abs(turn) > kSamePoint * kSamePoint) corners.push_back(p);
    }
    return corners;
}

// The outline from its lowest vertex (the leftmost of the lowest), so that members of one
// shape give the same comparison polygon wherever their outlines start.
Ring comparison_polygon(const Ring& r) {
    const auto first = std::min_element(r.begin(), r.end(), [](const FramePt& p, const FramePt& q) {
        return p.y < q.y - kSamePoint || (std::abs(p.y - q.y) < kSamePoint && p.x < q.x);
    });
    Ring out(first, r.end());
    out.insert(out.end(), r.begin(), first);
    return out;
}

void member_part(ScriptRun& run) {
    std::vector<Parameter>& v = run.values;
    const Ring outline = member_outline(v);
    const int n = int(outline.size());
    set_number(v, "memberPolygonN", n);
    write_table(v, "memberPolygon", 1, 2 * n, [&](int, int c) { return c % 2 ? outline[std::size_t(c / 2)].y : outline[std::size_t(c / 2)].x; });
    write_table(v, "memberPolygonS", 1, n, [&](int, int c) { return side_code(outline, std::size_t(c)); });
    set_number(v, "actualThickness", thickness_of(outline));
    const Ring compared = comparison_polygon(outline);
    set_number(v, "nComparisonPolygons", 1);
    write_table(v, "comparisonPolygonN", 1, 1, [&](int, int) { return n; });
    write_table(v, "comparisonPolygon", 1, 2 * n, [&](int, int c) { return c % 2 ? compared[std::size_t(c / 2)].y : compared[std::size_t(c / 2)].x; });
}

std::vector<std::array<double, 2>> member_hotspots(const std::vector<Parameter>& values) {
    std::vector<std::array<double, 2>> out;
    for (const FramePt& p : member_corners(member_outline(values))) out.push_back({p.x, p.y});
    return out;
}

}  // namespace

bool composite_is_framed_by_part(const Composite& composite) {
    return std::any_of(composite.skins.begin(), composite.skins.end(), [](const Skin& s) { return s.core; });
}

std::vector<FrameSkin> frame_skins(const Model& model, const Composite& composite) {
    const auto& skins = composite.skins;
    std::size_t first_core = skins.size(), last_core = 0;
    for (std::size_t i = 0; i < skins.size(); ++i)
        if (skins[i].core) {
            first_core = std::min(first_core, i);
            last_core = i;
        }
    const MacroIndex& macros = macro_index(model);
    std::vector<FrameSkin> out;
    out.reserve(skins.size());
    double z = 0;
    for (std::size_t i = 0; i < skins.size(); ++i) {
        FrameSkin s;
        if (i < composite.skin_presets.size()) s.preset = text::utf16(composite.skin_presets[i]);
        std::u16string layer;
        s.rules = skin_rules(macros, s.preset, skins[i].core ? kSkinFraming : kSkinPanel, layer);
        s.type = s.rules.type;
        s.z = z;
        s.rules.z = z;
        s.thickness = skins[i].thickness;
        s.face = i < first_core ? kFaceReference : i > last_core ? kFaceOpposite : kFaceCore;
        s.end_penetration = s.face == kFaceCore ? 0 : 1;
        // Each skin has a layer of its own: its macro's, numbered when an earlier skin has it.
        const std::u16string number = text::utf16(std::to_string(i + 1));
        if (layer.empty()) layer = u"Skin " + number;
        for (const FrameSkin& earlier : out)
            if (earlier.layer == layer) layer += u" " + number;
        s.layer = layer;
        z += skins[i].thickness;
        out.push_back(std::move(s));
    }
    return out;
}

const Composite* frame_composite(const Model& model, const std::vector<Parameter>& values) {
    return composite_named(model, text_of(values, "compositeGUID"), text_of(values, "compositeName"));
}

// Run on the values it left, the frame's script finds its inputs as they were and writes the
// same layout and skin rows again: it settles.
void register_frame_part_script() { register_part_script(kFramePartName, &frame_part, true); }

void register_member_part_script() {
    register_part_script(kMemberPartName, &member_part);
    register_part_hotspots(kMemberPartName, &member_hotspots);
}

}  // namespace host
