// Messages in the host's modal alert box: problems the user can mend (nothing selected, a
// library part missing from the loaded libraries, a name already taken) and plain
// information. A message object carries an alert kind and a title; commands build one on
// the stack, show it and drop it. It is a task only by inheritance and handles no event.
#pragma once
#include <cstdint>
#include <string>

#include "core/pane.h"
#include "core/task.h"

namespace Archi_frame {

class Archi_notify : public Archi_task, public Archi_pane {
public:
    // Host alert kinds.
    static constexpr std::int16_t error_kind = -1;
    static constexpr std::int16_t warning_kind = -2;
    static constexpr std::int16_t information_kind = -3;

    Archi_notify(std::int16_t kind, std::string title) : kind_(kind), title_(std::move(title)) {}

    std::string name() const override { return "Notify"; }

    // An alert of the object's kind and title with `text` and one button "OK"; the number of
    // the pressed button.
    virtual std::int32_t show(const std::string& text);
    // An alert with the given kind, texts and buttons (the object's own kind and title are
    // not used); the number (1, 2 or 3) of the pressed button.
    std::int32_t alert(std::int16_t kind, const std::string& title, const std::string& text,
                       const std::string& button1, const std::string& button2, const std::string& button3);
    // An alert of the object's kind and title with "OK" and "Cancel"; true for "OK".
    bool ask(const std::string& text);

    // The body shared by the alerts: a button or guide text that is empty once blanks, tabs,
    // NULs and carriage returns are trimmed is left out; the large and small texts are passed
    // as they are.
    static std::int32_t alert_dialog(std::int16_t kind, const std::string& large_text, const std::string& small_text,
                                     const std::string& guide_text, const std::string& button1,
                                     const std::string& button2, const std::string& button3);

    std::int16_t kind() const { return kind_; }
    const std::string& title() const { return title_; }

private:
    std::int16_t kind_ = information_kind;
    std::string title_;
};

class Archi_message : public Archi_notify {
public:
    explicit Archi_message(std::string title) : Archi_notify(information_kind, std::move(title)) {}
    std::int32_t show(const std::string& text) override { return Archi_notify::show(text); }
    virtual bool reserved() { return false; }
};

class Archi_warning : public Archi_notify {
public:
    explicit Archi_warning(std::string title) : Archi_notify(warning_kind, std::move(title)) {}
    std::int32_t show(const std::string& text) override { return Archi_notify::show(text); }
    virtual bool reserved() { return false; }
};

class Archi_error : public Archi_notify {
public:
    explicit Archi_error(std::string title) : Archi_notify(error_kind, std::move(title)) {}
    std::int32_t show(const std::string& text) override { return Archi_notify::show(text); }
    virtual bool reserved() { return false; }
};

}  // namespace Archi_frame
