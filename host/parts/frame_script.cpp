// The frame part's script. It runs on the library part's defaults (the composite test edits
// those) as on placed frames; only a placed frame has members to rebuild, so only a placed
// frame has its update flag raised.
#include "host/parts/frame_script.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "api/host_records.h"
#include "host/model/model.h"
#include "host/model/text.h"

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

std::u16string text_of(const std::vector<Parameter>& values, std::string_view name) {
    const Parameter* p = find(values, name);
    return p && p->type == ParamType::String && !p->texts.empty() ? p->texts.front() : std::u16string();
}

double number_of(const std::vector<Parameter>& values, std::string_view name, double otherwise) {
    const Parameter* p = find(values, name);
    return p && !param_type_is_text(p->type) && !p->numbers.empty() ? p->numbers.front() : otherwise;
}

void set_number(std::vector<Parameter>& values, std::string_view name, double v) {
    Parameter* p = find(values, name);
    if (p && !param_type_is_text(p->type) && !p->numbers.empty()) p->numbers.front() = v;
}

// Gives an array `rows` rows of at least `columns` columns, every cell cleared; a single
// value stays single and holds row 0.
void resize(Parameter& p, int rows, int columns) {
    if (p.is_array()) {
        p.dim1 = rows;
        p.dim2 = std::max(p.dim2, columns);
    }
    if (param_type_is_text(p.type)) p.texts.assign(p.value_count(), std::u16string());
    else p.numbers.assign(p.value_count(), 0.0);
}

void put(Parameter& p, int row, int column, double v) {
    const std::size_t at = p.is_array() ? std::size_t(row) * std::size_t(p.dim2) + std::size_t(column) : 0;
    if ((p.is_array() || (row == 0 && column == 0)) && at < p.numbers.size()) p.numbers[at] = v;
}

// Per skin: its type, z, thickness, face and end penetration (at both ends).
void write_skins(std::vector<Parameter>& values, const std::vector<Parameter>& defaults,
                 const std::vector<FrameSkin>& skins) {
    const int n = int(skins.size());
    auto column = [&](const char* name, int columns, auto value) {
        Parameter* p = find(values, name);
        if (!p || param_type_is_text(p->type)) return;
        resize(*p, n, columns);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < columns; ++c) put(*p, i, c, value(skins[std::size_t(i)]));
    };
    column("skinType", 1, [](const FrameSkin& s) { return double(s.type); });
    column("skinZ", 1, [](const FrameSkin& s) { return s.z; });
    column("skinThick", 1, [](const FrameSkin& s) { return s.thickness; });
    column("skinFace", 1, [](const FrameSkin& s) { return double(s.face); });
    column("skinEndPenetration", 2, [](const FrameSkin& s) { return double(s.end_penetration); });
    // Every skin's members go on the layer the part names for its first skin.
    if (Parameter* layer = find(values, "skinLayer"); layer && layer->type == ParamType::String) {
        const std::u16string first = text_of(defaults, "skinLayer");
        resize(*layer, n, 1);
        for (int i = 0; i < n && layer->is_array(); ++i) layer->texts[std::size_t(i) * std::size_t(layer->dim2)] = first;
        if (!layer->is_array()) layer->texts.front() = first;
    }
}

// Skins back to the part's defaults: a frame whose composite is gone has no skins of its own.
void default_skins(std::vector<Parameter>& values, const std::vector<Parameter>& defaults) {
    for (const char* name : {"skinType", "skinZ", "skinThick", "skinFace", "skinEndPenetration", "skinLayer"}) {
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

bool same_value(const Parameter* a, const Parameter* b) {
    if (!a || !b) return a == b;
    return a->type == b->type && a->dim1 == b->dim1 && a->dim2 == b->dim2 && a->numbers == b->numbers &&
           a->texts == b->texts;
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
bool inputs_changed(const ScriptRun& run) {
    const Element* before = run.model.current_elements().find(run.element->guid);
    if (!before) return true;
    if (!same_placement(*before, *run.element)) return true;
    const std::vector<Parameter>& old = before->parameters.empty() ? run.part.parameters : before->parameters;
    for (const Parameter& p : run.values)
        if (is_input(p.name) && !same_value(&p, find(old, p.name))) return true;
    for (const Parameter& p : old)
        if (is_input(p.name) && !find(run.values, p.name)) return true;
    return false;
}

void frame_part(ScriptRun& run) {
    if (number_of(run.values, "getValues", 0) != 0) {
        if (const Composite* c = frame_composite(run.model, run.values)) {
            set_number(run.values, "doNotFrame", composite_is_framed_by_part(*c) ? 0 : 1);
            write_skins(run.values, run.part.parameters, frame_skins(*c));
        } else {
            set_number(run.values, "doNotFrame", 1);
            default_skins(run.values, run.part.parameters);
        }
    }
    if (run.element && number_of(run.values, "WF_UpdateAll", 0) == 1 && inputs_changed(run))
        set_number(run.values, "WF_UpdateAll", 2);
}

}  // namespace

bool composite_is_framed_by_part(const Composite& composite) {
    return std::any_of(composite.skins.begin(), composite.skins.end(), [](const Skin& s) { return s.core; });
}

std::vector<FrameSkin> frame_skins(const Composite& composite) {
    const auto& skins = composite.skins;
    std::size_t first_core = skins.size(), last_core = 0;
    for (std::size_t i = 0; i < skins.size(); ++i)
        if (skins[i].core) {
            first_core = std::min(first_core, i);
            last_core = i;
        }
    std::vector<FrameSkin> out;
    double z = 0;
    for (std::size_t i = 0; i < skins.size(); ++i) {
        FrameSkin s;
        s.type = skins[i].core ? kSkinFraming : kSkinPanel;
        s.z = z;
        s.thickness = skins[i].thickness;
        s.face = i < first_core ? kFaceReference : i > last_core ? kFaceOpposite : kFaceCore;
        s.end_penetration = s.face == kFaceCore ? 0 : 1;
        z += skins[i].thickness;
        out.push_back(s);
    }
    return out;
}

const Composite* frame_composite(const Model& model, const std::vector<Parameter>& values) {
    GS::Guid g;
    const std::string guid_text = text::utf8(text_of(values, "compositeGUID"));
    if (!guid_text.empty() && g.ConvertFromString(guid_text)) {
        for (const Composite& c : model.composites)
            if (attribute_guid(5, c.index) == g) return &c;
    }
    const std::string name = text::utf8(text_of(values, "compositeName"));
    if (name.empty()) return nullptr;
    for (const Composite& c : model.composites)
        if (c.name == name) return &c;
    return nullptr;
}

void register_frame_part_script() { register_part_script(kFramePartName, &frame_part); }

}  // namespace host
