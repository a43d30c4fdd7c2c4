// Placed elements' parameter lists: values per element, schemas shared through one table of
// the schemas in use, so that a project of many frames keeps each part's names once.
#include "host/model/placed_parameters.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "api/host_records.h"
#include "api/record.h"
#include "host/model/text.h"

namespace host {

namespace {

// description_units is left out because it is derived from the description.
bool same_header(const ParameterHeader& h, const ParameterView& p) {
    return h.type == p.type && h.name == p.name && h.description == p.description;
}

template <typename List>
bool same_headers(const ParameterSchema& schema, const List& list) {
    // Order counts: the same parameters in another order are another schema.
    if (schema.size() != list.size()) return false;
    for (std::size_t i = 0; i < schema.size(); ++i)
        if (!same_header(schema[i], ParameterView(list[i]))) return false;
    return true;
}

// Covers the same three fields as same_header, so equal schemas always hash alike. A collision
// does no harm, because schema_of compares the headers before sharing.
std::size_t schema_hash(const std::vector<Parameter>& list) {
    std::size_t h = list.size();
    const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    for (const Parameter& p : list) {
        mix(std::hash<std::string>{}(p.name));
        mix(std::size_t(p.type));
        mix(std::hash<std::string>{}(p.description));
    }
    return h;
}

// The schemas in use, by hash. An entry lives while some list holds its schema; dead
// entries go when the table has grown to twice what it held after the last sweep.
class SchemaTable {
public:
    std::shared_ptr<const ParameterSchema> schema_of(const std::vector<Parameter>& list) {
        // Hashed before the lock is taken, so other threads do not wait for it.
        const std::size_t hash = schema_hash(list);
        std::lock_guard<std::mutex> lock(mutex_);
        auto [from, to] = schemas_.equal_range(hash);
        for (auto it = from; it != to; ++it)
            if (auto kept = it->second.lock(); kept && same_headers(*kept, list)) return kept;
        auto made = std::make_shared<ParameterSchema>();
        made->reserve(list.size());
        for (const Parameter& p : list) made->emplace_back(p.name, p.type, p.description);
        // The first sweep comes at 128 entries; if 100 survive it, the next comes at 200. It runs
        // before the new entry goes in, and the iterators from the search are not used after it.
        if (schemas_.size() >= 2 * swept_size_) sweep();
        schemas_.emplace(hash, made);
        return made;
    }

    // The schema a list took last, which a new element of the same part reads first; null
    // once no list holds it.
    std::shared_ptr<const ParameterSchema> last_taken() {
        std::lock_guard<std::mutex> lock(mutex_);
        return last_taken_.lock();
    }
    void taken(const std::shared_ptr<const ParameterSchema>& schema) {
        std::lock_guard<std::mutex> lock(mutex_);
        last_taken_ = schema;
    }

private:
    // Called with mutex_ held.
    void sweep() {
        std::erase_if(schemas_, [](const auto& entry) { return entry.second.expired(); });
        // The floor of 64 keeps a nearly empty table from being swept at every insertion.
        swept_size_ = std::max<std::size_t>(schemas_.size(), kFirstSweep);
    }

