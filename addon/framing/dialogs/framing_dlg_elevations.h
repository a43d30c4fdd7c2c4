// The "Elevations" page of "Wall Framing Settings": the scale of frame elevations, offered
// as a named scale of the project's unit system and as its denominator, and the font, size,
// style and pen of the labels on elevations.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framing/dialogs/settings_page.h"

class framing_dlg_elevations : public framing_settings_page {
public:
    static constexpr std::uint16_t resource = 32406;
    // A table of named scales: position 0 is "Custom" (value 0), every other value is the
    // scale's denominator.
    struct scale_table {
        std::vector<std::string> names;
        std::vector<std::int32_t> values;
    };
    static const scale_table& metric_scales();
    static const scale_table& imperial_scales();

    explicit framing_dlg_elevations(const bool* metric_units);

    void init(std::int64_t data) override;
    void item_changed(short item, std::int64_t data) override;
    void transfer(Archi_frame::Archi_project_settings& settings) override;

    // The position (from 1) of the unit system's table whose name or value is the one
    // given, the later one when it occurs twice; 0 ("Custom") when none is.
    void scale_index_by_name(const std::string& name);
    void scale_index_by_value(std::int32_t value);
    std::uint32_t scale_index() const { return scale_index_; }
    const scale_table& scales() const { return metric() ? metric_scales() : imperial_scales(); }

private:
    void show_scale_name();

    std::uint32_t scale_index_ = 0;
};
