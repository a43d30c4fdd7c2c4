// The "Frame Schedule" page of "Wall Framing Settings": the cutting list's font, its header
// and body text sizes, styles and pens, the border pen and the schedule layer.
#pragma once
#include "framing/dialogs/settings_page.h"

class framing_dlg_schedule : public framing_settings_page {
public:
    static constexpr std::uint16_t resource = 32405;
    explicit framing_dlg_schedule(const bool* metric_units);

    void init(std::int64_t data) override;
    void transfer(Archi_frame::Archi_project_settings& settings) override;
};