    static constexpr std::size_t kFirstSweep = 64;
    // Guards the map, the sweep size and last_taken_.
    std::mutex mutex_;
    std::unordered_multimap<std::size_t, std::weak_ptr<const ParameterSchema>> schemas_;
    std::size_t swept_size_ = kFirstSweep;
    std::weak_ptr<const ParameterSchema> last_taken_;
};

SchemaTable& schema_table() {
    static SchemaTable table;
    return table;
}

template <typename Values>
ParameterValue value_of(Values&& p) {
    return ParameterValue{p.dim1, p.dim2, std::forward<Values>(p).numbers, std::forward<Values>(p).texts};
}

}  // namespace

ParameterHeader::ParameterHeader(std::string name, ParamType type, std::string description)
    : name(std::move(name)), type(type), description(std::move(description)), description_units(text::utf16(this->description)) {}

void PlacedParameters::revised() {
    // One counter serves all lists and threads. It is incremented before use, so the first
    // revision is 1 and 0 stays free for lists never given any.
    static std::atomic<std::uint64_t> last{0};
    revision_ = ++last;
}

template <typename List>
void PlacedParameters::take(List&& list) {
    revised();
    // An empty list holds neither schema nor values, yet still draws a new revision.
    if (list.empty()) {
        schema_.reset();
        values_.reset();
        return;
    }
    // Keeping a matching schema avoids the table and its lock.
    if (!schema_ || !same_headers(*schema_, list)) schema_ = schema_table().schema_of(list);
    // Copies of this list may share the old values, so a new vector is built and swapped in, never
    // written over.
    auto values = std::make_shared<std::vector<ParameterValue>>();
    values->reserve(list.size());
    for (auto& p : list) {
        // `p` is a named variable and so an lvalue even when the list is an rvalue; the type of
        // List decides whether its values may be moved out.
        if constexpr (std::is_rvalue_reference_v<List&&>) values->push_back(value_of(std::move(p)));
        else values->push_back(value_of(p));
    }
    values_ = std::move(values);
}

const std::vector<ParameterValue>& PlacedParameters::values() const {
    static const std::vector<ParameterValue> none;
    return values_ ? *values_ : none;
}

void PlacedParameters::assign(const std::vector<Parameter>& list) { take(list); }
void PlacedParameters::assign(std::vector<Parameter>&& list) { take(std::move(list)); }

bool PlacedParameters::read_handle(char* const* handle, std::string* error) {
    namespace prec = api::rec::parameter;
    // The element's own schema, else the one a list took last (a new element's part): the
    // schema table would give that same one for records naming its parameters.
    const std::shared_ptr<const ParameterSchema> schema = schema_ ? schema_ : schema_table().last_taken();
    // Without a handle or a schema to compare with, n is npos_records, which leads to the full
    // reading below.
    const std::size_t n = handle && schema ? parameter_records(handle, nullptr) : npos_records;
    const auto record = [handle](std::size_t i) {
        return reinterpret_cast<const unsigned char*>(*handle) + i * prec::Size;
    };
    bool same = n != npos_records && n == schema->size();
    for (std::size_t i = 0; same && i < n; ++i) {
        const ParameterHeader& h = (*schema)[i];
        same = record_names_parameter(record(i), h.type, h.name, h.description);
    }
    // The slow path reads names and descriptions too. The list is assigned only after the whole
    // handle was read, so a failure leaves it unchanged.
    if (!same) {
        std::vector<Parameter> list;
        if (!read_parameter_handle(handle, list, error)) return false;
        assign(std::move(list));
        // An empty list has no schema and leaves the last taken one in place.
        if (schema_) schema_table().taken(schema_);
        return true;
    }
    // Values gather in a separate vector, so a malformed record halfway through leaves schema,
    // values and revision as they were.
    auto values = std::make_shared<std::vector<ParameterValue>>(n);
    for (std::size_t i = 0; i < n; ++i) {
        ParameterValue& v = (*values)[i];
        const ParameterHeader& h = (*schema)[i];
        if (!read_parameter_values(record(i), h.type, h.name, {v.dim1, v.dim2, v.numbers, v.texts}, error))
            return false;
    }
    schema_ = schema;
    if (n == 0) values_.reset();
    else values_ = std::move(values);
    revised();
    return true;
}

// Unchecked: `i` must be below size(), and an empty list has null pointers here.
ParameterView PlacedParameters::operator[](std::size_t i) const {
    const ParameterHeader& h = (*schema_)[i];
    const ParameterValue& v = (*values_)[i];
    return ParameterView(h.name, h.type, h.description, v.dim1, v.dim2, v.numbers, v.texts);
}

ParameterView PlacedParameters::at(std::size_t i) const {
    if (i >= size()) throw std::out_of_range("parameter " + std::to_string(i) + " of " + std::to_string(size()));
    return (*this)[i];
}

std::optional<ParameterView> PlacedParameters::find(std::string_view name) const {
    // A linear search in which the first match wins; only ASCII letters are compared without case.
    for (std::size_t i = 0; i < size(); ++i)
        if (text::equal_ignoring_ascii_case((*schema_)[i].name, name)) return (*this)[i];
    return std::nullopt;
}

std::vector<Parameter> PlacedParameters::list() const {
    std::vector<Parameter> out;
    out.reserve(size());
    for (std::size_t i = 0; i < size(); ++i) out.push_back((*this)[i].copy());
    return out;
}

bool PlacedParameters::operator==(const PlacedParameters& o) const {
    // Copies sharing one vector skip the comparison of values. Revisions take no part in equality.
    if (values_ != o.values_ && values() != o.values()) return false;
    // The null tests come before the dereference, as an empty list has no schema.
    return schema_ == o.schema_ || (schema_ && o.schema_ && *schema_ == *o.schema_);
}

bool PlacedParameters::operator==(const std::vector<Parameter>& list) const {
    // Besides rejecting other lengths, this keeps the loop from touching the null pointers of an
    // empty list.
    if (list.size() != size()) return false;
    for (std::size_t i = 0; i < size(); ++i) {
        const ParameterValue& v = (*values_)[i];
        const Parameter& p = list[i];
        if (!same_header((*schema_)[i], p) || v.dim1 != p.dim1 || v.dim2 != p.dim2 || v.numbers != p.numbers ||
            v.texts != p.texts)
            return false;
    }
    return true;
}

}  // namespace host
