// The GDL parameter list of one library-part element or definition, addressed by name
// (without regard to case, the first of equal names winning) and array indices, with
// typed access that throws Archi_except_param for a missing or differently typed
// parameter. The memo turns host lists of 1080-byte records into parameters and back;
// loading is left to the class that contains it (element, definition, label).
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "elements/memo.h"
#include "library/parameter.h"
#include "platform/gsroot/GSTypes.hpp"

namespace Archi_frame {

class Archi_element;

using parameter_creator = std::unique_ptr<Archi_parameter> (*)(const void* record1080);
using parameter_list = std::vector<std::unique_ptr<Archi_parameter>>;

class Archi_parameter_memo : public virtual Archi_memo {
public:
    Archi_parameter_memo();
    // Clones of the source's parameters; the loaded flag is the copying class's business.
    Archi_parameter_memo(const Archi_parameter_memo& other);
    Archi_parameter_memo& operator=(const Archi_parameter_memo& other);
    ~Archi_parameter_memo() override;

    // Signals a change made through the setters or set_dimensions.
    virtual void changed() = 0;
    // The library part named in exception texts; empty outside a library-part element.
    virtual std::string owner_name() const { return {}; }

    void clear();
    bool has_parameters() const { return !list_.empty(); }
    std::int32_t count();
    Archi_parameter* parameter_at(std::int32_t position);
    Archi_parameter* find_parameter(const std::string& name);
    bool equals(Archi_parameter_memo& other);
    static std::map<std::uint32_t, parameter_creator> creator_map();

    // The list from the memo's parameter handle: `count` records, 0 meaning as many as
    // the handle holds. False, with an empty list, on an unknown type, a count the
    // handle cannot hold, or a record whose array values its handle does not hold.
    bool read_memo(const host_memo& memo, std::uint32_t count);
    bool read_handle(GSHandle params);
    // Every parameter's record into a new handle at the memo's parameter field.
    bool write_memo(host_memo& memo);
    // The default parameters of the library part at `library_index` as the host gives them,
    // its default sizes into `a` and `b` when asked; false (the list empty) when it gives none.
    bool read_part_defaults(std::int32_t library_index, double* a = nullptr, double* b = nullptr);
    // The parameters the host holds for a placed element, read through its drawing: none
    // for an unplaced element, one without a drawing, or when the host gives none;
    // otherwise whether the list took them.
    std::optional<bool> read_element_parameters(const Archi_element& element);

    double get_angle(std::string name, std::int32_t i = 0, std::int32_t j = 0);
    bool get_boolean(std::string name, std::int32_t i = 0, std::int32_t j = 0);
    double get_integer(std::string name, std::int32_t i = 0, std::int32_t j = 0);
    double get_length(std::string name, std::int32_t i = 0, std::int32_t j = 0);
    std::int16_t get_line_type(std::string name, std::int32_t i = 0, std::int32_t j = 0);
    std::int16_t get_pen(std::string name, std::int32_t i = 0, std::int32_t j = 0);
    double get_real(std::string name, std::int32_t i = 0, std::int32_t j = 0);
    std::u16string get_string(std::string name, std::int32_t i = 0, std::int32_t j = 0);

    bool set_angle(std::string name, double value, std::int32_t i = 0, std::int32_t j = 0, bool grow = false);
    bool set_boolean(std::string name, bool value, std::int32_t i = 0, std::int32_t j = 0, bool grow = false);
    bool set_integer(std::string name, std::int32_t value, std::int32_t i = 0, std::int32_t j = 0, bool grow = false);
    bool set_length(std::string name, double value, std::int32_t i = 0, std::int32_t j = 0, bool grow = false);
    bool set_line_type(std::string name, double value, std::int32_t i = 0, std::int32_t j = 0, bool grow = false);
    bool set_pen(std::string name, double value, std::int32_t i = 0, std::int32_t j = 0, bool grow = false);
    bool set_real(std::string name, double value, std::int32_t i = 0, std::int32_t j = 0, bool grow = false);
    bool set_string(std::string name, const std::u16string& value, std::int32_t i = 0, std::int32_t j = 0,
                    bool grow = false);

    // Rows and columns of the named parameter (1 for a single value), 0 when missing.
    std::int32_t first_dimension(std::string name);
    std::int32_t second_dimension(std::string name);
    bool set_dimensions(std::string name, std::int32_t rows, std::int32_t columns);
    bool reset_values(std::string name);
    // Each parameter here takes the value of its namesake in the source (same class only);
    // true when one of them took a value it did not hold already.
    bool copy_values_from(Archi_parameter_memo& source, bool keep_size);
    void copy_values_from_list(const parameter_list& source, bool keep_size);

private:
    // Position of the first parameter of that name after loading; -1 when none.
    std::int32_t position_of(const std::string& name);
    // The names in list order and, lower-cased, the first position holding each.
    struct name_index_data {
        std::vector<std::string> names;
        std::unordered_map<std::string, std::int32_t> positions;
    };
    const std::unordered_map<std::string, std::int32_t>& name_index();
    // Whether the index was built from exactly the names the list holds now.
    bool index_matches(const name_index_data& index) const;
    // The parameter of an accepted class, or Archi_except_param with the type word.
    template <typename Accepted>
    Accepted& typed(const std::string& name, const char* type_word);
    template <typename Accepted, typename Value>
    bool set_typed(const std::string& name, const char* type_word, const Value& value, std::int32_t i,
                   std::int32_t j, bool grow);
    void list_changed() { index_valid_ = false; }
    // Whether the list holds `count` parameters, each the one of the record at its position
    // among those at `bytes` (says_same_as).
    bool holds_records_like(const char* bytes, std::size_t count) const;

    parameter_list list_;
    // Checked on the first lookup after the list changed or any parameter was renamed
    // (Archi_parameter::name_generation) and built again only when the names differ. It
    // is never changed once built, so copies of a memo and memos of the same part (whose
    // lists hold the same names) share one.
    std::shared_ptr<const name_index_data> index_;
    bool index_valid_ = false;
    std::uint64_t index_generation_ = 0;
};

}  // namespace Archi_frame
