#pragma once

#include <QApplication>

// The application object. Exceptions that reach the event loop end up in its
// default error box (the message and "." under the caption "Lantern 95"),
// after which the program goes on with the next event.
class TLanternApplication : public QApplication {
  public:
    TLanternApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    static void ShowException(const char* message);
};
