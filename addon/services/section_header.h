// Collapsible sections of long dialogs: a header user item that the dialog draws on its
// item-update message (16), folding a section open or shut by moving the items below it
// and resizing the dialog, and keeping the dialog on its monitor.
//
// A section is a header item H and the items numbered directly below it, H - 1 down to
// H - C + 1; it is open while item H - 1 is visible. Headers are 16 high when shut and 28
// when open. The dialog that owns the sections decides which header has which items.
#pragma once
#include <string>

#include "platform/dg/DG.hpp"

namespace Archi_frame {

class Archi_dialog;

constexpr short section_header_shut_height = 16;
constexpr short section_header_open_height = 28;
constexpr short section_screen_margin = 70;  // kept free below a dialog on its monitor

// The drawing, folding and fitting are operations of Archi_dialog (services/dialog.h):
//  - draw_section_header: the large style into the update record's context, in item
//    coordinates: a rounded box 24 high, the title from x 72 (embossed grey when disabled),
//    the icon of the icon group resource at (38, 2), and, unless fixed, an arrow pointing
//    down (open) or right (shut). The context's pen, brush and font are restored.
//  - draw_small_section_header: an 18-high box in the button highlight colour, the title
//    from x 30, no icon, and always the arrow.
//  - toggle_section: folds the section of a header open or shut; the items 1 to H - 1 move
//    down by the change when it opens and up when it shuts, the section's items are shown or
//    hidden and, unless the size is kept, the header and the dialog take their new heights.
//    Answers the change of the dialog's height.
//  - fit_on_screen: whether the dialog fits on its monitor with the margin below it; with
//    move set, moves it up within that monitor so that it does, when it can.
//  - monitor_size: the size of the monitor that holds the dialog (0, 0 when DG cannot tell).

// The rectangle of the monitor that holds the dialog, in screen coordinates; false when DG
// cannot tell.
bool monitor_rect(Archi_dialog& dialog, DGRect& monitor);

}  // namespace Archi_frame
