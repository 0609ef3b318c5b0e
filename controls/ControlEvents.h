#pragma once

#include "Exception.h"

#include <functional>

class QObject;

// The controls' own events are Qt signals named after them (OnChange,
// OnModified...) whose one argument is Sender, the control raising it:
//   connect(edit, &TLongHexEdit::OnModified, page, &TPage::FieldsChange);
// A control emits them from its own operations, never by relaying a signal
// of the Qt widget beneath it, so program changes and user changes stay
// apart. A handler given to a constructor has this type.
using TNotifyEvent = std::function<void(QObject* Sender)>;

// Raised when a list is asked for a selection it does not have.
LANTERN_DECLARE_EXCEPTION(ENotInitialized);

// Shows an exception as the application's default error box: its message and
// ".", caption "Lantern 95", error icon, OK.
void ShowDefaultError(const std::exception& error);

// Runs what a user action (key, click, pick) sets off. An exception raised on
// the way is shown by ShowDefaultError and goes no further, since Qt cannot
// carry exceptions through its event dispatch.
void RunUserAction(const std::function<void()>& action) noexcept;
