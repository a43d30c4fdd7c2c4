// The framework pieces a command wraps its work in: one undoable host step named after
// the task, the host's progress window, and the suspension of element groups. Each is
// held on the command's stack, so that every way out of the command, an exception
// included, closes what it opened.
#pragma once
#include <cstdint>
#include <string>

namespace Archi_frame {

// One undoable step in the host, open while the guard lives. When the host refuses to open
// it, the command runs without its own step and nothing is closed.
class undo_step_guard {
public:
    explicit undo_step_guard(const std::string& name);
    ~undo_step_guard();
    undo_step_guard(const undo_step_guard&) = delete;
    undo_step_guard& operator=(const undo_step_guard&) = delete;

    bool opened() const { return opened_; }

private:
    bool opened_ = false;
};

// The host's progress window. The destructor closes a window that is still open, so a
// command that ends by an exception does not leave it on screen.
class Archi_progress {
public:
    Archi_progress() = default;
    ~Archi_progress();
    Archi_progress(const Archi_progress&) = delete;
    Archi_progress& operator=(const Archi_progress&) = delete;

    // Opens the window with a title and the number of phases; the prefix is emptied.
    void open(const std::string& title, std::uint16_t phases);
    // Starts the next phase: the prefix followed by `text`, with its maximum value.
    void next_phase(const std::string& text, std::uint32_t maximum);
    void advance(std::uint32_t amount);
    // True exactly when the host reports that the user asked to stop.
    bool cancelled() const;
    void close();

    bool is_open() const { return open_; }
    const std::string& prefix() const { return prefix_; }
    void set_prefix(std::string prefix) { prefix_ = std::move(prefix); }

private:
    std::string prefix_;
    bool open_ = false;
};

// Puts element groups into the wanted suspension state for the life of the guard and, when
// it changed the state, puts it back when the guard goes.
class group_suspension_guard {
public:
    explicit group_suspension_guard(bool wanted = true);
    ~group_suspension_guard();
    group_suspension_guard(const group_suspension_guard&) = delete;
    group_suspension_guard& operator=(const group_suspension_guard&) = delete;

    // Whether the guard changed the state (and will restore it).
    bool changed() const { return changed_; }

private:
    bool wanted_ = true;
    bool changed_ = false;
};

}  // namespace Archi_frame
