// Start-up: the application object, its forms, the message loop.

#include "AppPath.h"
#include "CommandLine.h"
#include "TLanternApplication.h"
#include "TQtFileDialog.h"
#include "TQtMessageBox.h"

#include "Process.h"

#include <iostream>

int main(int argc, char** argv) {
    // The data files are looked for beside the path we were run by.
    if (argc > 0 && argv[0])
        SetExecutablePath(StartedAs(argv[0]));
    // A save beyond the file-size limit then fails as a reported error,
    // leaving the quest as it was, instead of ending the editor.
    PrepareProcess();
    // Before the application object, which needs a display.
    const TCommandLine early = ParseCommandLine(ArgumentsOf(Utf8Arguments(argc, argv)));
    if (early.Action == TCommandLine::TAction::Help) {
        std::cout << CommandLineHelp();
        return 0;
    }
    if (early.Action == TCommandLine::TAction::Version) {
        std::cout << VersionText();
        return 0;
    }
    TLanternApplication application(argc, argv);
    // Qt has taken its own options out of argv by now.
    const TCommandLine line = ParseCommandLine(ArgumentsOf(Utf8Arguments(argc, argv)));
    if (line.Action == TCommandLine::TAction::Error) {
        std::cerr << "lantern: " << line.Error << "\nTry 'lantern --help' for more information.\n";
        return 2;
    }
    application.SetStartupFiles(line.Files);
    TQtMessageBox messageBox;
    IMessageBox* previous = SetMessageBoxService(&messageBox);
    TQtFileDialog fileDialog;
    IFileDialog* previousDialog = SetFileDialogService(&fileDialog);
    const int result = application.Run();
    SetFileDialogService(previousDialog);
    SetMessageBoxService(previous);
    return result;
}
