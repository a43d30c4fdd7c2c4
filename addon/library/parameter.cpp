// Parameter values: unpacking from and packing into the 1080-byte record, addressing by
// row and column, growing and resizing arrays, assignment and comparison.
#include "library/parameter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <typeinfo>
#include <unordered_map>

#include "api/core_records.h"
#include "core/host_call.h"
#include "platform/gsroot/GSMemory.hpp"

namespace Archi_frame {

namespace pr = api::rec::parameter;

namespace {

// A single text holds at most this many units before its terminator.
constexpr std::size_t single_text_units = pr::ValueUnits - 1;

// A cast from a double outside the int32 range is undefined behaviour in C++, so the value is cut
// toward zero and clamped before the cast: -2.9 gives -2, 1e10 gives 2147483647, and a NaN gives
// 0.
std::int32_t to_int32(double v) {
    if (std::isnan(v)) return 0;
    const double t = std::trunc(v);
    if (t <= double(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    if (t >= double(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    return std::int32_t(t);
}

// Picks the conversion by the element type of the receiving list. The general form has no body, so
// an element type without a specialisation below does not link.
template <typename T> T from_double(double v);
template <> bool from_double<bool>(double v) { return v != 0.0; }  // a NaN counts as true
template <> std::int32_t from_double<std::int32_t>(double v) { return to_int32(v); }
template <> double from_double<double>(double v) { return v; }

double to_double(bool v) { return v ? 1.0 : 0.0; }
double to_double(std::int32_t v) { return double(v); }
double to_double(double v) { return v; }

// Number of elements of a dim1 x dim2 array; negative when the sizes are negative.
std::int64_t element_count(std::int32_t d1, std::int32_t d2) {
    // The -1 lets read_values tell an impossible size from an empty array, since 0 x 5 gives 0 and
    // counts as a valid array without values.
    if (d1 < 0 || d2 < 0) return -1;
    // The factors are widened first because the product can exceed 32 bits: 65536 x 65536 is
    // 4294967296.
    return std::int64_t(d1) * std::int64_t(d2);
}

// A null handle and a size that is not positive both count as 0 bytes, so callers can compare and
// divide without a separate error case.
std::size_t handle_size(GSHandle h) {
    const Int64 size = h ? BMGetHandleSize(h) : 0;
    return size > 0 ? std::size_t(size) : 0;
}

// The number of UTF-16 units before the terminator among the first `units` at `bytes`;
// `units` when none of them is the terminator.
std::size_t units_before_terminator(const unsigned char* bytes, std::size_t units) {
    // Both bytes of a unit must be zero, since one zero byte is common inside ordinary text: 'A'
    // is stored as 41 00 in little-endian order. Reading by bytes also avoids any demand on
    // alignment.
    for (std::size_t u = 0; u < units; ++u)
        if (bytes[u * sizeof(char16_t)] == 0 && bytes[u * sizeof(char16_t) + 1] == 0) return u;
    return units;
}

// The text of `count` UTF-16 units at `bytes`, which need not be aligned.
std::u16string units_text(const unsigned char* bytes, std::size_t count) {
    std::u16string text(count, u'\0');
    if (count != 0) std::memcpy(text.data(), bytes, count * sizeof(char16_t));
    return text;
}

// Array values from a value handle, bounded by its size; false when it holds fewer.
bool read_array(GSHandle h, std::size_t n, std::vector<double>& out) {
    // An array without elements succeeds whatever the handle is, so a null handle is accepted for
    // it.
    if (n == 0) return true;
    if (!h || handle_size(h) < n * sizeof(double)) return false;
    out.resize(n);
    std::memcpy(out.data(), *h, n * sizeof(double));
    return true;
}

// The texts lie one after another, each closed by its terminator, so the place of one is known
// only after the ones before it are measured. With 5 units holding "ab", 0, "c", 0, the first text
// starts at 0 and the second at 3; asking for a third finds no units left and fails. On failure
// `out` may already hold the earlier texts.
bool read_array(GSHandle h, std::size_t n, std::vector<std::u16string>& out) {
    if (n == 0) return true;
    if (!h) return false;
    const std::size_t units = handle_size(h) / sizeof(char16_t);
    const auto* bytes = reinterpret_cast<const unsigned char*>(*h);
    std::size_t at = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const unsigned char* text = bytes + at * sizeof(char16_t);
        const std::size_t length = units_before_terminator(text, units - at);
        // The terminator itself must lie inside the handle. A length equal to all the units left
        // means none was found. This check also keeps `at` from passing `units`, so `units - at`
        // above cannot wrap around.
        if (at + length >= units) return false;  // a text runs past the handle
        out.push_back(units_text(text, length));
        at += length + 1;
    }
    return true;
}

template <typename T>
void convert(const std::vector<double>& numbers, std::vector<T>& out) {
    // Appends to `out`, so the caller must pass an empty list to get exactly the converted
    // numbers.
    out.reserve(numbers.size());
    for (double d : numbers) out.push_back(from_double<T>(d));
}

// Packs texts in the layout that the text form of read_array takes apart. The list "ab", "" needs
// 3 + 1 = 4 units, which is 8 bytes. A failed allocation gives null.
GSHandle write_array(const std::vector<std::u16string>& values) {
    std::size_t units = 0;
    for (const std::u16string& v : values) units += v.size() + 1;
    GSHandle h = BMAllocateHandle(Int64(units * sizeof(char16_t)), ALLOCATE_CLEAR, 0);
    if (!h) return nullptr;
    char* out = *h;
    for (const std::u16string& v : values) {
        if (!v.empty()) std::memcpy(out, v.data(), v.size() * sizeof(char16_t));
        // Steps over the terminator without writing it: the handle was allocated cleared, so that
        // unit is already zero.
        out += (v.size() + 1) * sizeof(char16_t);
    }
    return h;
}

template <typename T>
GSHandle write_array(const std::vector<T>& values) {
    // Booleans and integers take a full double per element too, the same layout that the numeric
    // read_array expects. Every int32 fits a double exactly, so whole numbers come back unchanged.
    GSHandle h = BMAllocateHandle(Int64(values.size() * sizeof(double)), ALLOCATE_CLEAR, 0);
    if (!h) return nullptr;
    for (std::size_t k = 0; k < values.size(); ++k) api::set<double>(*h, k * sizeof(double), to_double(values[k]));
    return h;
}

}  // namespace

// ---- the base ----

namespace {

// Whether `head` is the record kept for `record`: equal to it but for the sizes and the first
// `value_bytes` bytes of the value field, which the head holds as zeros.
bool head_of(const parameter_record& head, const unsigned char* record, std::size_t value_bytes) {
    // The zero tests look at the head and not at the record, whose sizes and packed value may
    // differ freely. They are needed because heads in one pool can be kept with different
    // `value_bytes`: one kept with 0 may still hold bytes where this caller expects zeros.
    const auto all_zero = [](const unsigned char* bytes, std::size_t count) {
        return std::all_of(bytes, bytes + count, [](unsigned char b) { return b == 0; });
    };
    const auto* h = static_cast<const unsigned char*>(static_cast<const void*>(head.data()));
    const std::size_t value_end = pr::Value + value_bytes;
    return std::memcmp(h, record, pr::Dim1) == 0 && all_zero(h + pr::Dim1, pr::Flags - pr::Dim1) &&
           std::memcmp(h + pr::Flags, record + pr::Flags, pr::Value - pr::Flags) == 0 &&
           all_zero(h + pr::Value, value_bytes) && std::memcmp(h + value_end, record + value_end, pr::Size - value_end) == 0;
}

// The records kept once for every parameter whose record says the same. A record is found
// by a hash of the bytes that tell one parameter of a list from another (type, position,
// array flag, name and the start of the description) and compared in place with the record
// it would be kept as, so that a record already kept is found without copying it. A record
// that no parameter holds any more is let go when the pool has grown to twice what it held
// after the last sweep.
class shared_records {
public:
    // The kept form of `record1080` with its sizes and its first `value_bytes` bytes of value
    // cleared.
    std::shared_ptr<const parameter_record> kept(const void* record1080, std::size_t value_bytes) {
        const auto* record = static_cast<const unsigned char*>(record1080);
        // The hash is taken from the record as given, before anything is cleared. That works
        // because the hashed bytes end before the sizes and so are the same in the record and in
        // its kept form.
        const std::size_t hash = hash_of(record);
        const auto [first, last] = pool_.equal_range(hash);
        // Equal hashes do not prove equal records: two that differ only late in the description or
        // in the flags share a hash, so each candidate is compared in full.
        for (auto it = first; it != last; ++it)
            if (head_of(*it->second, record, value_bytes)) return it->second;
        parameter_record head;
        std::memcpy(head.data(), record, pr::Size);
        head.set<std::int32_t>(pr::Dim1, 0);
        head.set<std::int32_t>(pr::Dim2, 0);
        std::memset(api::at(head.data(), pr::Value), 0, value_bytes);
        // The sweep must come before the insertion. A head just inserted is held by the pool alone
        // until it is returned, and a sweep at that point would drop it.
        if (pool_.size() >= sweep_at_) sweep();
        return pool_.emplace(hash, std::make_shared<const parameter_record>(head))->second;
    }

private:
    static constexpr std::size_t hashed_bytes = pr::Description + 64;
    // Hashing the sizes would put a resized array under another hash, and its kept record would no
    // longer be found.
    static_assert(hashed_bytes <= pr::Dim1);

    // The view is given its length, so zero bytes inside the record are hashed like any others and
    // do not end it.
    static std::size_t hash_of(const unsigned char* record) {
        return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(record), hashed_bytes));
    }
    void sweep() {
        // A use count of 1 means that only the pool's own pointer is left.
        std::erase_if(pool_, [](const auto& entry) { return entry.second.use_count() == 1; });
        // Doubling what survived keeps sweeps rare in a large pool: 1500 survivors put the next
        // one at 3000 records, while 300 leave it at the minimum of 1024.
        sweep_at_ = std::max(least_sweep, 2 * pool_.size());
    }

    static constexpr std::size_t least_sweep = 1024;
    std::unordered_multimap<std::size_t, std::shared_ptr<const parameter_record>> pool_;
    std::size_t sweep_at_ = least_sweep;
};

shared_records& record_pool() {
    // Built on first use, so parameters created during static initialisation elsewhere find it
    // ready. Parameters hold their heads by shared pointer, so a head stays alive for them even
    // after the pool has dropped it.
    static shared_records pool;
    return pool;
}

}  // namespace

// Leaves head_ empty. The derived constructor must call share_head before anything reads the flag,
// type or name, because those go through head_. It cannot be called here, since packed_value_bytes
// is still pure virtual while the base is being built.
Archi_parameter::Archi_parameter(const void* record1080)
    : dim1_(api::get<std::int32_t>(record1080, pr::Dim1)), dim2_(api::get<std::int32_t>(record1080, pr::Dim2)) {}

Archi_parameter::Archi_parameter(std::uint32_t type, std::int32_t rows, std::int32_t columns) {
    parameter_record head;
    head.set<std::uint32_t>(pr::Type, type);
    // A size of 1 x 1, an empty one or a negative one makes a single value, whose stored sizes
    // stay 0; 1 x 2 is already an array.
    if (element_count(rows, columns) >= 2) {
        head.set<std::int16_t>(pr::ArrayFlag, pr::Array);
        set_dims(rows, columns);
    }
    head_ = record_pool().kept(head.data(), 0);
}

// The flag is read from the record and not through array_flag(), which needs the head_ that this
// call is about to set.
void Archi_parameter::share_head(const void* record1080) {
    head_ = record_pool().kept(record1080, packed_value_bytes(api::get<std::int16_t>(record1080, pr::ArrayFlag)));
}

// Two readings of one array differ in their value handle, so the packed bytes are left out of the
// comparison. The kept record is compared directly, without a search in the pool.
bool Archi_parameter::says_same_as(const void* record1080) const {
    const auto* record = static_cast<const unsigned char*>(record1080);
    return head_of(*head_, record, packed_value_bytes(api::get<std::int16_t>(record, pr::ArrayFlag)));
}

bool Archi_parameter::read_again(const void* record1080) {
    // The sizes must be set before the values are read, because read_values takes its element
    // count from dim1() and dim2().
    set_dims(api::get<std::int32_t>(record1080, pr::Dim1), api::get<std::int32_t>(record1080, pr::Dim2));
    // Reset first because read_values writes the mark only for arrays; an earlier failure would
    // otherwise stick.
    intact_ = true;
    read_values_again(record1080);
    return intact_;
}

parameter_record Archi_parameter::record() const {
    // A copy is filled in, since the head is shared with other parameters and must not change.
    // Each call on an array allocates another handle, so a record that is not passed on needs its
    // handle released by the caller.
    parameter_record whole = *head_;
    whole.set<std::int32_t>(pr::Dim1, dim1_);
    whole.set<std::int32_t>(pr::Dim2, dim2_);
    write_values(whole);
    return whole;
}

std::string Archi_parameter::name() const { return std::string(name_view()); }

// The view points into the shared head. It stays valid only while some parameter or the pool holds
// that head, so assigning to this parameter can end it.
std::string_view Archi_parameter::name_view() const {
    const char* text = reinterpret_cast<const char*>(api::at(head_->data(), pr::Name));
    return std::string_view(text, strnlen(text, pr::Dim1 - pr::Name));
}

std::int32_t Archi_parameter::first_dimension() const { return is_array() ? dim1() : 1; }
std::int32_t Archi_parameter::second_dimension() const { return is_array() ? dim2() : 1; }

namespace {
std::uint64_t renames = 0;
}

std::uint64_t Archi_parameter::name_generation() { return renames; }

void Archi_parameter::take_record(const Archi_parameter& source) {
    // The names must be compared before head_ is replaced, since name_view() reads it. Equal head
    // pointers imply equal names and skip the comparison.
    if (source.head_ != head_ && source.name_view() != name_view()) ++renames;
    head_ = source.head_;
    set_dims(source.dim1_, source.dim2_);
}

// The sizes live outside the shared head, so resizing one parameter leaves the others with the
// same head as they were.
void Archi_parameter::set_dims(std::int32_t rows, std::int32_t columns) {
    dim1_ = rows;
    dim2_ = columns;
}

bool Archi_parameter::element_index(std::int32_t i, std::int32_t j, std::size_t& k) const {
    // Negative indices are refused outright: (1, -1) must not reach (0, dim2 - 1).
    if (i < 0 || j < 0) return false;
    // A single value answers to (0, 0) only, whatever sizes its record carries.
    if (!is_array()) {
        if (i != 0 || j != 0) return false;
        k = 0;
        return true;
    }
    if (i >= dim1() || j >= dim2()) return false;
    // In a 2 x 3 array, element (1, 2) is at 1 x 3 + 2 = 5, the last of six.
    k = std::size_t(std::int64_t(i) * dim2() + j);
    return true;
}

bool Archi_parameter::element_index_growing(std::int32_t i, std::int32_t j, std::size_t& k, bool grow) {
    if (grow && is_array() && i >= 0 && j >= 0) {
        // Neither dimension shrinks here: asking a 2 x 3 array for (3, 1) makes it 4 x 3. A single
        // value does not grow and is left to the plain check below.
        const std::int32_t rows = std::max(dim1(), i + 1), columns = std::max(dim2(), j + 1);
        if (rows > dim1() || columns > dim2()) set_dimensions(rows, columns);
    }
    return element_index(i, j, k);
}

// ---- value classes ----

template <typename T>
Archi_value_parameter<T>::Archi_value_parameter(std::uint32_t type, std::int32_t rows, std::int32_t columns)
    : Archi_parameter(type, rows, columns) {
    // Asks is_array() instead of the sizes, which the base constructor has made possible by
    // setting head_.
    values_.assign(is_array() ? std::size_t(element_count(rows, columns)) : 1, T{});
}

template <typename T>
Archi_value_parameter<T>::Archi_value_parameter(const void* record1080) : Archi_parameter(record1080) {
    // At this point head_ is still empty, so read_values works from the record's own flag and from
    // the sizes the base stored.
    read_values(record1080);
    share_head(record1080);
}

template <typename T>
std::size_t Archi_value_parameter<T>::packed_value_bytes(std::int16_t flag) const {
    // The handle belongs to one particular record, so it is kept out of the shared head; with it
    // no two arrays would share one.
    if (flag == pr::Array) return sizeof(GSHandle);
    if (flag != pr::Single) return 0;
    if constexpr (std::is_same_v<T, std::u16string>) return pr::ValueUnits * sizeof(char16_t);
    return sizeof(double);
}

template <typename T>
void Archi_value_parameter<T>::read_values(const void* record1080) {
    const std::int16_t flag = api::get<std::int16_t>(record1080, pr::ArrayFlag);
    if (flag == pr::Single) {
        if constexpr (std::is_same_v<T, std::u16string>) {
            const unsigned char* text = api::at(record1080, pr::Value);
            values_.push_back(units_text(text, units_before_terminator(text, pr::ValueUnits)));
        } else {
            values_.push_back(from_double<T>(api::get<double>(record1080, pr::Value)));
        }
        return;
    }
    // A record with any other flag gives an empty list and counts as intact.
    if (flag != pr::Array) return;
    // The sizes and the handle come from outside: a record that promises more values than
    // its handle holds is read as nothing and marked, never read past its end.
    const std::int64_t n = element_count(dim1(), dim2());
    GSHandle h = api::get<GSHandle>(record1080, pr::Value);
    bool ok = n >= 0;
    if constexpr (std::is_same_v<T, std::u16string>) {
        // Read into a separate list, so that a failure halfway leaves values_ empty and not partly
        // filled.
        std::vector<std::u16string> texts;
        ok = ok && read_array(h, std::size_t(n), texts);
        if (ok) values_ = std::move(texts);
    } else {
        std::vector<double> numbers;
        ok = ok && read_array(h, std::size_t(n), numbers);
        if (ok) convert(numbers, values_);
    }
    intact_ = ok;
}

template <typename T>
void Archi_value_parameter<T>::write_values(parameter_record& record) const {
    const std::int16_t flag = array_flag();
    if (flag == pr::Single) {
        if (values_.empty()) return;
        if constexpr (std::is_same_v<T, std::u16string>) {
            // A text of 300 units is cut to 255, leaving the last unit of the field for the
            // terminator.
            const std::size_t n = std::min(values_[0].size(), single_text_units);
            std::memcpy(api::at(record.data(), pr::Value), values_[0].data(), n * sizeof(char16_t));
        } else {
            record.set<double>(pr::Value, to_double(values_[0]));
        }
        return;
    }
    // The handle is null when the allocation fails, and the sizes in the record still state the
    // full count.
    if (flag == pr::Array) record.set<GSHandle>(pr::Value, write_array(values_));
}

template <typename T>
bool Archi_value_parameter<T>::get(T& value, std::int32_t i, std::int32_t j) const {
    std::size_t k = 0;
    // The second test matters for an array that was not intact: its sizes accept the position
    // while its list is empty.
    if (!element_index(i, j, k) || k >= values_.size()) return false;
    value = values_[k];
    return true;
}

template <typename T>
bool Archi_value_parameter<T>::set(const T& value, std::int32_t i, std::int32_t j, bool grow) {
    std::size_t k = 0;
    if (!element_index_growing(i, j, k, grow) || k >= values_.size()) return false;
    values_[k] = value;
    return true;
}

template <typename T>
void Archi_value_parameter<T>::fill(std::int32_t rows, std::int32_t columns, const T& value) {
    const std::int64_t n = element_count(rows, columns);
    // Changes only the list, not the stored sizes. Values already there stay, so `value` reaches
    // only the positions added at the end.
    if (n > 1) values_.resize(std::size_t(n), value);
}

template <typename T>
void Archi_value_parameter<T>::set_dimensions(std::int32_t rows, std::int32_t columns) {
    if (!is_array() || rows < 0 || columns < 0) return;
    const std::int32_t d2 = dim2();
    // An array without columns is an empty array, whatever its row count says.
    const std::int32_t d1 = d2 > 0 ? dim1() : 0;
    const std::size_t n1 = std::size_t(rows), n2 = std::size_t(columns);
    const std::size_t old_cols = d2 > 0 ? std::size_t(d2) : 0;
    if (old_cols == 0) values_.clear();
    // Surplus rows go first, while the old column count still describes the layout. The minimum
    // keeps a list shorter than its sizes from being lengthened here.
    if (d1 > rows) values_.resize(std::min(values_.size(), n1 * old_cols));
    // Rounded up so that a last row only partly present is moved as well: 5 values in 2 columns
    // make 3 rows.
    const std::size_t filled_rows = old_cols == 0 ? 0 : (values_.size() + old_cols - 1) / old_cols;
    if (old_cols < n2) {
        values_.resize(filled_rows * n2);
        // Runs from the end because each value moves to a higher position, and a forward pass
        // would overwrite values not yet moved. Going from 2 x 2 to 2 x 3, a b c d becomes a b _ c
        // d _. Row 0 is already in place.
        for (std::size_t r = filled_rows; r-- > 1;)
            for (std::size_t c = old_cols; c-- > 0;) {
                values_[r * n2 + c] = std::move(values_[r * old_cols + c]);
                // Clears the slot left behind, which may now belong to a new column and must not
                // show the old value there.
                values_[r * old_cols + c] = T{};
            }
    } else if (old_cols > n2) {
        // Here values move to lower positions, so the pass runs forward: from 2 x 3 to 2 x 2, a b
        // c d e f becomes a b d e, and the tail is cut afterwards.
        for (std::size_t r = 1; r < filled_rows; ++r)
            for (std::size_t c = 0; c < n2; ++c) values_[r * n2 + c] = values_[r * old_cols + c];
        values_.resize(filled_rows * n2);
    }
    if (d1 < rows) values_.resize(n1 * n2, T{});
    set_dims(rows, columns);
}

template <typename T>
void Archi_value_parameter<T>::assign(const Archi_parameter& source, bool keep_size) {
    if (typeid(source) != typeid(*this)) return;
    const auto& from = static_cast<const Archi_value_parameter<T>&>(source);
    const std::int32_t sd1 = from.dim1(), sd2 = from.dim2();
    // With `keep_size`, a 2 x 2 source changes the top left four elements of a 3 x 3 target and
    // nothing else. A 4 x 3 source is smaller in neither dimension, so it falls through and the
    // target becomes 4 x 3.
    if (keep_size && (sd1 < dim1() || sd2 < dim2())) {
        for (std::int32_t i = 0; i < sd1; ++i)
            for (std::int32_t j = 0; j < sd2; ++j) {
                // The position is counted with the source's columns, while set() finds the target
                // position with its own. Elements outside the target are refused there, since
                // growing is off.
                const std::size_t k = std::size_t(std::int64_t(i) * sd2 + j);
                if (k < from.values_.size()) set(from.values_[k], i, j, false);
            }
        return;
    }
    take_record(from);
    intact_ = from.intact_;
    values_ = from.values_;
}

template <typename T>
bool Archi_value_parameter<T>::equals(const Archi_parameter& other) const {
    // The exact class must match, so a switch and a plain boolean differ even with the same value.
    // Names, descriptions and flags are not compared.
    if (typeid(other) != typeid(*this)) return false;
    const auto& that = static_cast<const Archi_value_parameter<T>&>(other);
    const std::int32_t rows = first_dimension(), columns = second_dimension();
    if (rows != that.first_dimension() || columns != that.second_dimension()) return false;
    for (std::int32_t j = columns; j-- > 0;)
        for (std::int32_t i = rows; i-- > 0;) {
            T a{}, b{};
            // An element that its list does not hold makes the two unequal, so an array with sizes
            // but no values read does not even equal itself.
            if (!get(a, i, j) || !that.get(b, i, j)) return false;
            if (!(a == b)) return false;  // a NaN equals nothing
        }
    return true;
}

// The member templates are defined in this source and only declared in the header, so another
// value type needs its own line here, along with its from_double and to_double.
template class Archi_value_parameter<bool>;
template class Archi_value_parameter<std::int32_t>;
template class Archi_value_parameter<double>;
template class Archi_value_parameter<std::u16string>;

// ---- separators and titles ----

void Archi_valueless_parameter::assign(const Archi_parameter& source, bool) {
    if (typeid(source) == typeid(*this)) take_record(source);
}

// Two separators, or two titles, are equal whatever their names or descriptions say.
bool Archi_valueless_parameter::equals(const Archi_parameter& other) const { return typeid(other) == typeid(*this); }

namespace {

// A non-null `text` selects the text form and `number` is then ignored. The record carries only
// the pointer, so the text must outlive the call.
api::GSErrCode send_change(const char* name, const char16_t* text, double number) {
    namespace chg = api::rec::param_change;
    api::Record<chg::Size> change;
    std::strncpy(reinterpret_cast<char*>(api::at(change.data(), chg::Name)), name, chg::NameSize - 1);
    if (text)
        change.set<const char16_t*>(chg::Text, text);
    else
        change.set<double>(chg::Real, number);
    return host::utility(api::code::CHGP, change.data());
}

}  // namespace

api::GSErrCode change_edited_parameter(const char* name, std::u16string_view text) {
    // The copy supplies the terminator that a string view need not have, and it lives until the
    // call has returned. An empty text is still sent as a text, because c_str() is not null.
    const std::u16string value(text.substr(0, single_text_units));
    return send_change(name, value.c_str(), 0.0);
}

api::GSErrCode change_edited_parameter(const char* name, double number) { return send_change(name, nullptr, number); }

}  // namespace Archi_frame
