// The parameter list of a placed library part as the host keeps it: what each parameter is
// (name, type, description) once per schema, shared by every element whose list has the
// same parameters in the same order, and only the values in each element. The values are
// never changed in place, only replaced whole, so copies of an element (an undo step's
// states, a notification's former state) share them until one takes a new list.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/model/library.h"

namespace host {

// What a parameter is, apart from its values. The description is kept in UTF-16 as well, as
// parameter records carry it, so that handing a list out does not convert it every time.
struct ParameterHeader {
    ParameterHeader() = default;
    ParameterHeader(std::string name, ParamType type, std::string description);
    std::string name;
    ParamType type = ParamType::Real;
    std::string description;
    std::u16string description_units;
    bool operator==(const ParameterHeader& o) const {
        return name == o.name && type == o.type && description == o.description;
    }
};
using ParameterSchema = std::vector<ParameterHeader>;

// One parameter's values: a single value or a dim1 x dim2 array, as in Parameter.
struct ParameterValue {
    int dim1 = 0;
    int dim2 = 0;
    std::vector<double> numbers;
    std::vector<std::u16string> texts;
    bool operator==(const ParameterValue&) const = default;
};

class PlacedParameters {
public:
    PlacedParameters() = default;
    PlacedParameters(const PlacedParameters&) = default;
    PlacedParameters& operator=(const PlacedParameters&) = default;
    // A list moved from is empty and of no revision, so that it never passes for the list
    // that took its values.
    PlacedParameters(PlacedParameters&& o) noexcept
        : schema_(std::move(o.schema_)), values_(std::move(o.values_)), revision_(std::exchange(o.revision_, 0)) {
        o.values_.reset();
    }
    PlacedParameters& operator=(PlacedParameters&& o) noexcept {
        if (this == &o) return *this;
        schema_ = std::move(o.schema_);
        values_ = std::move(o.values_);
        revision_ = std::exchange(o.revision_, 0);
        o.values_.reset();
        return *this;
    }
    PlacedParameters(const std::vector<Parameter>& list) { assign(list); }
    PlacedParameters(std::vector<Parameter>&& list) { assign(std::move(list)); }
    PlacedParameters& operator=(const std::vector<Parameter>& list) {
        assign(list);
        return *this;
    }
    PlacedParameters& operator=(std::vector<Parameter>&& list) {
        assign(std::move(list));
        return *this;
    }

    // Takes the list's values; its schema is the one the element had when the list has the
    // same parameters, else the one shared by every list of these parameters.
    void assign(const std::vector<Parameter>& list);
    void assign(std::vector<Parameter>&& list);
    // Takes the records of a parameter handle, as assign takes the list read_parameter_handle
    // reads from it: records naming the parameters of this list's schema (of the schema a list
    // took last, for a list without one) give only their values.
    // False, *error set and the list as it was, when a record is malformed.
    bool read_handle(char* const* handle, std::string* error);

    // Changes the parameters as one list, as a part's script does: `change` edits the whole
    // list, which the element then takes back.
    template <typename Change>
    void edit(Change&& change) {
        std::vector<Parameter> whole = list();
        change(whole);
        assign(std::move(whole));
    }

    bool empty() const { return values().empty(); }
    std::size_t size() const { return values().size(); }
    ParameterView operator[](std::size_t i) const;
    ParameterView at(std::size_t i) const;  // throws std::out_of_range past the end
    // The parameter named `name` (GDL names compare without case); nullopt when there is none.
    std::optional<ParameterView> find(std::string_view name) const;
    // The whole list, names and descriptions with the values, as a part gives it.
    std::vector<Parameter> list() const;
    // The schema this list shares; null for an empty list.
    const ParameterSchema* schema() const { return schema_.get(); }
    // A number every change of the list draws afresh and every copy keeps: two lists of
    // one revision hold the same values. 0 for a list never given any.
    std::uint64_t revision() const { return revision_; }

    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = ParameterView;
        using difference_type = std::ptrdiff_t;
        using reference = ParameterView;
        using pointer = void;
        const_iterator() = default;
        const_iterator(const PlacedParameters* list, std::size_t at) : list_(list), at_(at) {}
        ParameterView operator*() const { return (*list_)[at_]; }
        const_iterator& operator++() {
            ++at_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator was = *this;
            ++at_;
            return was;
        }
        bool operator==(const const_iterator& o) const { return at_ == o.at_; }

    private:
        const PlacedParameters* list_ = nullptr;
        std::size_t at_ = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // Equal lists have equal parameters and values, whether or not they share a schema.
    bool operator==(const PlacedParameters& o) const;
    bool operator==(const std::vector<Parameter>& list) const;

private:
    template <typename List>
    void take(List&& list);
    const std::vector<ParameterValue>& values() const;

    // A fresh revision for a change just made.
    void revised();

    std::shared_ptr<const ParameterSchema> schema_;
    // Null for an empty list.
    std::shared_ptr<const std::vector<ParameterValue>> values_;
    std::uint64_t revision_ = 0;
};

// The parameter records and the part-file form of a placed element's list, the same as
// those of the list it holds (make_parameter_handle, parameters_to_json in library.h).
char** make_parameter_handle(const PlacedParameters& parameters);
nlohmann::json parameters_to_json(const PlacedParameters& parameters);

}  // namespace host
