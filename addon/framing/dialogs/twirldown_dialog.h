// A modal dialog whose body is a vertical stack of titled sections that open and close.
// Each section has a header bar (a user item the dialog draws), a hover icon (the item
// above the header) and a body (the item below it). The dialog resource numbers its items
// from the bottom upwards, buttons first, so that opening or closing a section moves only
// the items numbered below its header. Clicking a header opens or closes its section and
// the dialog grows or shrinks by the section's height; when the dialog would no longer fit
// on its monitor it moves up first and then closes other open sections, the lowest first.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "services/dialog.h"

class twirldown_dialog : public Archi_frame::Archi_dialog {
public:
    struct section {
        bool open = true;
        std::int16_t item = 0;     // the header (a user item)
        std::uint32_t height = 0;  // by which the dialog shrinks when the section closes
        std::uint32_t icon = 0;    // drawn on the header
        std::string title;
        bool fixed = false;        // never closes; no triangle and no hover effect
    };

    explicit twirldown_dialog(std::uint16_t resource_id);

    // Appends a section; a fixed one is always open. Called before the dialog runs.
    void add_section(std::uint16_t header_item, bool open, std::uint32_t height, std::uint32_t icon,
                     const std::string& title, bool fixed);
    const std::vector<section>& sections() const { return sections_; }
    std::uint32_t hovered_header() const { return hovered_header_; }

    // Closes the sections marked closed (or whose header is disabled) and asks for idle
    // messages, with which the hover follows the mouse.
    void init(std::int64_t data) override;
    // A header click opens or closes its section (0: the dialog stays open); any other
    // item is handled as in a plain dialog.
    short item_clicked(short item, std::int64_t data) override;
    short idle() override;
    // Draws a section's header.
    short update_item(short item, std::int64_t data) override;

private:
    section* section_of(std::int32_t header_item);
    void toggle(section& s);
    // Closes other open sections, the lowest first, until the dialog fits on its monitor.
    void keep_on_screen(const section& clicked);

    std::uint32_t hovered_header_ = 0;
    std::vector<section> sections_;
};
