// The host's dialog library, headless. Alerts and dialogs are answered by the user driver
// that the host installs (its scripted user); every shown alert and dialog is recorded.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gsroot/GSTypes.hpp"

// Alert kinds as the add-on passes them.
constexpr short DG_ERROR = -1;
constexpr short DG_WARNING = -2;
constexpr short DG_INFORMATION = -3;

// A modal alert. Null texts are absent; an absent button is not shown (with no button
// at all, "OK" is shown as button 1). Returns the number (1, 2 or 3) of the argument that
// named the button the user pressed. A user answer outside the buttons shown throws
// std::logic_error naming the alert.
GSROOT_EXPORT short DGAlert(short type, const char16_t* largeText, const char16_t* smallText,
                            const char16_t* guideText, const char16_t* button1, const char16_t* button2,
                            const char16_t* button3);

namespace DG {

struct Alert {
    short type = 0;
    std::u16string largeText, smallText, guideText;
    std::vector<std::u16string> buttons;  // the buttons shown, in order
};

// A message dialog the add-on shows (the internal-error dialog until the dialog
// framework builds it from items): its title and its text.
struct MessageDialog {
    std::u16string title;
    std::u16string text;
};

// The user: answers what the add-on asks. The host's scripted user implements it.
class GSROOT_EXPORT UserDriver {
public:
    virtual ~UserDriver();
    // The button pressed for an alert (1-based, within the buttons shown).
    virtual short AnswerAlert(const Alert& alert) = 0;
    // A message dialog was shown and closed by the user.
    virtual void MessageDialogShown(const MessageDialog& dialog) {}
};

// Installs the user (not owned); null restores the default, which presses button 1.
GSROOT_EXPORT void SetUserDriver(UserDriver* driver);
GSROOT_EXPORT UserDriver* GetUserDriver();

// Shows a modal message dialog through the user driver.
GSROOT_EXPORT void ShowMessageDialog(const MessageDialog& dialog);

// What was shown since the last Clear, in order (for tests and the host's report).
GSROOT_EXPORT const std::vector<Alert>& ShownAlerts();
GSROOT_EXPORT const std::vector<MessageDialog>& ShownMessageDialogs();
GSROOT_EXPORT void ClearShown();

}  // namespace DG
