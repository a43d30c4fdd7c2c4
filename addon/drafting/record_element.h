// The family behaviour of the drafting wrappers: each keeps its type's leading N bytes of
// the element record, writes through the element base with a memo its memo parts make
// (or the project's own when they cannot), and re-reads record and header on refresh.
// A wrapper says what differs: whether it has memo parts, whether a write passes a memo,
// and whether a refresh marks its memo parts for reloading.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "api/drafting_records.h"
#include "attributes/attribute.h"
#include "elements/element.h"
#include "elements/memo.h"

namespace Archi_frame {

// Host element type ids of the drafting wrappers.
namespace element_type_drafting {
constexpr std::uint32_t dimension = 11, radial_dimension = 12, level_dimension = 13, angle_dimension = 14;
constexpr std::uint32_t text = 15, label = 16, hatch = 18, line = 19, circle = 22, hotspot = 24;
constexpr std::uint32_t camera = 26, group = 28;
}  // namespace element_type_drafting

// A UTF-16 text field of `units` units (the last one always 0).
std::u16string wide_text_field(const void* record, std::size_t offset, std::size_t units);
void set_wide_text_field(void* record, std::size_t offset, std::size_t units, const std::u16string& text);

// A dimension point on a vertex or point of a placed element, resolved by the host ('NTOC'):
// the point record in `out` on success; false (and `out` unchanged) when the host cannot.
class Archi_dimension_point;
bool resolve_element_point(const Archi_element& element, std::uint32_t neighbour_kind, std::int32_t n,
                           Archi_dimension_point& out);

// The family's memo rules for a wrapper and its memo parts: an unplaced wrapper counts as
// loaded when its parts hold something; a placed one reads the project's memo into them.
struct memo_rules {
    Archi_element& element;
    Archi_memo& memo;
    std::function<bool()> holds;                    // the parts hold something
    std::function<bool(host_memo&)> read;           // the parts take the project's memo
    bool load() { return memo.is_loaded() || reload(); }
    bool reload() {
        if (element.is_placed()) return read_from_host();
        memo.set_loaded(holds());
        return memo.is_loaded();
    }
    bool read_from_host() {
        if (!element.is_placed()) return load();
        memo.set_loaded(false);
        host_memo m;
        if (element.read_memo(m)) memo.set_loaded(read(m));
        dispose_memo(m);
        return memo.is_loaded();
    }
};

template <std::size_t N>
class Archi_record_element : public Archi_element {
public:
    using part_record = api::Record<N>;

    // A type with its host defaults.
    explicit Archi_record_element(std::uint32_t type) : Archi_element(type) {
        host_record defaults;
        fetch_defaults(defaults, type);
        take_part(defaults, record_);
    }
    // A type alone: an empty header with the type, the record zero.
    struct type_only {};
    Archi_record_element(std::uint32_t type, type_only) : Archi_element(type) {}
    Archi_record_element(const host_record& record, Archi_drawing* drawing, const host_pick* pick)
        : Archi_element(record, drawing, pick) {
        take_part(record, record_);
    }
    Archi_record_element(const Archi_record_element& other) = default;

    bool store(const host_record* template_record = nullptr, host_memo* memo = nullptr) override {
        return write_back(false, template_record, memo, nullptr);
    }
    bool replace(Archi_drawing* drawing = nullptr) override { return write_back(true, nullptr, nullptr, drawing); }
    bool refresh() override {
        host_record record;
        if (!fetch_record(record)) return false;
        take_part(record, record_);
        take_header(record);
        after_refresh();
        return true;
    }

    const part_record& record() const { return record_; }
    part_record& record_block() { return record_; }

protected:
    // The wrapper's memo parts written into a zeroed memo; false when they cannot be.
    // Classes without memo parts write no memo.
    virtual bool has_memo_parts() const { return false; }
    virtual bool write_own_memo(host_memo&) { return false; }
    // Whether the write passes the memo made (a detail without a boundary does not).
    virtual bool passes_memo() const { return has_memo_parts(); }
    virtual void after_refresh() {}

    template <typename T>
    T field(std::size_t offset) const { return record_.template get<T>(offset); }
    template <typename T>
    void set_field(std::size_t offset, const T& value) { record_.set(offset, value); }
    void set_attribute_fields(std::initializer_list<std::size_t> fields, const Archi_attribute& a) {
        store_in_fields(record_.data(), fields, a);
        mark_changed();
    }
    bool holds_attribute(std::initializer_list<std::size_t> fields, const Archi_attribute& a) const {
        return any_field_holds(record_.data(), fields, a);
    }

    part_record record_;

    // A memo made for a write, which the caller releases: the memo parts' contents, or else
    // the project's memo of the element; false when neither can be had.
    bool obtain_memo(host_memo& made) {
        if (write_own_memo(made)) return true;
        dispose_memo(made);
        return Archi_element::read_memo(made);
    }

private:
    bool write_back(bool as_replace, const host_record* template_record, host_memo* memo, Archi_drawing* drawing) {
        host_memo made;
        bool own = false;
        if (has_memo_parts() && (as_replace || !memo)) {
            if (!obtain_memo(made)) return false;
            own = true;
            memo = &made;
        }
        host_memo* passed = passes_memo() ? memo : nullptr;
        host_record record;
        put_part(record, record_);
        const bool ok = as_replace ? replace_record(record, passed, drawing)
                                   : store_record(record, template_record, passed);
        take_part(record, record_);
        if (own) dispose_memo(made);
        return ok;
    }
};

// A wrapper whose memo parts follow the family's memo rules. The parts say whether an
// unplaced element's parts count as loaded, and exchange with a host memo (read from the
// project's; written into a zeroed one).
template <std::size_t N>
class Archi_memo_parts_element : public Archi_record_element<N>, public virtual Archi_memo {
public:
    using Archi_record_element<N>::Archi_record_element;

    bool load_memo() override { return rules().load(); }
    bool reload_memo() override { return rules().reload(); }
    bool read_memo_from_host() override { return rules().read_from_host(); }
    bool write_memo_to_host(host_memo& memo) override {
        if (!load_memo()) return false;
        memo = host_memo{};
        return parts_write(memo);
    }

protected:
    virtual bool parts_hold() const = 0;
    virtual bool parts_read(host_memo& memo) = 0;
    virtual bool parts_write(host_memo& memo) = 0;

private:
    memo_rules rules() {
        return {*this, *this, [this] { return parts_hold(); }, [this](host_memo& m) { return parts_read(m); }};
    }
};

}  // namespace Archi_frame
