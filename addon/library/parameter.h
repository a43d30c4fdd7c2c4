// One GDL parameter of a library part on the add-on's side: its values as a typed list and
// its sizes, so that values are read and changed by row and column without touching host
// memory, and what the host's 1080-byte additional-parameter record says besides (type,
// name, description, flags), held once and shared by every parameter whose record says the
// same: the parameters of one part's elements, their clones and copies. One class per host
// parameter type; the derived classes of a value class add only their identity, which
// decides what assign and equals accept and what the memo's typed accessors take.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "api/host_codes.h"
#include "api/host_records.h"
#include "api/record.h"

namespace Archi_frame {

using parameter_record = api::Record<api::rec::parameter::Size>;

class Archi_parameter {
public:
    virtual ~Archi_parameter() = default;

    // The whole record as the host reads it, with the sizes and values packed: an array gets
    // a new value handle that belongs to whoever receives the record (the host list it is
    // written into).
    parameter_record record() const;
    virtual std::unique_ptr<Archi_parameter> clone() const = 0;
    // Takes the source's values when it is of exactly this class: with `keep_size` and a
    // source smaller in either dimension only the source's elements, in place; otherwise
    // the source's whole record (name and size included) and values.
    virtual void assign(const Archi_parameter& source, bool keep_size) = 0;
    // Sets element (i, j) to false, 0, 0.0 or the empty text without growing.
    virtual bool reset(std::int32_t i, std::int32_t j) = 0;
    virtual bool equals(const Archi_parameter& other) const = 0;
    // Resizes an array, every value keeping its row and column; a single value, and a
    // negative size, are left as they are.
    virtual void set_dimensions(std::int32_t rows, std::int32_t columns) = 0;

    std::string name() const;
    // The name as the record holds it, without a copy.
    std::string_view name_view() const;
    std::uint32_t type_code() const { return head_->get<std::uint32_t>(api::rec::parameter::Type); }
    bool is_array() const { return array_flag() == api::rec::parameter::Array; }
    // Rows and columns: the record's dim1 and dim2 for an array, 1 and 1 otherwise.
    std::int32_t first_dimension() const;
    std::int32_t second_dimension() const;
    // The position of element (i, j) in the value list when the addressing accepts it.
    bool element_index(std::int32_t i, std::int32_t j, std::size_t& k) const;
    // As element_index, an array first growing to hold (i, j) when `grow` is set.
    bool element_index_growing(std::int32_t i, std::int32_t j, std::size_t& k, bool grow);
    // False when the record promised values its handle does not hold; nothing was read.
    bool intact() const { return intact_; }
    // Whether the record says what this parameter's own says but for its sizes and values:
    // the record of this same parameter read again.
    bool says_same_as(const void* record1080) const;
    // Takes the sizes and values of a record that says_same_as this parameter, as a parameter
    // made from it would hold them; false, as intact, when the record's handle does not hold
    // its values.
    bool read_again(const void* record1080);
    // Grows whenever some parameter takes a record of another name, so that name indexes
    // know to rebuild.
    static std::uint64_t name_generation();

protected:
    // The record's sizes; the derived class reads the values and then shares the rest.
    explicit Archi_parameter(const void* record1080);
    // A parameter of that type and size: an array when rows x columns >= 2.
    Archi_parameter(std::uint32_t type, std::int32_t rows, std::int32_t columns);
    Archi_parameter(const Archi_parameter&) = default;
    Archi_parameter& operator=(const Archi_parameter&) = default;

    // Packs the values into the record's value field.
    virtual void write_values(parameter_record& record) const = 0;
    // Replaces the values by the record's, marking a record whose values its handle does not hold.
    virtual void read_values_again(const void* record1080) = 0;
    // The bytes at the start of the value field that write_values packs for a record of
    // that array flag; the rest of the field stays as the host gave it.
    virtual std::size_t packed_value_bytes(std::int16_t flag) const = 0;

    std::int16_t array_flag() const { return head_->get<std::int16_t>(api::rec::parameter::ArrayFlag); }
    std::int32_t dim1() const { return dim1_; }
    std::int32_t dim2() const { return dim2_; }
    void set_dims(std::int32_t rows, std::int32_t columns);
    // Takes the source's whole record (assignment) but for its values, noting a change of name.
    void take_record(const Archi_parameter& source);
    // Holds the record, without its sizes and the part of its value field that
    // write_values packs, as the one kept for every record that says the same.
    void share_head(const void* record1080);

    // The record without its sizes and without the packed part of its value field, shared.
    std::shared_ptr<const parameter_record> head_;
    std::int32_t dim1_ = 0;
    std::int32_t dim2_ = 0;
    bool intact_ = true;
};

// A parameter with values of type T, row-major (element (i, j) at i x dim2 + j).
template <typename T>
class Archi_value_parameter : public Archi_parameter {
public:
    using value_type = T;

    void assign(const Archi_parameter& source, bool keep_size) override;
    bool reset(std::int32_t i, std::int32_t j) override { return set(T{}, i, j, false); }
    bool equals(const Archi_parameter& other) const override;
    void set_dimensions(std::int32_t rows, std::int32_t columns) override;

