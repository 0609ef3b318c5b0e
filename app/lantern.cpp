// Start-up: the application object, the main window, the message loop.

#include "AppPath.h"
#include "Exception.h"
#include "TLanternApplication.h"
#include "TQtMessageBox.h"
#include "main.h"

#include <exception>

int main(int argc, char** argv) {
    if (argc > 0 && argv[0])
        SetExecutablePath(argv[0]);
    TLanternApplication application(argc, argv);
    TQtMessageBox messageBox;
    IMessageBox* previous = SetMessageBoxService(&messageBox);
    int result = 1;
    try {
        TMainForm mainForm;
        MainForm = &mainForm;
        messageBox.SetParent(&mainForm);
        mainForm.show();
        result = application.exec();
        MainForm = nullptr;
    } catch (const Exception& e) {
        TLanternApplication::ShowException(e.Message().c_str());
    } catch (const std::exception& e) {
        TLanternApplication::ShowException(e.what());
    }
    SetMessageBoxService(previous);
    return result;
}
