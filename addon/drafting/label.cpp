// The label: record fields, leader and target, the memo of whichever kind it is (a symbol
// label's parameters or a text label's own text), and the writes that read a symbol
// label's parameters back from the host.
#include "drafting/label.h"

#include <cmath>
#include <cstring>

#include "core/host_call.h"
#include "drafting/attribute_lookup.h"
#include "geometry/point.h"

namespace Archi_frame {

namespace mm = api::rec::memo;

// Wraps a host label record together with two memo parts, parameters for symbol labels and text
// for text labels, and the label's variation decides which one is used. Both share one loaded
// flag: load_memo trusts it, reload_memo refills the content from the host or locally, and
// write_memo_to_host loads before it writes. Storing or replacing a symbol label takes two writes
// with a parameter read between them. Memos obtained for a host call are disposed of in the method
// that obtained them.
Archi_label::Archi_label() : Archi_record_element(element_type_drafting::label) {}

Archi_label::Archi_label(const host_record& record, Archi_drawing* drawing, const host_pick* pick)
    : Archi_record_element(record, drawing, pick) {}

// Archi_memo is a virtual base and is default-constructed here on purpose: copying its state while
// the parameter and text parts start empty would mark content as loaded that the copy does not
// have.
Archi_label::Archi_label(const Archi_label& other)
    : Archi_memo(), Archi_record_element(other), Archi_parameter_memo(), Archi_text_memo() {}

Archi_element* Archi_label::create_from_element(const host_record& record, Archi_drawing* drawing,
                                                const host_pick* pick) {
    return new Archi_label(record, drawing, pick);
}

Archi_label* Archi_label::create_default(std::uint32_t variation, std::int32_t library_index) {
    host_record record;
    record.set(api::rec::header::Type, element_type_drafting::label);
    host_memo memo;
    if (host::call<api::fn::ElementDefaultsGet>(api::ElementDefaultsGet, record.data(), memo.data()) !=
        api::err::NoError)
        return nullptr;
    bool same_part = false;
    if (variation == lb::Symbol) {
        record.set(api::rec::header::HasMemo, std::uint8_t(1));
        record.set(lb::Variation, lb::Symbol);
        record.set(lb::TextSource, std::int32_t(0));
        // Compared before the next line overwrites the index. The default parameters belong to the
        // default library part, so they are kept only for that part: with defaults on part 12, a
        // request for 12 reads them, while a request for 15 leaves the label without parameters
        // until reload_memo fetches that part's own defaults.
        same_part = record.get<std::int32_t>(lb::LibraryIndex) == library_index;
        record.set(lb::LibraryIndex, library_index);
    }
    auto* label = new Archi_label(record, nullptr, nullptr);
    if (same_part) label->read_parameter_records(memo);
    dispose_memo(memo);
    return label;
}

bool Archi_label::has_memo_content() const {
    const std::uint32_t v = label_variation();
    // A text label with any other text source has no memo content, so load_memo refuses it and the
    // writes pass a null memo.
    return v == lb::Symbol || (v == lb::Text && field<std::int32_t>(lb::TextSource) == 0);
}

// ---- parameters ----

bool Archi_label::read_default_parameters() {
    // Cleared before the check, so the old parameters are gone even when the result is false.
    Archi_parameter_memo::clear();
    if (!is_symbol()) return false;
    set_loaded(false);
    set_loaded(read_part_defaults(library_index()));
    return is_loaded();
}

bool Archi_label::read_parameters() {
    // An empty optional means there was no element read to report, and only then do the part's
    // defaults step in. A read that was tried and failed returns false here and does not fall
    // back.
    if (const std::optional<bool> read = read_element_parameters(*this)) {
        set_loaded(*read);
        return *read;
    }
    set_loaded(read_default_parameters());
    return is_loaded();
}

bool Archi_label::read_defaults_from_host() {
    host_record record;
    record.set(api::rec::header::Type, element_type_drafting::label);
    host_memo memo;
    if (host::call<api::fn::ElementDefaultsGet>(api::ElementDefaultsGet, record.data(), memo.data()) !=
        api::err::NoError)
        return false;
    const bool symbol = record.get<std::uint32_t>(lb::Variation) == lb::Symbol &&
                        record.get<std::uint8_t>(api::rec::header::HasMemo) != 0;
    // With other defaults the label's own parameters and loaded flag stay untouched, and the
    // result is false.
    if (symbol) set_loaded(read_parameter_records(memo));
    dispose_memo(memo);
    return symbol && is_loaded();
}

// ---- writes ----

bool Archi_label::store(const host_record* template_record, host_memo* memo) {
    if (!store_once(template_record, memo)) return false;
    // Only a symbol label has parameters to read back; the others are done with one write.
    if (!is_symbol()) return true;
    // The parameters are to be read from the placed element, so it has to be found first. From
    // here on a false result does not mean nothing was stored, since the first write has already
    // succeeded.
    if (!is_placed() && !locate()) return false;
    if (!read_parameters()) return false;
    return store_once(template_record, memo);
}

bool Archi_label::replace(Archi_drawing* drawing) {
    if (!replace_once(drawing)) return false;
    if (!is_symbol()) return true;
    if (!read_parameters()) return false;
    // Uses the single write, because calling store() would start another round of reading back and
    // writing.
    return store_once(nullptr, nullptr);
}

bool Archi_label::change_in_place() {
    host_memo made;
    const bool own = has_memo_content();
    if (own && !obtain_memo(made)) return false;
    host_record record;
    put_part(record, record_);
    const bool changed = change_record(record, own ? &made : nullptr, nullptr);
    // Copied back whether or not the change succeeded, so record_ takes whatever the call left in
    // the record.
    take_part(record, record_);
    if (own) dispose_memo(made);
    return changed && store_once(nullptr, nullptr);
}

bool Archi_label::make_default(Archi_drawing* drawing) {
    host_memo memo;
    const bool own = has_memo_content();
    if (own && !obtain_memo(memo)) return false;
    host_record record;
    put_part(record, record_);
    // Qualified because this class's own make_default hides the base method. Unlike
    // change_in_place, the record is not copied back afterwards.
    const bool ok = Archi_element::make_default(record, own ? &memo : nullptr, drawing);
    if (own) dispose_memo(memo);
    return ok;
}

// ---- text font by name ----

std::string Archi_label::font_name() const {
    return name_of(cached_attribute(attribute_type::font, std::uint16_t(text_font_index())));
}

bool Archi_label::set_font_by_name(const std::string& name) {
    const std::int16_t index = attribute_index_by_name(attribute_type::font, name);
    // Index 0 stands for a name the project does not have, and the label keeps its current font.
    if (index == 0) return false;
    set_font(index);
    return true;
}

// ---- memo ----

bool Archi_label::load_memo() {
    if (!has_memo_content()) return false;
    if (is_loaded()) return true;
    return reload_memo();
}

bool Archi_label::reload_memo() {
    if (is_placed()) return read_memo_from_host();
    if (is_symbol()) {
        // An unplaced label has no element to read, so parameters already held are kept and the
        // part's defaults are fetched only when there are none.
        set_loaded(has_parameters() || read_default_parameters());
    } else {
        set_loaded(has_text());
    }
    return is_loaded();
}

bool Archi_label::read_memo_from_host() {
    if (!has_memo_content()) return false;
    // This cannot loop: load_memo may go on to reload_memo, but for an unplaced label that one
    // never comes back here.
    if (!is_placed()) return load_memo();
    // Reset first, so a failed read leaves the label not loaded rather than vouching for older
    // content.
    set_loaded(false);
    host_memo memo;
    if (Archi_element::read_memo(memo))
        set_loaded(is_symbol() ? read_parameter_records(memo) : Archi_text_memo::read_memo(memo));
    dispose_memo(memo);
    return is_loaded();
}

bool Archi_label::write_memo_to_host(host_memo& memo) {
    if (!load_memo()) return false;
    memo = host_memo{};
    if (!is_symbol()) return Archi_text_memo::write_memo(memo);
    return Archi_parameter_memo::write_memo(memo);
}

// ---- fields ----

void Archi_label::set_angle(double angle) {
    if (is_symbol()) set_field(lb::SymbolAngle, angle);
}

void Archi_label::set_symbol_flag(std::uint8_t flag) {
    if (is_symbol()) set_field(lb::SymbolFlag, flag);
}

void Archi_label::set_leader(const Archi_point& begin, const Archi_point& middle_offset, const Archi_point& end_offset) {
    // Both offsets count from the begin point, not from each other: begin (1, 1) with offsets (2,
    // 0) and (5, 3) stores (1, 1), (3, 1) and (6, 4).
    const Archi_point points[] = {begin, begin + middle_offset, begin + end_offset};
    const std::size_t at[] = {lb::LeaderBegin, lb::LeaderMiddle, lb::LeaderEnd};
    for (int i = 0; i < 3; ++i) {
        set_field(at[i], points[i].x());
        set_field(at[i] + 8, points[i].y());
    }
}

Archi_point Archi_label::leader_point(int which) const {
    const std::size_t at[] = {lb::LeaderBegin, lb::LeaderMiddle, lb::LeaderEnd};
    if (which < 0 || which > 2) return Archi_point();
    return Archi_point(field<double>(at[which]), field<double>(at[which] + 8), 0.0);
}

double Archi_label::leader_angle() const {
    // The direction of the last leg, from middle to end, in radians. For points (3, 1) and (6, 4)
    // the difference is (3, 3), which gives a quarter of pi.
    const Archi_point d = leader_point(2) - leader_point(1);
    return std::atan2(d.y(), d.x());
}

void Archi_label::attach_to(const Archi_element& element) {
    // An unplaced element is ignored without notice, and any earlier target stays in the record.
    if (element.is_placed()) attach_to_guid(element.type_id(), element.guid());
}

void Archi_label::attach_to_guid(std::uint32_t type, const API_Guid& guid) {
    set_field(lb::TargetType, type);
    set_field(lb::TargetGuid, guid);
}

void Archi_label::copy_appearance(const host_record& other) {
    if (other.get<std::uint32_t>(api::rec::header::Type) != element_type_drafting::label) return;
    struct span {
        std::size_t at, size;
    };
    // Byte offset and size pairs, copied raw between two label records. They are tied to the label
    // record's layout and must follow any change to it, which is also why other element types are
    // turned away above.
    constexpr span fields[] = {{336, 4}, {362, 2}, {364, 2}, {368, 8}, {384, 2}, {386, 2},
                               {388, 1}, {389, 1}, {390, 1}, {392, 4}, {398, 2}, {400, 8}};
    for (const span& f : fields) std::memcpy(api::at(record_.data(), f.at), api::at(other.data(), f.at), f.size);
}

}  // namespace Archi_frame
