// Headless alerts and message dialogs, answered by the installed user driver.
#include "platform/dg/DG.hpp"

#include <stdexcept>

#include "platform/gsroot/GSCharCode.hpp"

namespace DG {

UserDriver::~UserDriver() = default;

namespace {

// The user when nobody is installed: presses the first button, closes every dialog.
class DefaultDriver final : public UserDriver {
public:
    short AnswerAlert(const Alert&) override { return 1; }
};

struct State {
    DefaultDriver fallback;
    UserDriver* driver = nullptr;
    std::vector<Alert> alerts;
    std::vector<MessageDialog> dialogs;
};

State& TheState() {
    static auto* state = new State();  // outlives static destructors that may still show alerts
    return *state;
}

UserDriver& Driver() {
    State& s = TheState();
    return s.driver != nullptr ? *s.driver : s.fallback;
}

}  // namespace

void SetUserDriver(UserDriver* driver) { TheState().driver = driver; }

UserDriver* GetUserDriver() { return &Driver(); }

void ShowMessageDialog(const MessageDialog& dialog) {
    TheState().dialogs.push_back(dialog);
    Driver().MessageDialogShown(dialog);
}

const std::vector<Alert>& ShownAlerts() { return TheState().alerts; }
const std::vector<MessageDialog>& ShownMessageDialogs() { return TheState().dialogs; }

void ClearShown() {
    TheState().alerts.clear();
    TheState().dialogs.clear();
}

// Records the alert, asks the user and checks the answer against the buttons shown.
static std::size_t AskAlert(const Alert& alert) {
    TheState().alerts.push_back(alert);
    short answer = Driver().AnswerAlert(alert);
    if (answer < 1 || static_cast<std::size_t>(answer) > alert.buttons.size()) {
        throw std::logic_error("alert \"" + GS::UTF16ToUTF8(alert.largeText) + "\" was answered with button " +
                               std::to_string(answer) + ", but it shows " + std::to_string(alert.buttons.size()) +
                               (alert.buttons.size() == 1 ? " button" : " buttons"));
    }
    return static_cast<std::size_t>(answer);
}

}  // namespace DG

short DGAlert(short type, const char16_t* largeText, const char16_t* smallText, const char16_t* guideText,
              const char16_t* button1, const char16_t* button2, const char16_t* button3) {
    DG::Alert alert;
    alert.type = type;
    if (largeText != nullptr) alert.largeText = largeText;
    if (smallText != nullptr) alert.smallText = smallText;
    if (guideText != nullptr) alert.guideText = guideText;
    // The buttons shown, and for each the number of the argument that named it, so that
    // the answer comes back as that number also when an earlier button is absent.
    short numbers[3] = {1, 0, 0};
    const char16_t* given[3] = {button1, button2, button3};
    for (short i = 0; i < 3; ++i) {
        if (given[i] == nullptr) continue;
        numbers[alert.buttons.size()] = static_cast<short>(i + 1);
        alert.buttons.emplace_back(given[i]);
    }
    // An alert must be closable: without any named button the host shows its "OK" as button 1.
    if (alert.buttons.empty()) alert.buttons.emplace_back(u"OK");
    return numbers[DG::AskAlert(alert) - 1];
}
