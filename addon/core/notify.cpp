// Alerts shown through the host's modal alert box: plain messages, warnings and yes/no questions.
#include "core/notify.h"

#include "core/localised_strings.h"
#include "platform/dg/DG.hpp"
#include "core/string_utils.h"

namespace Archi_frame {

// Static, so it needs no object: show and ask hand it the object's kind and title, while alert
// hands it its caller's.
std::int32_t Archi_notify::alert_dialog(std::int16_t kind, const std::string& large_text,
                                        const std::string& small_text, const std::string& guide_text,
                                        const std::string& button1, const std::string& button2,
                                        const std::string& button3) {
    // Texts that trim to nothing are absent; the others go as they stand.
    const std::u16string guide = to_unicode(guide_text);
    // DGAlert receives raw pointers into these strings and the other converted texts, so all of
    // them have to stay alive until the call returns.
    const std::u16string buttons[3] = {to_unicode(button1), to_unicode(button2), to_unicode(button3)};
    // Tested on the narrow text before any pointer is chosen: " \t" trims to nothing and is passed
    // as null, while "\n" counts as present because line feeds are not trimmed here.
    auto present = [](const std::string& text) { return !trim_string(text, false).empty(); };
    const std::u16string large = to_unicode(large_text);
    const std::u16string small = to_unicode(small_text);
    const short pressed =
        DGAlert(kind, large.c_str(), small.c_str(), present(guide_text) ? guide.c_str() : nullptr,
                present(button1) ? buttons[0].c_str() : nullptr, present(button2) ? buttons[1].c_str() : nullptr,
                present(button3) ? buttons[2].c_str() : nullptr);
    return static_cast<std::int32_t>(static_cast<std::int16_t>(pressed));
}

std::int32_t Archi_notify::show(const std::string& text) { return alert_dialog(kind_, title_, text, "", "OK", "", ""); }

// The guide text is fixed as empty, so the host gets null for it.
std::int32_t Archi_notify::alert(std::int16_t kind, const std::string& title, const std::string& text,
                                 const std::string& button1, const std::string& button2, const std::string& button3) {
    return alert_dialog(kind, title, text, "", button1, button2, button3);
}

// "OK" is the first button, hence number 1; any other answer counts as no.
bool Archi_notify::ask(const std::string& text) { return alert_dialog(kind_, title_, text, "", "OK", "Cancel", "") == 1; }

}  // namespace Archi_frame
