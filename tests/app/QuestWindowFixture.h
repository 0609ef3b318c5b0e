#pragma once

// What the quest window tests share: a frame standing in for the main window,
// quest files built by the command-line tool from JSON documents (so expected
// files never come from the window itself), and helpers that act as a user.

#include "FChildForm.h"
#include "FileDialog.h"
#include "MessageBox.h"
#include "TCodeList.h"
#include "THashList.h"
#include "TModalRunner.h"
#include "TQuestWindowHost.h"
#include "main.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Counts what a quest window asks of its frame.
class TRecordingHost : public IQuestWindowHost {
  public:
    TRecordingHost();
    void NewQuestWindow() override { ++News; }
    void OpenQuestWindow() override { ++Opens; }
    void ExitApplication() override { ++Exits; }
    void RefreshStatusBar() override { ++Refreshes; }
    THashList* HashList() override { return &Hashes; }
    TCodeList* CodeList() override { return Codes.get(); }

    int News = 0, Opens = 0, Exits = 0, Refreshes = 0;
    THashList Hashes;
    // Replaceable before a window is made.
    std::unique_ptr<TCodeList> Codes;
};

namespace QuestFiles {

// The fixture document with a symbol table: one record per kind, two codes.
QJsonObject Fixture();
// A document without records.
QJsonObject Empty();
// The fixture document without its symbol table.
QJsonObject WithoutSymbols();
// WithoutSymbols with count copies of its one NPC, indexes 258 up.
QJsonObject WithNPCs(int count);
// A sub-record naming section code kind (Item 0, NPC 3, Location 4, Timer 6,
// Mob 7, State 9) with an index, as the editor writes it.
QJsonObject Sub(std::uint32_t kind, std::uint32_t index);
// document with one field of one record of section set to value.
QJsonObject WithField(QJsonObject document, const char* section, int record, const char* field,
                      qint64 value);
// Builds path from document with `lantern-qbn import`; fails the test when the
// tool refuses it.
bool Import(const QJsonObject& document, const QString& path);
QByteArray Read(const QString& path);
// The canonical file at from rewritten with its sections in the order
// 10, 9, ..., 1 (the header's offsets pointing at them) to path.
bool Reversed(const QString& from, const QString& path);

} // namespace QuestFiles

// A test's own quest window on a recording host, its files in a temporary
// folder, its boxes and dialogs answered by the test. The test makes Window;
// StopWindow discards its changes and closes it.
class TQuestWindowCommands;

// A frame standing in for the main window, shown and active, with its quest
// window commands; the current folder is a temporary one and every box, dialog
// and modal form is answered by the test. install adds more of the frame's
// commands before it is shown. StopFrame discards the windows' changes.
class TFrameFixture {
  protected:
    bool StartFrame(const std::function<void(TMainForm&)>& install = {});
    void StopFrame();

    QString PathOf(const QString& name) const { return Dir->filePath(name); }
    QList<TChildForm*> Windows() const;
    // The frame's "&Open Quest", its dialog answered with path: the window it
    // made active, or none.
    TChildForm* OpenThroughFrame(const QString& path);
    // What the tool builds of document (in expected/e.qbn), to compare a
    // saved file with.
    QByteArray Expected(const QJsonObject& document) const;

    std::unique_ptr<QTemporaryDir> Dir;
    QString PreviousFolder;
    std::unique_ptr<TAnsweringModalRunner> Runner;
    std::unique_ptr<TRecordingMessageBox> Boxes;
    std::unique_ptr<TAnsweringFileDialog> Dialogs;
    std::unique_ptr<TMainForm> Frame;
    TQuestWindowCommands* Commands = nullptr;
};

class TWindowFixture {
  protected:
    void StartWindow();
    void StopWindow();

    std::unique_ptr<QTemporaryDir> Dir;
    std::unique_ptr<TRecordingHost> Host;
    std::unique_ptr<TRecordingMessageBox> Boxes;
    std::unique_ptr<TAnsweringFileDialog> Dialogs;
    TChildForm* Window = nullptr;
};

// The field of a page by its name.
template <class T> T* Field(QWidget* window, const char* name) {
    return window->findChild<T*>(QString::fromLatin1(name));
}

class QListView;
class QTabWidget;

namespace User {

// Shows the window and makes it the active one, so focus moves are real.
bool Show(QWidget* window);
// Clicks the tab of the page with that caption.
void ClickTab(QTabWidget* pages, const QString& caption);
// Clicks line row of a list (scrolled into view first).
void ClickLine(QListView* list, int row);
// Puts the cursor at the start of a hex edit and types the digits over it.
void TypeHex(QWidget* edit, const QString& digits);
// The digits a hex edit holds, without its literal characters.
QString HexText(QWidget* edit);

} // namespace User
