#include "TLanternApplication.h"

#include "Exception.h"
#include "MessageBox.h"

#include <exception>
#include <string>

TLanternApplication::TLanternApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Lantern 95"));
    setApplicationDisplayName(QStringLiteral("Lantern 95"));
}

void TLanternApplication::ShowException(const char* message) {
    ShowMessageBox(std::string(message) + ".", "Lantern 95", TMsgIcon::Error, TMsgButtons::OK);
}

bool TLanternApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const Exception& e) {
        ShowException(e.Message().c_str());
    } catch (const std::exception& e) {
        ShowException(e.what());
    }
    return false;
}
