/*
 * Reports what a user action throws: RunUserAction passes a std::exception to ShowDefaultError and
 * stands in an "Unknown error" Exception for other thrown types.
 */
#include "ControlEvents.h"

#include "MessageBox.h"

void ShowDefaultError(const std::exception& error) {
    const auto* own = dynamic_cast<const Exception*>(&error);
    std::string message = own ? own->Message() : std::string(error.what());
    ShowMessageBox(message + ".", "Lantern 95", TMsgIcon::Error, TMsgButtons::OK);
}

void RunUserAction(const std::function<void()>& action) noexcept {
    try {
        action();
    } catch (const std::exception& error) {
        // Without this inner try, a throwing box would end the program through noexcept.
        try {
            ShowDefaultError(error);
        } catch (...) {
            // A failing error box has nowhere left to report to.
        }
    } catch (...) {
        try {
            ShowDefaultError(Exception("Unknown error"));
        } catch (...) {
        }
    }
}
