// Start-up: the application object, its forms, the message loop.

#include "AppPath.h"
#include "TLanternApplication.h"
#include "TQtFileDialog.h"
#include "TQtMessageBox.h"

int main(int argc, char** argv) {
    if (argc > 0 && argv[0])
        SetExecutablePath(argv[0]);
    TLanternApplication application(argc, argv);
    TQtMessageBox messageBox;
    IMessageBox* previous = SetMessageBoxService(&messageBox);
    TQtFileDialog fileDialog;
    IFileDialog* previousDialog = SetFileDialogService(&fileDialog);
    const int result = application.Run();
    SetFileDialogService(previousDialog);
    SetMessageBoxService(previous);
    return result;
}
