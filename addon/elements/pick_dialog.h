// The choice dialog of a selection: a modal dialog that lists the selection's items and
// lets the user mark them. Its buttons mark every item (1), cancel with every item unmarked
// (2), or mark exactly the rows selected in the list (3). A concrete dialog fills the list
// and the prompt its own way by overriding the two fill steps of its initialisation.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "services/controls.h"
#include "services/dialog.h"

namespace Archi_frame {

class Archi_select;

class Archi_pick_dialog : public Archi_dialog {
public:
    static constexpr std::uint16_t resource = 32403;
    // The dialog's items.
    static constexpr short mark_all_button = 1;
    static constexpr short cancel_button = 2;
    static constexpr short mark_listed_button = 3;
    static constexpr short list_item = 4;
    static constexpr short prompt_item = 5;

    Archi_pick_dialog(Archi_select& selection, std::string prompt);
    ~Archi_pick_dialog() override;

    // Runs the dialog modally as the application's task; true unless it was cancelled.
    bool run();
    // The dialog messages of this dialog (kind-11 events that carry it as user data).
    bool handle_event(Archi_event& event);
    bool dialog_event(Archi_event& event) override { return handle_event(event); }
    // Marks the items whose rows are selected in the list and unmarks the others.
    void mark_from_list();
    // The control of the list item; null before the dialog has made it.
    Archi_list_box* list_box();
    // The text of the prompt item (while the dialog is open).
    void set_prompt(const std::string& text);

    bool cancelled() const { return cancelled_; }
    Archi_select& selection() const { return selection_; }
    std::string name() const override { return "Pick Elements"; }

protected:
    // The two fill steps at initialisation: the dialog's items (the list box control and the
    // prompt), then the list's rows, one per item (the element's type and name).
    virtual void fill_items(Archi_event& event);
    virtual void fill_list();

private:
    Archi_select& selection_;
    std::string prompt_;
    bool cancelled_ = false;
    std::unique_ptr<Archi_list_box> list_;
};

}  // namespace Archi_frame
