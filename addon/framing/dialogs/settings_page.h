// What every page of "Wall Framing Settings" shares: it is an embedded page of the dialog,
// sees the dialog's unit flag, loads its values from the project settings (a missing key,
// or one of another kind, leaves the item as the resource has it) and writes them back on
// OK with the metadata every key is registered with. Sizes are stored in millimetres and
// shown in millimetres (metric) or points (imperial). A pen is shown twice, as a number
// and as the host's pen control, and the two follow each other.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "services/dialog.h"

namespace Archi_frame {
class Archi_project_settings;
}

// Millimetres in one point, as the dialogs round it.
constexpr double mm_per_point = 0.352777777778;

class framing_settings_page : public Archi_frame::Archi_dialog {
public:
    // A page of the resource shown in the dialog's tab item `area` (its only page).
    framing_settings_page(std::uint16_t resource_id, std::uint16_t area, const bool* metric_units);

    std::string name() const override { return "Frames TabPage"; }
    bool menu_command(Archi_frame::Archi_event&) override { return false; }
    // Copies a pen's number into its control and back.
    void item_changed(short item, std::int64_t data) override;

    // Writes every key the page shows into the settings (called on OK only).
    virtual void transfer(Archi_frame::Archi_project_settings& settings) = 0;

    bool metric() const { return metric_units_ != nullptr && *metric_units_; }
    // Shown value = stored millimetres / factor.
    double unit_factor() const { return metric() ? 1.0 : mm_per_point; }

protected:
    // A pen setting's number edit and host pen control.
    struct pen_pair {
        short number;
        short control;
    };
    void set_pens(std::vector<pen_pair> pens) { pens_ = std::move(pens); }
    // Makes every pen control a host pen control.
    void setup_pens();

    // Loading: each leaves the item alone when the key is missing or of another kind.
    void load_integer(Archi_frame::Archi_project_settings& settings, const char* key, short item);
    void load_size(Archi_frame::Archi_project_settings& settings, const char* key, short item);
    void load_font(Archi_frame::Archi_project_settings& settings, const char* key, short popup);
    void load_pen(Archi_frame::Archi_project_settings& settings, const char* key, const pen_pair& pen);
    // Fills a pop-up with the project's font families, each once per script.
    void fill_fonts(short popup);
    // The unit labels: "mm" when metric, "Pt" otherwise.
    void set_unit_labels(const std::vector<short>& labels);

    // Writing.
    void store_integer(Archi_frame::Archi_project_settings& settings, const char* key, short item);
    void store_size(Archi_frame::Archi_project_settings& settings, const char* key, short item);
    void store_font(Archi_frame::Archi_project_settings& settings, const char* key, short popup);

private:
    const bool* metric_units_;
    std::vector<pen_pair> pens_;
};
