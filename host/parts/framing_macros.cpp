// Reading the framing macros' rules from their library parts' parameters.
#include "host/parts/framing_macros.h"

#include "host/model/model.h"
#include "host/model/text.h"

namespace host {

namespace {

// The pointer goes into the part's own parameter list. A missing parameter gives null, which
// leaves each reader below to choose what absence means.
const Parameter* param(const LibraryPart& part, const char* name) {
    const int i = part.find_parameter(name);
    return i < 0 ? nullptr : &part.parameters[std::size_t(i)];
}
// A missing parameter, one of another type and one without values all give an empty text.
// MacroIndex::find answers null for an empty name, so an aspect that a macro leaves blank counts
// as not named.
std::u16string text_of(const LibraryPart& part, const char* name) {
    const Parameter* p = param(part, name);
    return p && p->type == ParamType::String && !p->texts.empty() ? p->texts.front() : std::u16string();
}
// Only the first value of an array counts. Callers pass the field's present value as `otherwise`
// where the rule has a default of its own to keep, as with the stud centres, and 0 where absence
// means none.
double number(const LibraryPart& part, const char* name, double otherwise) {
    const Parameter* p = param(part, name);
    return p && !param_type_is_text(p->type) && !p->numbers.empty() ? p->numbers.front() : otherwise;
}
std::vector<double> numbers(const LibraryPart& part, const char* name) {
    const Parameter* p = param(part, name);
    return p && !param_type_is_text(p->type) ? p->numbers : std::vector<double>();
}

// The macro a parameter of `part` names.
const LibraryPart* named(const MacroIndex& m, const LibraryPart& part, const char* parameter, const char* subtype) {
    return m.find(text_of(part, parameter), subtype);
}

// Answers whether the member can be used, not just whether it was found. With an unknown name `t`
// stays untouched; with a known one it is filled even when the answer is false.
bool member_type(const MacroIndex& m, const std::u16string& name, MemberType& t) {
    const LibraryPart* p = m.find(name, kTimberMemberSubtype);
    if (!p) return false;
    t.macro = p->name;
    t.preset = p->name;
    t.guid = text::utf16(p->unique_id);
    t.description = text_of(*p, "memberDescription");
    t.treatment = text_of(*p, "memberTreatment");
    t.grade = text_of(*p, "memberGrade");
    t.width = number(*p, "memberWidth", 0);
    t.thick = number(*p, "memberThick", 0);
    t.material = int(number(*p, "memberMaterial", 0));
    t.section_fill = int(number(*p, "memberSectionFill", 0));
    t.composite = number(*p, "memberComposite", 0) != 0;
    // A member without thickness counts as no member, so callers leave out the studs, plates, nogs
    // or battens made of it.
    return t.thick > 0;
}

// The fraction is cut off before negatives are raised to 0: 2.9 gives 2 and -3 gives 0.
int count(const LibraryPart& p, const char* name) { return std::max(0, int(number(p, name, 0))); }

// True means that the opening macro exists, even if it asks for no studs at all; the caller keeps
// this as the flag that windows or doors have a rule.
bool opening_rule(const MacroIndex& m, const LibraryPart* p, OpeningRule& r) {
    if (!p) return false;
    r.kings = count(*p, "kingStuds");
    r.jacks = count(*p, "jackStuds");
    r.cripples_above = number(*p, "cripplesAbove", 0) != 0;
    r.cripples_below = number(*p, "cripplesBelow", 0) != 0;
    r.sill_trimmer = number(*p, "sillTrimmer", 0) != 0;
    r.cut_bottom_plate = number(*p, "cutBottomPlate", 0) != 0;
    // The lintel is a macro of its own, one step further down. Without it the rule's lintel fields
    // stay as they were.
    if (const LibraryPart* l = named(m, *p, "lintel", kLintelSubtype)) {
        r.lintel_macro = l->name;
        r.lintel_spans = numbers(*l, "lintelSpan");
        r.lintel_depths = numbers(*l, "lintelDepth");
    }
    return true;
}

// Each aspect is looked up on its own, so one that is not named or not found leaves its fields of
// `f` at their defaults and does not stop the others.
void framing_rules(const MacroIndex& m, const LibraryPart& skin, FramingRules& f) {
    if (const LibraryPart* s = named(m, skin, "studSetout", kStudSetoutSubtype)) {
        // The set-out macro only names its stud; the sizes come from the timber member found by
        // that name. Studs are laid out only if that member has a thickness, though centres and
        // datum are read either way.
        f.studs = member_type(m, text_of(*s, "studMember"), f.stud);
        f.centres = number(*s, "studCentres", f.centres);
        f.datum = number(*s, "studDatum", 0);
        f.corner_correction = number(*s, "cornerCorrection", 0) != 0;
    }
    // The count is taken over only once the plate's member has proved usable. A macro asking for 2
    // plates of an unknown timber therefore leaves the default count in place.
    if (const LibraryPart* p = named(m, skin, "topPlates", kTopPlatesSubtype); p && member_type(m, text_of(*p, "plateMember"), f.top_plate))
        f.top_plates = count(*p, "plateCount");
    if (const LibraryPart* p = named(m, skin, "bottomPlates", kBottomPlatesSubtype); p && member_type(m, text_of(*p, "plateMember"), f.bottom_plate))
        f.bottom_plates = count(*p, "plateCount");
    if (const LibraryPart* p = named(m, skin, "nogs", kNogsSubtype)) {
        f.nogs = member_type(m, text_of(*p, "nogMember"), f.nog);
        f.nog_spacing = number(*p, "nogSpacing", f.nog_spacing);
        f.nog_staggered = number(*p, "nogStaggered", 0) != 0;
    }
    // End junctions take two lookups: the rules macro names one junction macro for each kind of
    // end, and that one holds the stud counts.
    if (const LibraryPart* rules = named(m, skin, "endJunctionRules", kEndJunctionRulesSubtype)) {
        // A name's position is the index into f.ends, so the order must match the numbering of the
        // end kinds: "cornerThrough" fills slot 0, "inLine" slot 2 and "freeEnd" slot 4.
        static const char* const by_kind[kEndKinds] = {"cornerThrough", "cornerStop", "inLine", "mitre", "freeEnd"};
        for (int k = 0; k < kEndKinds; ++k)
            if (const LibraryPart* e = named(m, *rules, by_kind[k], kEndJunctionSubtype)) {
                f.ends[k].end_studs = count(*e, "endStuds");
                f.ends[k].backing_studs = count(*e, "backingStuds");
            }
    }
    if (const LibraryPart* rules = named(m, skin, "junctionRules", kJunctionRulesSubtype))
        if (const LibraryPart* t = named(m, *rules, "tee", kJunctionSubtype)) f.tee_backing = count(*t, "backingStuds");
    if (const LibraryPart* rules = named(m, skin, "openingRules", kOpeningRulesSubtype)) {
        f.windows = opening_rule(m, named(m, *rules, "window", kOpeningSubtype), f.window);
        f.doors = opening_rule(m, named(m, *rules, "door", kOpeningSubtype), f.door);
    }
}

void panel_rules(const MacroIndex& m, const LibraryPart& skin, PanelRules& r) {
    const LibraryPart* p = named(m, skin, "panel", kPanelSubtype);
    if (!p) return;
    PanelType& t = r.type;
    t.macro = p->name;
    t.preset = p->name;
    t.guid = text::utf16(p->unique_id);
    t.description = text_of(*p, "panelDescription");
    t.treatment = text_of(*p, "panelTreatment");
    t.grade = text_of(*p, "panelGrade");
    t.label = text_of(*p, "panelLabel");
    t.material = int(number(*p, "panelMaterial", 0));
    t.section_fill = int(number(*p, "panelSectionFill", 0));
    t.fill = int(number(*p, "panelFill", 0));
    t.pen = int(number(*p, "panelPen", 0));
    t.fill_pen = int(number(*p, "panelFillPen", 0));
    t.bkgd_pen = int(number(*p, "panelBkgdPen", 0));
    t.thick = number(*p, "panelThick", 0);
    t.sheet_width = number(*p, "sheetWidth", 0);
    t.sheet_length = number(*p, "sheetLength", 0);
    // A panel needs both sheet dimensions to be laid out. Its type is filled in even when one of
    // them is 0.
    r.present = t.sheet_width > 0 && t.sheet_length > 0;
}

}  // namespace

// Compares position by position, so a mere change of order also calls for a new index, because the
// maps hold positions. Parameter values need no comparison: they are read from the library itself,
// not from the index.
bool MacroIndex::built_from(const std::vector<LibraryPart>& library) const {
    if (library.size() != entries_.size()) return false;
    for (std::size_t i = 0; i < library.size(); ++i) {
        const LibraryPart& p = library[i];
        const Entry& e = entries_[i];
        if (p.name != e.name || p.unique_id != e.unique_id || p.parent_id != e.parent_id || p.deleted != e.deleted)
            return false;
    }
    return true;
}

void MacroIndex::build(const std::vector<LibraryPart>& library) {
    entries_.clear();
    by_name_.clear();
    subtype_.clear();
    for (std::size_t i = 0; i < library.size(); ++i) {
        const LibraryPart& p = library[i];
        // Deleted parts get an entry too, since built_from compares sizes and positions with the
        // whole library. They are left out of both maps, so no lookup finds them.
        entries_.push_back({p.name, p.unique_id, p.parent_id, p.deleted});
        if (p.deleted) continue;
        by_name_[p.name].push_back(i);
        // A later part of the same name replaces an earlier one here, while by_name_ keeps them
        // all.
        subtype_[text::utf8(p.name)] = i;
    }
}

const LibraryPart* MacroIndex::find(const std::u16string& name, const char* subtype) const {
    if (name.empty()) return nullptr;
    const auto base = subtype_.find(std::string_view(subtype));
    if (base == subtype_.end()) return nullptr;
    const auto named = by_name_.find(name);
    if (named == by_name_.end()) return nullptr;
    const std::string& base_id = (*library_)[base->second].unique_id;
    // Parts of different kinds may share a name, so the parent id decides. If two parts have both
    // the name and the parent, the first in library order wins.
    for (std::size_t i : named->second)
        if ((*library_)[i].parent_id == base_id) return &(*library_)[i];
    return nullptr;
}

const MacroIndex& macro_index(const Model& model) {
    // One index per thread: whichever model asks, the index is checked against its library.
    thread_local MacroIndex index;
    if (!index.built_from(model.library)) index.build(model.library);
    // Set on each call, even when nothing was rebuilt: another model's library may have equal
    // names and ids but lie elsewhere in memory. The index returned thus serves the model that
    // asked last on this thread, and the parts it finds belong to that model.
    index.library_ = &model.library;
    return index;
}

const LibraryPart* find_macro(const Model& model, const std::u16string& name, const char* subtype) {
    return macro_index(model).find(name, subtype);
}

// The kinds are tried in the order framing, battens, panels, and the first that has a macro of
// this name decides. Only that kind's rules are filled; the others keep their defaults.
SkinRules skin_rules(const MacroIndex& m, const std::u16string& preset, int fallback_type, std::u16string& layer) {
    SkinRules r;
    r.type = fallback_type;
    layer.clear();
    if (const LibraryPart* p = m.find(preset, kFramingSkinSubtype)) {
        r.type = kSkinTypeFraming;
        framing_rules(m, *p, r.framing);
        layer = text_of(*p, "skinLayer");
    } else if (const LibraryPart* p = m.find(preset, kBattenSkinSubtype)) {
        r.type = kSkinTypeBattens;
        // The type is battens even if the member is unusable; `present` then tells the layout that
        // there is nothing to place.
        r.battens.present = member_type(m, text_of(*p, "battenMember"), r.battens.batten);
        r.battens.spacing = number(*p, "battenSpacing", r.battens.spacing);
        r.battens.vertical = number(*p, "battenDirection", 0) != 0;
        layer = text_of(*p, "skinLayer");
    } else if (const LibraryPart* p = m.find(preset, kPanelSkinSubtype)) {
        r.type = kSkinTypePanels;
        panel_rules(m, *p, r.panels);
        layer = text_of(*p, "skinLayer");
    }
    return r;
}

}  // namespace host
