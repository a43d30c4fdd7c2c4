// The "Referencing" page of "Wall Framing Settings": how "Reference Frames" orders exterior
// and interior frames, the prefix each story adds to panel references (a list of the
// project's stories whose prefix column is edited in place), and the frame layer.
#pragma once
#include <memory>

#include "framing/dialogs/settings_page.h"

namespace Archi_frame {
class Archi_list_box;
}

class framing_dlg_frames : public framing_settings_page {
public:
    static constexpr std::uint16_t resource = 32404;
    explicit framing_dlg_frames(const bool* metric_units);
    ~framing_dlg_frames() override;

    void init(std::int64_t data) override;
    void item_changed(short item, std::int64_t data) override;
    short item_clicked(short item, std::int64_t data) override;
    void transfer(Archi_frame::Archi_project_settings& settings) override;

private:
    void fill_story_list(Archi_frame::Archi_project_settings& settings);
    void load_values(Archi_frame::Archi_project_settings& settings);
    void place_prefix_edit();
    void edit_from_row();
    void row_from_edit();
    std::int16_t selected_row() const;

    std::unique_ptr<Archi_frame::Archi_list_box> story_list_;
};
