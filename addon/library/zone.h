// Zones (host element type 17): areas of the plan shown by a zone stamp, a library part. A
// zone is a library-part element with the stamp's parameters and gables and, in one more
// memo part, its outline polygon with holes; all three share one loaded flag. It answers
// the outline's bounding-box sizes and centre, its pen and its zone category.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "api/library_records.h"
#include "elements/polygon_memo.h"
#include "library/lib_part.h"

namespace Archi_frame {

class Archi_zone : public Archi_lib_part, public Archi_polygon_memo {
public:
    using zone_record = api::Record<api::rec::library::zone::Part>;

    Archi_zone(const host_record& record, Archi_drawing* drawing, const host_pick* pick);
    // An unplaced zone of a zone stamp (the library index at offset 4 of its record).
    explicit Archi_zone(const void* part_record);
    // The copy carries its source's outline with its parameters and record (the gables
    // start empty), so that a loaded copy has what makes it loaded.
    Archi_zone(const Archi_zone& other);
    Archi_zone& operator=(const Archi_zone&) = delete;
    ~Archi_zone() override;

    // Element slots.
    bool store(const host_record* template_record = nullptr, host_memo* memo = nullptr) override;
    bool replace(Archi_drawing* drawing = nullptr) override;
    bool refresh() override;
    bool polygon(Archi_poly_collection& out) const override;
    bool size_a(double& out) const override;
    bool size_b(double& out) const override;
    bool position(Archi_point& out) const override;
    std::string name() const override;
    void set_name(const std::string& name) override;
    bool uses_zone_category(const Archi_attribute& a) const override;
    void set_zone_category(const Archi_attribute& a) override;
    bool uses_pen(const Archi_attribute& a) const override;
    void set_pen(const Archi_attribute& a) override;
    std::uint32_t& library_index() override;
    void set_pen_1(const Archi_attribute& a) { set_pen(a); }
    void set_zone_category_1(const Archi_attribute& a) { set_zone_category(a); }

    // Memo slots: outline, parameters and gables together.
    bool load_memo() override;
    bool reload_memo() override;
    bool read_memo_from_host() override;
    bool write_memo_to_host(host_memo& memo) override;

    const zone_record& record() const { return record_; }

    static Archi_element* create_from_element(const host_record& record, Archi_drawing* drawing, const host_pick* pick);
    static std::unique_ptr<Archi_lib_part> create_default_for_part(const void* part_record, std::uint32_t variation);

private:
    // The outline after loading; null when it cannot be loaded.
    const Archi_polygon* outline() const;
    bool outline_box(Archi_rect& out) const;

    zone_record record_;
};

Archi_zone* as_zone(Archi_element* element);

}  // namespace Archi_frame
