// The name dialog of the framing macro manager: asks for the name a macro is to get, when it
// is renamed or duplicated, and accepts only a name that is well formed and free. Besides the
// dialog it keeps, while the manager is open, the names the manager's operations have taken
// and released: nothing reaches the libraries before the manager closes, so the libraries
// alone cannot tell whether a name is free.
#pragma once
#include <cstdint>
#include <set>
#include <string>

#include "services/dialog.h"

class rename_macro_dlg : public Archi_frame::Archi_dialog {
public:
    static constexpr std::uint16_t resource = 32418;
    static constexpr short ok_item = 1, cancel_item = 2, label_item = 3, name_item = 4;
    // The longest name a library part's name field holds.
    static constexpr std::size_t longest_name = 255;

    rename_macro_dlg();

    // Asks for a macro's new name, starting from its current one; true when the user gave
    // an acceptable name with OK (the current name is then released, the new one taken).
    bool run_rename(const std::string& current_name);
    // Asks for the name of a macro's copy, starting from the proposal; true on OK (the
    // entered name is then taken).
    bool run_duplicate(const std::string& proposed_name);
    std::string entered_name() const { return name_; }
    // The name is free again from now on (its macro is to go when the manager closes).
    bool release_name(const std::string& name);
    // Forgets every name taken or released (the manager closed).
    void reset_names();

    const std::set<std::string>& taken_names() const { return taken_; }
    const std::set<std::string>& released_names() const { return released_; }

    std::string name() const override { return "Rename Macro Dialog"; }

    void init(std::int64_t data) override;
    void item_changed(short item, std::int64_t data) override;
    short item_clicked(short item, std::int64_t data) override;
    void close(short item) override;
    void grow(std::int16_t horizontal, std::int16_t vertical) override;

private:
    bool run(const std::string& title);
    // Whether the entered name may be used; shows the refusal when it may not.
    bool name_is_acceptable();
    bool name_is_free() const;
    void take(const std::string& name);
    void release(const std::string& name);

    std::string name_, former_name_, title_;
    std::set<std::string> taken_, released_;
};

// Whether a name typed for a library part is one the libraries can hold as a file of its
// folder: not empty, at most `rename_macro_dlg::longest_name` characters, no path separator,
// no character that file names may not carry (control characters, : * ? " < > |) and no "..".
bool is_valid_macro_name(const std::string& name);