    // The value of a stored element; false, `value` untouched, otherwise.
    virtual bool get(T& value, std::int32_t i, std::int32_t j) const;
    // Stores the value at (i, j), growing an array first with `grow`; false when refused.
    virtual bool set(const T& value, std::int32_t i, std::int32_t j, bool grow);
    // With rows x columns > 1, the list takes that many values, new ones `value`.
    void fill(std::int32_t rows, std::int32_t columns, const T& value);
    const std::vector<T>& values() const { return values_; }

protected:
    // Reads the record's values and keeps the rest of it.
    explicit Archi_value_parameter(const void* record1080);
    Archi_value_parameter(std::uint32_t type, std::int32_t rows, std::int32_t columns);

    void write_values(parameter_record& record) const override;
    std::size_t packed_value_bytes(std::int16_t flag) const override;
    void read_values_again(const void* record1080) override {
        values_.clear();
        read_values(record1080);
    }

private:
    // Appends the record's values to the (empty) list, marking a record whose array
    // values its handle does not hold.
    void read_values(const void* record1080);

    std::vector<T> values_;
};


// The four value classes: boolean, integer, real and string.
template <typename T, std::uint32_t Type>
class Archi_value_class : public Archi_value_parameter<T> {
public:
    static constexpr std::uint32_t type_id = Type;
    explicit Archi_value_class(const void* record1080) : Archi_value_parameter<T>(record1080) {}
    Archi_value_class(std::int32_t rows, std::int32_t columns) : Archi_value_parameter<T>(Type, rows, columns) {}
    static std::unique_ptr<Archi_parameter> create(const void* record1080) {
        return std::make_unique<Archi_value_class>(record1080);
    }
    std::unique_ptr<Archi_parameter> clone() const override { return std::make_unique<Archi_value_class>(*this); }

protected:
    // For the classes that derive from this one: their own type code.
    Archi_value_class(std::uint32_t type, std::int32_t rows, std::int32_t columns)
        : Archi_value_parameter<T>(type, rows, columns) {}
};

using Archi_bool_parameter = Archi_value_class<bool, 13>;
using Archi_int_parameter = Archi_value_class<std::int32_t, 1>;
using Archi_real_parameter = Archi_value_class<double, 4>;
using Archi_string_parameter = Archi_value_class<std::u16string, 12>;

// The classes that add only their identity to a value class.
template <typename Base, std::uint32_t Type>
class Archi_parameter_kind : public Base {
public:
    static constexpr std::uint32_t type_id = Type;
    explicit Archi_parameter_kind(const void* record1080) : Base(record1080) {}
    Archi_parameter_kind(std::int32_t rows, std::int32_t columns) : Base(Type, rows, columns) {}
    static std::unique_ptr<Archi_parameter> create(const void* record1080) {
        return std::make_unique<Archi_parameter_kind>(record1080);
    }
    std::unique_ptr<Archi_parameter> clone() const override { return std::make_unique<Archi_parameter_kind>(*this); }
};

using Archi_switch_parameter = Archi_parameter_kind<Archi_bool_parameter, 5>;
using Archi_colour_parameter = Archi_parameter_kind<Archi_int_parameter, 6>;
using Archi_linetype_parameter = Archi_parameter_kind<Archi_int_parameter, 8>;
using Archi_material_parameter = Archi_parameter_kind<Archi_int_parameter, 9>;
using Archi_pattern_parameter = Archi_parameter_kind<Archi_int_parameter, 10>;
using Archi_pen_parameter = Archi_parameter_kind<Archi_int_parameter, 11>;
using Archi_length_parameter = Archi_parameter_kind<Archi_real_parameter, 2>;
using Archi_angle_parameter = Archi_parameter_kind<Archi_real_parameter, 3>;
using Archi_intensity_parameter = Archi_parameter_kind<Archi_real_parameter, 7>;

// Separators and titles: a record and no values.
class Archi_valueless_parameter : public Archi_parameter {
public:
    void assign(const Archi_parameter& source, bool keep_size) override;
    bool reset(std::int32_t, std::int32_t) override { return true; }
    bool equals(const Archi_parameter& other) const override;
    void set_dimensions(std::int32_t, std::int32_t) override {}

protected:
    explicit Archi_valueless_parameter(const void* record1080) : Archi_parameter(record1080) {
        share_head(record1080);
    }

    void write_values(parameter_record&) const override {}
    std::size_t packed_value_bytes(std::int16_t) const override { return 0; }
    void read_values_again(const void*) override {}
};

template <std::uint32_t Type>
class Archi_valueless_kind : public Archi_valueless_parameter {
public:
    static constexpr std::uint32_t type_id = Type;
    explicit Archi_valueless_kind(const void* record1080) : Archi_valueless_parameter(record1080) {}
    static std::unique_ptr<Archi_parameter> create(const void* record1080) {
        return std::make_unique<Archi_valueless_kind>(record1080);
    }
    std::unique_ptr<Archi_parameter> clone() const override { return std::make_unique<Archi_valueless_kind>(*this); }
};

using Archi_separator_parameter = Archi_valueless_kind<14>;
using Archi_title_parameter = Archi_valueless_kind<15>;

// One change ('CHGP') of a parameter of the library part being edited, between the host's
// 'OPAR' and 'CPAR', named by its GDL name: a text, cut to what a single text value holds
// (255 units before its terminator), or a number. The host's answer.
api::GSErrCode change_edited_parameter(const char* name, std::u16string_view text);
api::GSErrCode change_edited_parameter(const char* name, double number);

}  // namespace Archi_frame
