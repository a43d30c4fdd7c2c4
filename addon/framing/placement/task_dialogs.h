// The small dialogs several framing commands share: the existing-frames question of
// "Place Frames", the options of "Elevate Frames" (and the options record the elevation,
// dimensioning and labelling code reads), and a modeless progress dialog; with the two
// layer routines that go with the elevation options.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "attributes/layers.h"
#include "services/dialog.h"

// The options of "Elevate Frames", copied by value.
struct elevation_options {
    bool elevate = false;
    std::int32_t layer_mode = 0;  // 0 all skins together, 1 separate layers, 2 a layer combination
    std::int32_t layer_combination = 0;
    bool dimension = false;
    bool overall_dimensions = true;
    bool plate_dimensions = true;
    bool nog_dimensions = true;
    bool batten_dimensions = true;
    bool panel_dimensions = true;
    bool label_and_schedule = false;
    std::int32_t stud_position = 0;  // 0 start of studs, 3 centre of studs
};

class existing_frames_dlg : public Archi_frame::Archi_dialog {
public:
    existing_frames_dlg();
    ~existing_frames_dlg() override;
    // Modal; true when closed with OK.
    bool run();
    // 0 cancel, 1 leave existing frames untouched, 2 update them, 3 replace them.
    std::int16_t choice() const { return choice_; }
    std::string name() const override { return "Existing Frames Dialog"; }

    void init(std::int64_t data) override;
    void item_changed(short item, std::int64_t data) override;
    short item_clicked(short item, std::int64_t data) override;
    void close(short item) override;

private:
    std::int16_t choice_ = 1;
};

class elevate_frames_dlg : public Archi_frame::Archi_dialog {
public:
    elevate_frames_dlg();
    ~elevate_frames_dlg() override;
    bool run();
    elevation_options options() const { return options_; }
    std::string name() const override { return "Elevate Frames Dialog"; }

    void init(std::int64_t data) override;
    void item_changed(short item, std::int64_t data) override;
    short item_clicked(short item, std::int64_t data) override;
    void close(short item) override;

private:
    // The distinct names of the project's layer combinations, in byte order.
    void fill_combinations();
    bool checked(short item);
    void enable_if(short item, bool on);
    // The pop-up only with its radio button; the dimension items only with "Dimension"
    // (the stud radios also only with "Plate Dimensions"); OK only with something to do.
    void apply_combination_rule();
    void apply_dimension_rule();
    void apply_ok_rule();
    void apply_message_rule();

    elevation_options options_;
};

class progress_bar_dlg : public Archi_frame::Archi_dialog {
public:
    progress_bar_dlg();
    progress_bar_dlg(const std::string& title, const std::string& first_line, const std::string& second_line);
    ~progress_bar_dlg() override;
    // Opens modeless and shows; a failure to open is dropped.
    void open();
    void set_process(const std::string& text);
    void set_function(const std::string& text);
    void set_percent(std::int32_t value);
    std::string name() const override { return "Progress Bar Dialog"; }

    void init(std::int64_t data) override;

private:
    std::string title_;
    std::string first_line_;
    std::string second_line_;
};

// Shows and unlocks every layer of the project for as long as the returned saver lives;
// when it goes, every layer gets back the state it had, so the user's locks and hidden
// layers outlast the command.
[[nodiscard]] std::unique_ptr<Archi_frame::Archi_layer_saver> show_and_unlock_all_layers();
// Makes the layer combination with that index the current one.
void set_layer_combination(std::int32_t index);
