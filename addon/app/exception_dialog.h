// The internal-error dialog: the one road by which a fault inside the add-on reaches the
// user. A host callback that catches an exception builds it with the exception's details
// text, runs it modally and destroys it. It has no dialog resource: its init handler
// appends its five items to an empty dialog. "Details >>" reveals the details field below
// the buttons by making the dialog taller; "Close" ends it.
#pragma once
#include <cstdint>
#include <string>

#include "services/dialog.h"

class Archi_exception_dlg : public Archi_frame::Archi_dialog {
public:
    static constexpr short collapsed_height = 70;
    static constexpr short expanded_height = 210;
    static constexpr short width = 500;

    Archi_exception_dlg() : Archi_exception_dlg(std::string()) {}
    explicit Archi_exception_dlg(std::string details)
        : Archi_dialog(0, false), details_(std::move(details)) {}
    ~Archi_exception_dlg() override = default;

    std::string name() const override { return "Exception Dialog"; }
    short item_clicked(short item, std::int64_t data) override;
    void init(std::int64_t data) override;

    const std::string& details() const { return details_; }
    bool expanded() const { return expanded_; }
    std::int32_t close_button() const { return close_button_; }
    std::int32_t details_button() const { return details_button_; }
    std::int32_t details_item() const { return details_item_; }
    // "Tarnwick Wall Framing - Internal Error": the display name from the add-on's own
    // resources, whichever resource module is active.
    static std::string title_text();

private:
    void toggle();

    bool expanded_ = false;
    std::string details_;
    std::int32_t icon_item_ = 0;
    std::int32_t close_button_ = 0;
    std::int32_t details_button_ = 0;
    std::int32_t message_item_ = 0;
    std::int32_t details_item_ = 0;
};
