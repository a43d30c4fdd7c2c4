// "Wall Framing Settings" (item 1): the modal dialog in which the user edits the project-wide
// settings the framing commands read, in four collapsible sections (referencing, frame
// schedule, elevations, dimensions), each holding one settings page. Nothing is stored
// while the dialog is open; OK writes every page's values into the project settings, and
// Cancel (or the close box) writes nothing.
#pragma once
#include <memory>
#include <string>

#include "framing/dialogs/twirldown_dialog.h"

class framing_settings_page;

class framing_dlg_settings : public twirldown_dialog {
public:
    static constexpr std::uint16_t resource = 32400;

    framing_dlg_settings();
    ~framing_dlg_settings() override;

    std::string name() const override { return "Settings Dialog"; }
    bool menu_command(Archi_frame::Archi_event& event) override;
    // Runs the dialog; true when it was closed with OK.
    bool run();

    void init(std::int64_t data) override;
    short item_clicked(short item, std::int64_t data) override;
    void item_double_clicked(short, std::int64_t) override {}
    // The close handler: on OK every page writes its values.
    void close(short item) override;

    // Whether the dialog works in metric units (set from the host's preferences at init).
    bool metric_units() const { return metric_units_; }

private:
    void apply_settings_pages(short item);

    bool metric_units_ = true;
};
