#pragma once

#include "Exception.h"
#include "QtText.h"

#include <QObject>
#include <QSignalSpy>
#include <QString>

// The message of what f raises, or an empty text when it raises nothing.
template <class F> QString ErrorOf(F&& f) {
    try {
        f();
    } catch (const Exception& e) {
        return ToQString(e.Message());
    }
    return QString();
}

// Whether every call a spy recorded names this Sender.
inline bool AllFrom(const QSignalSpy& spy, const QObject* sender) {
    for (const QList<QVariant>& call : spy)
        if (call.value(0).value<QObject*>() != sender)
            return false;
    return true;
}
