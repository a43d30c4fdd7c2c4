// The interface dispatcher (59): menu item flags and texts, the progress window (kept as
// logged state), the object settings dialog (object_settings.cpp), and the plan inputs,
// which the scripted user answers with clicks or a cancel. A cancelled or unanswered input
// answers err::Cancelled.
#include <cstring>

#include "api/core_records.h"
#include "api/host_records.h"
#include "api/record.h"
#include "api/services_records.h"
#include "host/services/object_services.h"
#include "host/services/service_util.h"
#include "platform/gsroot/GSMemory.hpp"

namespace host::services {

namespace {

namespace code = api::code;

// Resolves an add-on's menu reference to a registered item. Null comes back for a null reference,
// no registered menu, a different list id or an item number out of range, and callers turn that
// into err::BadIndex. The pointer leads into d.menu.items, so it must not be kept across a change
// to that list.
MenuItem* menu_item(HostState& d, const void* ref) {
    if (!ref || !d.menu_registered) return nullptr;
    namespace mi = api::rec::menu_item_ref;
    std::int16_t menu_id = api::get<std::int16_t>(ref, mi::MenuId);
    std::int32_t item = api::get<std::int32_t>(ref, mi::Item);
    // Item numbers count from 1: with three items, 3 gives items[2], while 0 and 4 are refused.
    // The test for less than 1 comes first, so the unsigned cast sees positive numbers only.
    if (menu_id != d.menu.list_id || item < 1 || std::size_t(item) > d.menu.items.size()) return nullptr;
    return &d.menu.items[std::size_t(item) - 1];
}

// Flags are kept apart from the item, under the pair of list id and the item's own index field.
// They come back by reference so that set_item_flags can write through it.
std::uint32_t& flags_of(HostState& d, const MenuItem& item) { return d.menu_flags[{d.menu.list_id, item.index}]; }

// The item is resolved before p2 is tested, so a bad reference answers BadIndex even when p2 is
// null too. p2 must have room for a full 32-bit word.
api::GSErrCode get_item_flags(HostState& d, void* p1, void* p2) {
    MenuItem* item = menu_item(d, p1);
    if (!item) return api::err::BadIndex;
    if (!p2) return api::err::BadParameter;
    *static_cast<std::uint32_t*>(p2) = flags_of(d, *item);
    return api::err::NoError;
}

// Words for the log, built from two bits only: both set gives "disabled, checked", neither gives
// "enabled". A change in another bit is logged with the same words as before.
std::string flags_text(std::uint32_t flags) {
    namespace mi = api::rec::menu_item_ref;
    std::string s = (flags & mi::FlagDisabled) ? "disabled" : "enabled";
    s += (flags & mi::FlagChecked) ? ", checked" : "";
    return s;
}

// The flags are replaced as a whole, not merged. A caller that wants to change one bit has to read
// the word first and write back the rest.
api::GSErrCode set_item_flags(HostState& d, void* p1, void* p2) {
    MenuItem* item = menu_item(d, p1);
    if (!item) return api::err::BadIndex;
    if (!p2) return api::err::BadParameter;
    std::uint32_t wanted = *static_cast<const std::uint32_t*>(p2);
    std::uint32_t& flags = flags_of(d, *item);
    // Setting the flags an item already has leaves no log line, so the log shows real changes
    // only.
    if (flags != wanted) {
        flags = wanted;
        d.add_log("menu item '" + text::utf8_from_ansi(item->title) + "' " + flags_text(wanted));
    }
    return api::err::NoError;
}

// p3 points to the size of the buffer at p2. It is read only; the length of the text is not handed
// back through it.
api::GSErrCode get_item_text(HostState& d, void* p1, void* p2, void* p3) {
    MenuItem* item = menu_item(d, p1);
    if (!item) return api::err::BadIndex;
    if (!p2 || !p3) return api::err::BadParameter;
    std::uint32_t size = *static_cast<const std::uint32_t*>(p3);
    if (size == 0) return api::err::BadParameter;
    text::write_c_field(p2, size, item->title);
    return api::err::NoError;
}

api::GSErrCode set_item_text(HostState& d, void* p1, void* p2) {
    MenuItem* item = menu_item(d, p1);
    if (!item) return api::err::BadIndex;
    if (!p2) return api::err::BadParameter;
    // The limit is one less than the buffer size, which leaves a place for the terminator.
    std::string title = text::read_c_field(p2, api::rec::menu_item_text::BufferSize - 1);
    if (title != item->title) {
        // The log line needs the old title, so it has to come before the assignment.
        d.add_log("menu item '" + text::utf8_from_ansi(item->title) + "' renamed '" + text::utf8_from_ansi(title) + "'");
        item->title = title;
    }
    return api::err::NoError;
}

// ---- progress window ----

std::string c_text(const void* p) { return p ? text::utf8_from_ansi(text::read_c_field(p, 1024)) : std::string(); }

// Title and phase count are both optional: a null p1 gives an empty title, a null p2 gives 0
// phases. Opening while a window is open is allowed and starts it afresh.
api::GSErrCode progress_open(HostState& d, void* p1, void* p2) {
    ProgressWindow& w = d.progress;
    std::string title = c_text(p1);
    std::uint16_t phases = p2 ? *static_cast<const std::uint16_t*>(p2) : 0;
    // Logged before the record is replaced, because w.open still tells here whether this is a
    // first opening or a reopening.
    d.add_log(std::string(w.open ? "progress reopened '" : "progress open '") + title + "' phases=" + std::to_string(phases));
    // Replacing the whole record also clears the phase text and the counters left by an earlier
    // window.
    w = ProgressWindow{true, title, phases, "", 0, 0, 0};
    d.progress_changed();
    return api::err::NoError;
}

// Starts a phase in the open window. The value goes back to 0 for each phase, while the updates
// counter is left alone and so runs on across phases until the next open.
api::GSErrCode progress_phase(HostState& d, void* p1, void* p2) {
    ProgressWindow& w = d.progress;
    if (!w.open) {
        d.add_log("progress phase refused: no progress window is open");
        return api::err::BadParameter;
    }
    w.phase = c_text(p1);
    w.maximum = p2 ? *static_cast<const std::uint32_t*>(p2) : 0;
    w.value = 0;
    d.add_log("progress phase '" + w.phase + "' max=" + std::to_string(w.maximum));
    d.progress_changed();
    return api::err::NoError;
}

api::GSErrCode progress_value(HostState& d, void* p1) {
    ProgressWindow& w = d.progress;
    if (!w.open) return api::err::BadParameter;
    if (!p1) return api::err::BadParameter;
    // The argument is a step, not a position: calls with 5 and then 10 leave the value at 15.
    w.value += *static_cast<const std::uint32_t*>(p1);
    ++w.updates;
    d.progress_changed();
    return api::err::NoError;
}

api::GSErrCode progress_cancelled(HostState& d) {
    // The open test comes first, so the user is not asked about a cancel while no window is open;
    // the answer is then NoError.
    if (d.progress.open && d.user->progress_cancel_requested()) return api::err::Cancelled;
    return api::err::NoError;
}

api::GSErrCode progress_close(HostState& d) {
    ProgressWindow& w = d.progress;
    if (!w.open) {
        d.add_log("progress close refused: no progress window is open");
        return api::err::BadParameter;
    }
    d.add_log("progress close '" + w.title + "'");
    // Only the open mark is cleared. Title, phase and counters stay readable as the last state
    // until the next open, and a second close is refused.
    w.open = false;
    d.progress_changed();
    return api::err::NoError;
}

// ---- plan inputs ----

struct Asked {
    // Stays false for each way an input can fail: no answer, a cancel or too few points. The input
    // may be used only when this is true.
    bool answered = false;
    PlanInput input;
};

// The common path of the four plan inputs: shows the prompt, takes the user's next answer, checks
// it and logs the outcome. Callers answer err::Cancelled when answered is false, and otherwise may
// rely on at least min_points points. The kind serves the log alone and brings its own quotes.
Asked ask(HostState& d, const char* kind, const std::string& prompt, std::size_t min_points) {
    Asked a;
    std::string shown = text::utf8_from_ansi(prompt);
    try {
        a.input = d.user->next_input(shown);
    } catch (const UnansweredInput& e) {
        // The exception ends here, so a script without an answer looks like a cancel to the
        // add-on; the log keeps the two apart.
        d.add_log(std::string("input ") + kind + " '" + shown + "' unanswered");
        return a;
    }
    // Tested before the point count, so a cancel that carries no points is logged as a cancel and
    // not as too few points.
    if (a.input.cancel) {
        d.add_log(std::string("input ") + kind + " '" + shown + "' cancelled");
        return a;
    }
    // A polygon asks for 2 points, so an answer with one point is logged as "2 point(s) needed, 1
    // given" and treated as a cancel.
    if (a.input.points.size() < min_points) {
        d.add_log(std::string("input ") + kind + " '" + shown + "' cancelled: " + std::to_string(min_points) +
                  " point(s) needed, " + std::to_string(a.input.points.size()) + " given");
        return a;
    }
    a.answered = true;
    std::string pts;
    for (const Point3& p : a.input.points) {
        char buf[96];
        // %g writes at most 13 characters a number here, so a point takes up to 46 with its
        // punctuation and fits the buffer. The log is rounded to six significant digits; the
        // points themselves are not.
        std::snprintf(buf, sizeof buf, " (%g, %g, %g)", p.x, p.y, p.z);
        pts += buf;
    }
    d.add_log(std::string("input ") + kind + " '" + shown + "':" + pts);
    return a;
}

// The prompt sits at the very start of each input record, which lets one helper serve all four
// inputs.
std::string prompt_of(const void* record) { return text::read_c_field(record, 256); }

// A point is three doubles in a row: with offset 40, x goes to 40, y to 48 and z to 56. get_point
// reads the same layout, so the two must change together.
void put_point(void* record, std::size_t offset, const Point3& p) {
    api::set<double>(record, offset, p.x);
    api::set<double>(record, offset + 8, p.y);
    api::set<double>(record, offset + 16, p.z);
}

Point3 get_point(const void* record, std::size_t offset) {
    return {api::get<double>(record, offset), api::get<double>(record, offset + 8), api::get<double>(record, offset + 16)};
}

api::GSErrCode point_input(HostState& d, void* rec) {
    if (!rec) return api::err::BadParameter;
    namespace pi = api::rec::point_input;
    Asked a = ask(d, "'IPOI'", prompt_of(rec), 1);
    if (!a.answered) return api::err::Cancelled;
    // When the answer holds several points the last one counts. The minimum of 1 passed to ask is
    // what allows back() here.
    put_point(rec, pi::Answer, a.input.points.back());
    // Clears the neighbour block, so that nothing the add-on left there is taken for part of the
    // answer.
    std::memset(api::at(rec, pi::Neighbour), 0, 32);
    return api::err::NoError;
}

api::GSErrCode line_input(HostState& d, void* rec) {
    if (!rec) return api::err::BadParameter;
    namespace li = api::rec::line_input;
    Asked a = ask(d, "'ILIN'", prompt_of(rec), 1);
    if (!a.answered) return api::err::Cancelled;
    const auto& pts = a.input.points;
    // The last two points become start and end: A, B, C gives B and C. With a single point the
    // start already in the record stays as it is.
    if (pts.size() >= 2) put_point(rec, li::Start, pts[pts.size() - 2]);
    put_point(rec, li::End, pts.back());
    return api::err::NoError;
}

api::GSErrCode arc_input(HostState& d, void* rec) {
    if (!rec) return api::err::BadParameter;
    namespace ai = api::rec::arc_input;
    Asked a = ask(d, "'IARC'", prompt_of(rec), 1);
    if (!a.answered) return api::err::Cancelled;
    // Centre and start come from the add-on; the user gives the end (a full answer of
    // centre, start and end gives its last point).
    put_point(rec, ai::End, a.input.points.back());
    // Only the end and this direction byte are written; the other fields of the record stay as the
    // add-on filled them.
    api::set<std::uint8_t>(rec, ai::Direction, a.input.reverse ? 1 : 0);
    return api::err::NoError;
}

api::GSErrCode polygon_input(HostState& d, void* rec) {
    if (!rec) return api::err::BadParameter;
    namespace po = api::rec::polygon_input;
    // Two clicked points are enough, because the first point from the record makes the third
    // corner.
    Asked a = ask(d, "'IPOL'", prompt_of(rec), 2);
    if (!a.answered) return api::err::Cancelled;
    // Entry 0 is unused; the outline starts at the add-on's first point, runs through the
    // clicked points and is closed by repeating the first point.
    std::vector<Point3> outline;
    outline.push_back(get_point(rec, po::FirstPoint));
    for (const Point3& p : a.input.points) outline.push_back(p);
    outline.push_back(outline.front());
    // One more than the outline, for the unused entry 0. Two clicks give an outline of 4 points,
    // so n is 5 and the block takes 80 bytes.
    const std::size_t n = outline.size() + 1;
    GSHandle coords = BMAllocateHandle(Int64(n * 16), ALLOCATE_CLEAR, 0);
    if (!coords) return ErrMemoryFull;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        // An entry is 16 bytes, x then y; z is dropped. The i + 1 skips entry 0, which stays zero
        // from the cleared allocation.
        api::set<double>(*coords, (i + 1) * 16, outline[i].x);
        api::set<double>(*coords, (i + 1) * 16 + 8, outline[i].y);
    }
    // The record is written only after the allocation has worked, so a failure leaves it
    // unchanged. The handle passes to the add-on and is not freed here.
    api::set<GSHandle>(rec, po::Coords, coords);
    // The count includes entry 0 and the repeated first point, so it is two more than the number
    // of distinct outline entries.
    api::set<std::int32_t>(rec, po::Count, std::int32_t(n));
    return api::err::NoError;
}

// ---- host user controls ----

// The kinds a dialog item can be made into (pens, layers and the other attribute pickers).
bool is_user_control_kind(std::uint32_t kind) { return kind <= 20 && kind != 16; }

// Checks and logs the request; no state of the control is kept. Dialog and item numbers start at
// 1, so a 0 in either is refused.
api::GSErrCode user_control_setup(HostState& d, const void* rec) {
    if (!rec) return api::err::BadParameter;
    namespace uc = api::rec::user_control;
    const auto kind = api::get<std::uint32_t>(rec, uc::Kind);
    const auto dialog = api::get<std::uint16_t>(rec, uc::DialogId);
    const auto item = api::get<std::uint16_t>(rec, uc::Item);
    const std::string what = "kind " + std::to_string(kind) + " on dialog " + std::to_string(dialog) + " item " +
                             std::to_string(item);
    if (!is_user_control_kind(kind) || dialog == 0 || item == 0) {
        d.add_log("user control refused: " + what);
        return api::err::BadParameter;
    }
    d.add_log("user control " + what);
    return api::err::NoError;
}

// The single entry for all interface codes. What p1, p2 and p3 mean depends on the code, and
// pointers that a code does not use are ignored. The handlers take a host reference, so the host
// must be found before the switch.
api::GSErrCode interface_call(api::ModuleHandle handle, std::uint32_t c, void* p1, void* p2, void* p3) {
    HostState* d = host_for(handle, "interface call");
    if (!d) return api::err::BadParameter;
    switch (c) {
    case code::GMIF: return get_item_flags(*d, p1, p2);
    case code::SMIF: return set_item_flags(*d, p1, p2);
    case code::GMIT: return get_item_text(*d, p1, p2, p3);
    case code::SMIT: return set_item_text(*d, p1, p2);
    case code::IPWD: return progress_open(*d, p1, p2);
    case code::SPRP: return progress_phase(*d, p1, p2);
    case code::IPRV: return progress_value(*d, p1);
    case code::CANC: return progress_cancelled(*d);
    case code::CPWD: return progress_close(*d);
    case code::IPOI: return point_input(*d, p1);
    case code::ILIN: return line_input(*d, p1);
    case code::IARC: return arc_input(*d, p1);
    case code::IPOL: return polygon_input(*d, p1);
    case code::SUCC: return user_control_setup(*d, p1);
    case code::OBJS: return object_settings_dialog(*d, p1);
    // A code without a case goes to the common handler for unsupported calls, which is given the
    // group name and the code.
    default: return unsupported(*d, "interface", c);
    }
}

}  // namespace

void bind_interface(api::FunctionTable& table) {
    put<api::fn::Dispatcher>(table, api::InterfaceCall, &interface_call);
}

}  // namespace host::services
