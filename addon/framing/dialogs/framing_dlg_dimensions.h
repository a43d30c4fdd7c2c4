// The "Dimensions" page of "Wall Framing Settings": how "Dimension Members" draws: the text
// font, size and pen, the spacing of the chains, the two arrowhead styles (icon menus) and
// sizes, and the pens of the arrowheads and of the dimension lines.
#pragma once
#include "framing/dialogs/settings_page.h"

class framing_dlg_dimensions : public framing_settings_page {
public:
    static constexpr std::uint16_t resource = 32407;
    explicit framing_dlg_dimensions(const bool* metric_units);

    void init(std::int64_t data) override;
    void transfer(Archi_frame::Archi_project_settings& settings) override;
};
