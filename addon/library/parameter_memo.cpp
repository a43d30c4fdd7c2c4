// The parameter memo: host lists in and out, lookup by case-folded name through an index
// kept per memo, and the typed getters and setters.
#include "library/parameter_memo.h"

#include <cmath>
#include <cstring>

#include "core/exceptions.h"
#include "core/host_call.h"
#include "elements/element.h"
#include "elements/plan.h"
#include "core/localised_strings.h"
#include "platform/gsroot/GSMemory.hpp"

namespace Archi_frame {

namespace pr = api::rec::parameter;

namespace {

// Drops the fraction toward zero, so 3.9 gives 3 and -3.9 gives -3. Converting a double outside
// the int32 range is undefined in C++, so NaN becomes 0 and larger values are clamped before the
// cast: 3e9 gives 2147483647.
std::int32_t truncated(double v) {
    if (std::isnan(v)) return 0;
    const double t = std::trunc(v);
    if (t <= -2147483648.0) return INT32_MIN;
    if (t >= 2147483647.0) return INT32_MAX;
    return std::int32_t(t);
}

// Built on the first call and shared afterwards. A record type with no entry here makes
// read_records refuse the whole list, so a new parameter class must be added to this table before
// lists containing it can be read.
const std::map<std::uint32_t, parameter_creator>& creators() {
    static const std::map<std::uint32_t, parameter_creator> map = {
        {Archi_int_parameter::type_id, &Archi_int_parameter::create},
        {Archi_length_parameter::type_id, &Archi_length_parameter::create},
        {Archi_angle_parameter::type_id, &Archi_angle_parameter::create},
        {Archi_real_parameter::type_id, &Archi_real_parameter::create},
        {Archi_switch_parameter::type_id, &Archi_switch_parameter::create},
        {Archi_colour_parameter::type_id, &Archi_colour_parameter::create},
        {Archi_intensity_parameter::type_id, &Archi_intensity_parameter::create},
        {Archi_linetype_parameter::type_id, &Archi_linetype_parameter::create},
        {Archi_material_parameter::type_id, &Archi_material_parameter::create},
        {Archi_pattern_parameter::type_id, &Archi_pattern_parameter::create},
        {Archi_pen_parameter::type_id, &Archi_pen_parameter::create},
        {Archi_string_parameter::type_id, &Archi_string_parameter::create},
        {Archi_bool_parameter::type_id, &Archi_bool_parameter::create},
        {Archi_separator_parameter::type_id, &Archi_separator_parameter::create},
        {Archi_title_parameter::type_id, &Archi_title_parameter::create},
    };
    return map;
}

// Parameters from `count` records at `bytes`; false, nothing kept, on a record that
// cannot be made whole.
bool read_records(const char* bytes, std::size_t count, parameter_list& out) {
    // On failure, out still holds the parameters made before the bad record. read_memo passes a
    // local list and drops it, so list_ never receives a partial read.
    const auto& map = creators();
    for (std::size_t k = 0; k < count; ++k) {
        const char* record = bytes + k * pr::Size;
        const auto it = map.find(api::get<std::uint32_t>(record, pr::Type));
        if (it == map.end()) return false;
        std::unique_ptr<Archi_parameter> p = it->second(record);
        // A creator always hands back an object, even for a record whose array values could not be
        // taken, so success has to be asked of the object itself.
        if (!p->intact()) return false;
        out.push_back(std::move(p));
    }
    return true;
}

}  // namespace

Archi_parameter_memo::Archi_parameter_memo() = default;

// The clones keep names and order, so the source's index fits them too and is shared instead of
// rebuilt. Archi_memo is a virtual base and this class is abstract, so the derived class's own
// initialiser decides how that base is copied, not the one written here.
Archi_parameter_memo::Archi_parameter_memo(const Archi_parameter_memo& other)
    : Archi_memo(other), index_(other.index_), index_valid_(other.index_valid_),
      index_generation_(other.index_generation_) {
    for (const auto& p : other.list_) list_.push_back(p->clone());
}

Archi_parameter_memo& Archi_parameter_memo::operator=(const Archi_parameter_memo& other) {
    if (this == &other) return *this;
    // All clones are made before list_ is touched, so an exception from clone leaves this memo as
    // it was. The Archi_memo base is not assigned here.
    parameter_list copy;
    for (const auto& p : other.list_) copy.push_back(p->clone());
    list_ = std::move(copy);
    index_ = other.index_;
    index_valid_ = other.index_valid_;
    index_generation_ = other.index_generation_;
    return *this;
}

Archi_parameter_memo::~Archi_parameter_memo() = default;

void Archi_parameter_memo::clear() {
    // The list's own storage goes too: an element that lets go of its values holds nothing.
    parameter_list().swap(list_);
    // Only the valid flag is dropped. index_ itself stays, so if the same names are read in again,
    // name_index can match it and skip the rebuild.
    list_changed();
}

// Loads on demand, and a failed load counts as 0, the same answer as an empty list.
std::int32_t Archi_parameter_memo::count() { return load_memo() ? std::int32_t(list_.size()) : 0; }

Archi_parameter* Archi_parameter_memo::parameter_at(std::int32_t position) {
    // The negative test must come before the cast, since -1 as size_t would be a huge position.
    // The returned pointer belongs to the list and dies when the list is cleared or read anew.
    if (!load_memo() || position < 0 || std::size_t(position) >= list_.size()) return nullptr;
    return list_[std::size_t(position)].get();
}

std::map<std::uint32_t, parameter_creator> Archi_parameter_memo::creator_map() { return creators(); }

bool Archi_parameter_memo::index_matches(const name_index_data& index) const {
    if (index.names.size() != list_.size()) return false;
    // Names are compared exactly, case and order included, because the index stores positions. The
    // same names in another order do not match.
    for (std::size_t k = 0; k < list_.size(); ++k)
        if (list_[k]->name_view() != index.names[k]) return false;
    return true;
}

// Returns at once while neither this list nor any parameter's name has changed. Otherwise it tries
// this memo's own index, then the last one built by any memo, and builds a new one only if both
// differ. The list must already be loaded, and the reference should be used before the next change
// or lookup, which may replace the index.
const std::unordered_map<std::string, std::int32_t>& Archi_parameter_memo::name_index() {
    if (index_valid_ && index_ && index_generation_ == Archi_parameter::name_generation()) return index_->positions;
    // The index last built by any memo: the memos of one part, read one after another, hold
    // the same names.
    static std::shared_ptr<const name_index_data> last_built;
    if (!(index_ && index_matches(*index_))) {
        if (last_built && index_matches(*last_built)) {
            index_ = last_built;
        } else {
            auto built = std::make_shared<name_index_data>();
            built->names.reserve(list_.size());
            for (std::size_t k = 0; k < list_.size(); ++k) {
                built->names.push_back(list_[k]->name());
                // try_emplace keeps the existing entry, so the first of equal names wins. Names
                // Width, WIDTH, Depth give width at 0 and depth at 2.
                built->positions.try_emplace(make_lower(built->names.back()), std::int32_t(k));
            }
            index_ = built;
            last_built = index_;
        }
    }
    index_valid_ = true;
    // The generation is recorded only after the names have been checked or rebuilt. A rename in
    // any memo moves it on, which costs this memo one comparison at its next lookup.
    index_generation_ = Archi_parameter::name_generation();
    return index_->positions;
}

std::int32_t Archi_parameter_memo::position_of(const std::string& name) {
    // Loading comes first because it can replace the list and so invalidate the index.
    if (!load_memo()) return -1;
    const auto& index = name_index();
    const auto it = index.find(make_lower(name));
    return it == index.end() ? -1 : it->second;
}

Archi_parameter* Archi_parameter_memo::find_parameter(const std::string& name) {
    const std::int32_t k = position_of(name);
    return k < 0 ? nullptr : list_[std::size_t(k)].get();
}

bool Archi_parameter_memo::equals(Archi_parameter_memo& other) {
    if (!load_memo() || !other.load_memo()) return false;
    if (list_.size() != other.list_.size()) return false;
    // Parameters are compared by position, not by name, so equal parameters in a different order
    // count as different. Two memos that fail to load are not equal either.
    for (std::size_t k = list_.size(); k-- > 0;)
        if (!list_[k]->equals(*other.list_[k])) return false;
    return true;
}

// ---- host lists ----

bool Archi_parameter_memo::holds_records_like(const char* bytes, std::size_t count) const {
    // An empty read is never treated as a repeat, so it goes through the full path in read_memo,
    // which clears the list.
    if (count == 0 || list_.size() != count) return false;
    for (std::size_t k = 0; k < count; ++k)
        if (!list_[k]->says_same_as(bytes + k * pr::Size)) return false;
    return true;
}

// Reads either in place, when the list already holds these parameters, or into a fresh list that
// replaces the old one only once complete. With 1080-byte records, a handle of 2200 bytes holds 2:
// a count of 0 reads both, a count of 1 reads the first, and a count of 3 is refused. A null or
// empty handle with count 0 succeeds with an empty list.
bool Archi_parameter_memo::read_memo(const host_memo& memo, std::uint32_t count) {
    GSHandle h = memo.get<GSHandle>(api::rec::memo::Params);
    const Int64 size = h ? BMGetHandleSize(h) : 0;
    const std::size_t held = size > 0 ? std::size_t(size) / pr::Size : 0;
    const std::size_t n = count == 0 ? held : count;
    // The same parameters read again (a list read back after a store) only take their new
    // sizes and values: names and positions stay, and so does the name index.
    if (h && count <= held && holds_records_like(*h, n)) {
        for (std::size_t k = 0; k < n; ++k) {
            // A failure here may follow parameters that already took new values, so the whole list
            // is dropped rather than left half old and half new.
            if (list_[k]->read_again(*h + k * pr::Size)) continue;
            clear();
            return false;
        }
        return true;
    }
    clear();
    // A count the handle cannot hold is refused rather than read past its end.
    if (count > held) return false;
    parameter_list read;
    if (n > 0 && !read_records(*h, n, read)) return false;
    list_ = std::move(read);
    list_changed();
    return true;
}

// The handle is only lent: it is not disposed here, and the caller stays responsible for it.
bool Archi_parameter_memo::read_handle(GSHandle params) {
    host_memo memo;
    memo.set<GSHandle>(api::rec::memo::Params, params);
    return read_memo(memo, 0);
}

bool Archi_parameter_memo::write_memo(host_memo& memo) {
    if (!load_memo()) return false;
    // One block holds the records back to back in list order, so three parameters take 3240 bytes.
    // The memo's field is set only after every record is copied, and from then on whoever disposes
    // the memo answers for the handle.
    GSHandle h = BMAllocateHandle(Int64(list_.size() * pr::Size), ALLOCATE_CLEAR, 0);
    if (!h) return false;
    for (std::size_t k = 0; k < list_.size(); ++k) {
        const parameter_record r = list_[k]->record();
        std::memcpy(*h + k * pr::Size, r.data(), pr::Size);
    }
    memo.set<GSHandle>(api::rec::memo::Params, h);
    return true;
}

bool Archi_parameter_memo::read_part_defaults(std::int32_t library_index, double* a, double* b) {
    // Clearing first means a refused host call leaves an empty list instead of the previous part's
    // parameters. It also means the in-place path of read_memo is not taken here.
    clear();
    double part_a = 0, part_b = 0;
    std::int32_t count = 0;
    GSHandle params = nullptr;
    if (host::call<api::fn::LibpartParamsGet>(api::LibpartParamsGet, library_index, &part_a, &part_b, &count,
                                              &params) != api::err::NoError)
        return false;
    if (a) *a = part_a;
    if (b) *b = part_b;
    host_memo memo;
    memo.set<GSHandle>(api::rec::memo::Params, params);
    // A count that is zero or negative is passed as 0, which lets the handle's size decide how
    // many records are read.
    const bool read = read_memo(memo, count > 0 ? std::uint32_t(count) : 0);
    host::call<api::fn::ParamsDispose>(api::ParamsDispose, &params);
    return read;
}

// An empty optional leaves the current list untouched, while false means the host answered but the
// records were refused and the list is now empty. The list is not cleared beforehand, so a
// repeated read of the same element can update its values in place.
std::optional<bool> Archi_parameter_memo::read_element_parameters(const Archi_element& element) {
    if (!element.is_placed() || !element.drawing()) return std::nullopt;
    host_record record;
    std::memcpy(record.data(), element.header().data(), api::rec::header::Size);
    param_result result;
    if (!element.drawing()->get_parameters(record, result)) return std::nullopt;
    GSHandle params = result.get<GSHandle>(api::rec::param_result::Params);
    const bool read = read_handle(params);
    // Disposed only after the read, which works directly on the handle's bytes, and whether or not
    // the read succeeded.
    host::call<api::fn::ParamsDispose>(api::ParamsDispose, &params);
    return read;
}

// ---- typed access ----

template <typename Accepted>
Accepted& Archi_parameter_memo::typed(const std::string& name, const char* type_word) {
    // dynamic_cast of a null pointer gives null, so a missing name, a failed load and a parameter
    // of another class all end in the same exception.
    auto* p = dynamic_cast<Accepted*>(find_parameter(name));
    if (!p) throw Archi_except_param(name, type_word, owner_name());
    return *p;
}

template <typename Accepted, typename Value>
bool Archi_parameter_memo::set_typed(const std::string& name, const char* type_word, const Value& value,
                                     std::int32_t i, std::int32_t j, bool grow) {
    // changed() is signalled only when the parameter accepted the value. A refused index or value
    // returns false without a signal, and a wrong name or class throws before anything is touched.
    if (!typed<Accepted>(name, type_word).set(value, i, j, grow)) return false;
    changed();
    return true;
}

namespace {
template <typename P>
typename P::value_type value_or_default(const P& p, std::int32_t i, std::int32_t j) {
    typename P::value_type v{};
    // When get fails, a fresh default is returned rather than v, which get might have partly
    // filled. Callers therefore see 0, false or an empty string and cannot tell it from a stored
    // one.
    return p.get(v, i, j) ? v : typename P::value_type{};
}
}  // namespace

double Archi_parameter_memo::get_angle(std::string name, std::int32_t i, std::int32_t j) {
    return value_or_default(typed<Archi_angle_parameter>(name, "angle"), i, j);
}
bool Archi_parameter_memo::get_boolean(std::string name, std::int32_t i, std::int32_t j) {
    return value_or_default(typed<Archi_bool_parameter>(name, "boolean"), i, j);
}
double Archi_parameter_memo::get_integer(std::string name, std::int32_t i, std::int32_t j) {
    // A double represents every 32-bit integer exactly, so widening the result loses nothing.
    return value_or_default(typed<Archi_int_parameter>(name, "integer"), i, j);
}
double Archi_parameter_memo::get_length(std::string name, std::int32_t i, std::int32_t j) {
    return value_or_default(typed<Archi_length_parameter>(name, "length"), i, j);
}
std::int16_t Archi_parameter_memo::get_line_type(std::string name, std::int32_t i, std::int32_t j) {
    return std::int16_t(value_or_default(typed<Archi_linetype_parameter>(name, "line type"), i, j));
}
std::int16_t Archi_parameter_memo::get_pen(std::string name, std::int32_t i, std::int32_t j) {
    return std::int16_t(value_or_default(typed<Archi_pen_parameter>(name, "pen"), i, j));
}
double Archi_parameter_memo::get_real(std::string name, std::int32_t i, std::int32_t j) {
    return value_or_default(typed<Archi_real_parameter>(name, "real"), i, j);
}
std::u16string Archi_parameter_memo::get_string(std::string name, std::int32_t i, std::int32_t j) {
    return value_or_default(typed<Archi_string_parameter>(name, "string"), i, j);
}

bool Archi_parameter_memo::set_angle(std::string name, double value, std::int32_t i, std::int32_t j, bool grow) {
    return set_typed<Archi_angle_parameter>(name, "angle", value, i, j, grow);
}
bool Archi_parameter_memo::set_boolean(std::string name, bool value, std::int32_t i, std::int32_t j, bool grow) {
    return set_typed<Archi_bool_parameter>(name, "boolean", value, i, j, grow);
}
bool Archi_parameter_memo::set_integer(std::string name, std::int32_t value, std::int32_t i, std::int32_t j,
                                       bool grow) {
    return set_typed<Archi_int_parameter>(name, "integer", value, i, j, grow);
}
bool Archi_parameter_memo::set_length(std::string name, double value, std::int32_t i, std::int32_t j, bool grow) {
    return set_typed<Archi_length_parameter>(name, "length", value, i, j, grow);
}
bool Archi_parameter_memo::set_line_type(std::string name, double value, std::int32_t i, std::int32_t j,
                                         bool grow) {
    // The value arrives as a double and is cut to a whole number first, so 2.7 selects 2 and NaN
    // selects 0. set_pen does the same.
    return set_typed<Archi_linetype_parameter>(name, "line type", truncated(value), i, j, grow);
}
bool Archi_parameter_memo::set_pen(std::string name, double value, std::int32_t i, std::int32_t j, bool grow) {
    return set_typed<Archi_pen_parameter>(name, "pen", truncated(value), i, j, grow);
}
bool Archi_parameter_memo::set_real(std::string name, double value, std::int32_t i, std::int32_t j, bool grow) {
    return set_typed<Archi_real_parameter>(name, "real", value, i, j, grow);
}
bool Archi_parameter_memo::set_string(std::string name, const std::u16string& value, std::int32_t i, std::int32_t j,
                                      bool grow) {
    return set_typed<Archi_string_parameter>(name, "string", value, i, j, grow);
}

// ---- dimensions and whole parameters ----

std::int32_t Archi_parameter_memo::first_dimension(std::string name) {
    // Unlike the typed getters, the dimension queries accept a parameter of any class and do not
    // throw for a missing name.
    const Archi_parameter* p = find_parameter(name);
    return p ? p->first_dimension() : 0;
}

std::int32_t Archi_parameter_memo::second_dimension(std::string name) {
    const Archi_parameter* p = find_parameter(name);
    return p ? p->second_dimension() : 0;
}

bool Archi_parameter_memo::set_dimensions(std::string name, std::int32_t rows, std::int32_t columns) {
    Archi_parameter* p = find_parameter(name);
    if (!p) return false;
    p->set_dimensions(rows, columns);
    // Signalled on every call that finds the parameter, even if the dimensions were already the
    // requested ones.
    changed();
    return true;
}

bool Archi_parameter_memo::reset_values(std::string name) {
    Archi_parameter* p = find_parameter(name);
    // Any class will do here, so there is no expected type to name and the exception carries the
    // word unknown.
    if (!p) throw Archi_except_param(name, "unknown", owner_name());
    const std::int32_t rows = p->first_dimension(), columns = p->second_dimension();
    // Goes row by row: a 2 by 3 array resets (0,0), (0,1), (0,2), then (1,0) onward. It stops at
    // the first refusal, leaving the earlier cells reset.
    for (std::int32_t i = 0; i < rows; ++i)
        for (std::int32_t j = 0; j < columns; ++j)
            if (!p->reset(i, j)) return false;
    return true;
}

bool Archi_parameter_memo::copy_values_from(Archi_parameter_memo& source, bool keep_size) {
    if (!load_memo() || !source.load_memo()) return false;
    bool changed = false;
    for (const auto& p : list_)
        if (const Archi_parameter* from = source.find_parameter(p->name())) {
            // The comparison must come before assign, after which the old value is gone. Once one
            // difference is found, the rest are assigned without comparing. This local flag hides
            // the member function changed(), which is not called; the caller learns of a change
            // from the result.
            changed = changed || !p->equals(*from);
            p->assign(*from, keep_size);
        }
    return changed;
}

void Archi_parameter_memo::copy_values_from_list(const parameter_list& source, bool keep_size) {
    if (!load_memo()) return;
    std::unordered_map<std::string, const Archi_parameter*> by_name;
    // A plain list has no index of its own, so a temporary one is built under the same rule as
    // name_index: lower-cased names, first one wins. It borrows pointers into source, which must
    // stay unchanged during the call.
    for (const auto& p : source) by_name.try_emplace(make_lower(p->name()), p.get());
    for (const auto& p : list_)
        if (const auto it = by_name.find(make_lower(p->name())); it != by_name.end()) p->assign(*it->second, keep_size);
}

}  // namespace Archi_frame
