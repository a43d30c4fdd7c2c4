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
    // How a setting is shown: an integer (check boxes too), a size in millimetres, a font by
    // its name, a pen (its host control `item` and its number `partner`), or the entry
    // number of an icon menu.
    enum class shown_as { integer, size, font, pen, menu_entry };
    struct setting {
        const char* key;
        shown_as kind;
        short item;
        short partner = 0;
    };
    // The settings the page loads and writes, in the order it writes them.
    void set_settings(std::vector<setting> settings) { settings_ = std::move(settings); }
    // Makes every pen a host pen control.
    void setup_pens();
    // Loads every setting of the table, or writes every one.
    void load_settings(Archi_frame::Archi_project_settings& settings);
    void store_settings(Archi_frame::Archi_project_settings& settings);
    // Loading: each leaves the item alone when the key is missing or of another kind.
    void load_integer(Archi_frame::Archi_project_settings& settings, const char* key, short item);
    // Fills a pop-up with the project's font families, each once per script.
    void fill_fonts(short popup);
    // The unit labels: "mm" when metric, "Pt" otherwise.
    void set_unit_labels(const std::vector<short>& labels);

private:
    void load(Archi_frame::Archi_project_settings& settings, const setting& s);
    void store(Archi_frame::Archi_project_settings& settings, const setting& s);

    const bool* metric_units_;
    std::vector<setting> settings_;
};
