/*
 * Runs the program from start-up to exit: it builds the forms, wires the frame's commands to them,
 * runs the message loop and takes the forms down again. FForms owns the forms while global
 * pointers give access to them, and DestroyForms keeps the two in step. Exceptions are turned into
 * an error box at three places: around each event, around work passed to Guard, and around Run.
 */
#include "TLanternApplication.h"

#include "AppPath.h"
#include "COptions.h"
#include "Exception.h"
#include "FAbout.h"
#include "FChildForm.h"
#include "FHashForm.h"
#include "FNotImplemented.h"
#include "FOptionsForm.h"
#include "FUpdateForm.h"
#include "MessageBox.h"
#include "QtText.h"
#include "QuestFileOpening.h"
#include "TFramePlacement.h"
#include "THashEdit.h"
#include "THelpViewer.h"
#include "TModalRunner.h"
#include "TQuestWindowCommands.h"
#include "main.h"

#include <QFile>

#include <exception>
#include <string>

TLanternApplication::TLanternApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Lantern 95"));
    setApplicationDisplayName(QStringLiteral("Lantern 95"));
}

// The forms are widgets and must be gone before the QApplication base is destroyed; after a normal
// Run this finds nothing left.
TLanternApplication::~TLanternApplication() {
    DestroyForms();
}

// Adds the full stop itself, so messages should come without one.
void TLanternApplication::ShowException(const char* message) {
    ShowMessageBox(std::string(message) + ".", "Lantern 95", TMsgIcon::Error, TMsgButtons::OK);
}

bool TLanternApplication::Guard(const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const Exception& e) {
        ShowException(e.Message().c_str());
    } catch (const std::exception& e) {
        ShowException(e.what());
    }
    return false;
}

// After an exception the event counts as not handled. Types other than the two caught here pass
// through.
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

// Starts by clearing earlier forms, so it can be called again. Each form enters FForms right after
// its construction, which lets the catch block remove a half-built set.
void TLanternApplication::CreateForms(const std::string& dataFolder) {
    DestroyForms();
    try {
        auto* mainForm = new TMainForm(dataFolder);
        FForms.emplace_back(mainForm);
        MainForm = mainForm;
        HashForm = new THashForm(MainForm);
        FForms.emplace_back(HashForm);
        NotImplemented = new TNotImplemented(MainForm);
        FForms.emplace_back(NotImplemented);
        About = new TAbout(MainForm);
        FForms.emplace_back(About);
        OptionsForm = new TOptionsForm(MainForm);
        FForms.emplace_back(OptionsForm);
        UpdateForm = new TUpdateForm(MainForm->HashList(), MainForm);
        FForms.emplace_back(UpdateForm);
        // "&New" and "&Open Quest" make quest windows; the frame owns them.
        new TQuestWindowCommands(*MainForm);
        // Drops of quest files and the recent list; both belong to the frame.
        InstallQuestFileOpening(*MainForm);
        MainForm->SetCommand(TFrameCommand::ComputeHash, [] {
            HashForm->ClearTarget();
            HashForm->ShowTool();
        });
        HashForm->SetHashList(&MainForm->HashList());
        // The handler outlives any one form, so it reads the global pointer at each call and does
        // nothing while that is null.
        THashEdit::SetNameHashHandler([](std::uint32_t hash) {
            if (HashForm)
                HashForm->NameHash(hash);
        });
        MainForm->SetCommand(TFrameCommand::UpdateHashDatabase, [] {
            UpdateForm->Prepare();
            RunModal(*UpdateForm);
        });
    } catch (...) {
        DestroyForms();
        throw;
    }
}

void TLanternApplication::DestroyForms() {
    // Children of the main window go before it, so each is deleted once.
    while (!FForms.empty())
        FForms.pop_back();
    THashEdit::SetNameHashHandler({});
    UpdateForm = nullptr;
    OptionsForm = nullptr;
    About = nullptr;
    NotImplemented = nullptr;
    HashForm = nullptr;
    MainForm = nullptr;
}

int TLanternApplication::Run() {
    return Run(DataFolder());
}

int TLanternApplication::Run(const std::string& dataFolder) {
    try {
        // Set before the forms exist, so help asked for from any of them uses this folder.
        THelpViewer::SetHelpFolder(PathToQString(dataFolder) + QStringLiteral("help/"));
        CreateForms(dataFolder);
        // A tool window left open must not keep the program running.
        setQuitOnLastWindowClosed(false);
        // Queued, so quit runs from the event loop after the code that emitted FrameClosed has
        // returned.
        connect(MainForm, &TMainForm::FrameClosed, this, &QCoreApplication::quit,
                Qt::QueuedConnection);
        // Room for a quest window whole, measured on one.
        new TFramePlacement(
            *MainForm, [] { return TChildForm(nullptr).sizeHint(); }, COptions::DefaultFileName);
        MainForm->show();
        // The start-up box had the focus; without a window manager to hand
        // it back, the frame's shortcuts would not work until a click.
        MainForm->activateWindow();
        OpenQuestFiles(*MainForm, FStartupFiles);
        const int result = exec();
        DestroyForms();
        return result;
    } catch (const Exception& e) {
        ShowException(e.Message().c_str());
    } catch (const std::exception& e) {
        ShowException(e.what());
    }
    // Also reached when CreateForms has already cleaned up; a second DestroyForms on an empty list
    // is harmless.
    DestroyForms();
    return 1;
}
