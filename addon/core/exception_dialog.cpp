/*
 * Builds a fresh message dialog on each run from the composed title and the stored details, both
 * converted to Unicode first.
 */
#include "core/exception_dialog.h"

#include "core/addon_file.h"
#include "platform/dg/DG.hpp"
#include "services/string_utils.h"

std::string Archi_exception_dlg::title() { return Archi_frame::addon_display_name() + " - Internal Error"; }

void Archi_exception_dlg::run_modal() {
    DG::MessageDialog dialog;
    dialog.title = Archi_frame::to_unicode(title());
    dialog.text = Archi_frame::to_unicode(details_);
    DG::ShowMessageDialog(dialog);
}
