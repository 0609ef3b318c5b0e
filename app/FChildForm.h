#pragma once

#include "IQuestView.h"
#include "QuestForm.h"
#include "QuestSections.h"
#include "main.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CQBNFile;
class IQuestWindowHost;
class QMenu;
class QTabWidget;
class TCodePage;
class TQuestFindBar;
class TQuestHistory;
class TQuestLinesView;
class TQuestProblemsView;
class TQuestNameBox;
class TQuestReferencesView;
class TRecordPage;

// The quest window: one quest file, its "Quest Name" page and the seven record
// pages, and the window's "File" menu. The window keeps no record logic: each
// page event becomes (section, event) for QBN::EventDispatcher, run in one
// guard that shows a failure in the default error box. What the event changed
// reaches the window's parts as the quest announces it: the window mirrors
// the quest's Modified and has the frame show it; the undo history and the
// references subscribe to the quest themselves.
class TChildForm : public QWidget, public IQuestForm, public IMergedMenus, public IQuestDocument {
    Q_OBJECT
  public:
    // host is the frame (not owned; null for a window on its own).
    explicit TChildForm(IQuestWindowHost* host, QWidget* parent = nullptr);
    ~TChildForm() override;

    // IQuestForm.
    TPageControls PageControls(std::uint32_t section) override;
    IFieldEdit& FieldEdit(std::uint32_t section, std::size_t field) override;
    ISubRecordEditor& SubRecordEditor(int number) override;
    void ModifiedChanged(bool modified) override;

    // The quest has changed since it was created, opened or saved: the
    // quest's own Modified, mirrored.
    bool Modified() const { return FModified; }

    // Document life. OpenQuest returns false when the file could not be read:
    // the error has been shown and the window closes, since a window without
    // a quest has nothing to edit or save.
    void NewQuest();
    bool OpenQuest(const std::string& path);
    // Both return true once the quest is on disk.
    bool SaveQuest();
    bool SaveQuestAs();
    // The differences from the quest's own file, and from another quest file
    // chosen in the open dialog, each in a dialog of their own.
    void CompareWithSaved();
    void CompareWithFile();
    void MakeFileName();
    void SetQuestNameFromFile(const std::string& path);
    void UpdateDisplay();
    void UpdateCaption();
    void UpdateStatusBar();
    // The close question; true when the window may close.
    bool CloseQueryHandler();

    // Page events; Sender is a sheet, a list or a page button.
    void EnterSheet(QObject* Sender);
    void ExitSheet(QObject* Sender);
    void ListsClick(QObject* Sender);
    void InsertButtonsClick(QObject* Sender);
    void DeleteButtonsClick(QObject* Sender);
    void OKButtonsClick(QObject* Sender);
    void CancelButtonClick(QObject* Sender);
    // Insert and Delete on a list or an Insert/Delete button, whatever the
    // modifiers; the key still reaches the control.
    void TestKeys(QObject* Sender, int key);
    // 1, 4, 5, 7, 8, 9 or 10; raises Exception "Unknown Sender".
    int GetSectionNumber(const QObject* Sender) const;

    // The frame's side.
    QMenu* MergedFileMenu() const override { return FFileMenu; }
    QMenu* MergedEditMenu() const override;
    bool QuestModified() const override { return FModified; }
    bool CloseQuery() override { return CloseQueryHandler(); }
    void CloseAgreed() override { FCloseAgreed = true; }

    // The design size, or more when the pages need it.
    QSize sizeHint() const override;

    QMenu* FileMenu() const { return FFileMenu; }
    // The frame; null for a window on its own.
    IQuestWindowHost* Host() const { return FHost; }
    QTabWidget* Pages() const { return FPages; }
    TRecordPage* RecordPage(int section) const;
    TQuestNameBox* QuestNameBox() const { return FQuestNameBox; }
    CQBNFile* QBNFile() const { return FQBNFile.get(); }
    // What the sub-records refer to and what refers to each record.
    TQuestReferencesView* References() const { return FReferences; }
    const std::string& FileName() const { return FFileName; }
    // The undo history and its "&Edit" menu.
    TQuestHistory* History() const { return FHistory; }
    // The lines' names and filters, "Find", and "Problems".
    TQuestLinesView* Lines() const { return FLines; }
    TQuestFindBar* FindBar() const { return FFind; }
    TQuestProblemsView* Problems() const { return FProblems; }
    // view follows the window's quest from now on: it is attached to the
    // quest at once, when there is one, and to every later one.
    void AddQuestView(IQuestView* view);

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void BuildMenu();
    // The window's quest from now on; its history and references follow it.
    void SetQuest(std::unique_ptr<CQBNFile> quest);
    // The quest as it is now is on disk.
    void Saved();
    void WirePage(TRecordPage* page);
    // True when the event ran without a failure.
    bool PageEvent(QObject* Sender, std::int8_t event);
    // The record page on show when it holds field edits not yet stored.
    TRecordPage* PageWithEdits() const;
    // Runs action, showing a failure in the default error box, then refreshes
    // the status bar either way; true when action completed.
    bool Guarded(const std::function<void()>& action);
    void FocusChanged(QWidget* now);
    // The page step pages after (or before) the shown one, round the ends.
    void ShowPage(int step);
    // Puts the focus into the page on show: a record page's list, the quest
    // name box.
    void FocusShownPage();
    // After the window's activation: the focus back where it was in it.
    void TakeFocusBack();
    TRecordPage* PageHolding(const QObject* control) const;
    void CloseWindow();
    bool WriteTo(const std::string& path);
    // MakeFileName, keeping the current file's name when the rebuilt one
    // differs from it only in case.
    void MakeFileNameKeepingCase();

    IQuestWindowHost* FHost;
    std::unique_ptr<CQBNFile> FQBNFile;
    std::string FFileName;
    bool FModified = false;
    // The quest name as the box read it back after the quest was opened,
    // made or last saved: a different name now is a rename not yet saved.
    QString FStoredName;
    // Exit has asked the close question already.
    bool FCloseAgreed = false;

    QTabWidget* FPages;
    TQuestNameBox* FQuestNameBox;
    TCodePage* FCodes = nullptr;
    // The record pages in the order of PageSections.
    std::array<TRecordPage*, PageSections.size()> FRecordPages{};
    QMenu* FFileMenu;
    // The record page that holds the focus, as far as moves inside this
    // window tell; null on the "Quest Name" page and the tabs.
    TRecordPage* FFocusPage = nullptr;
    bool FFollowsActivation = false;
    // The widget of this window that had the focus last.
    QPointer<QWidget> FLastFocus;
    TQuestHistory* FHistory = nullptr;
    TQuestReferencesView* FReferences = nullptr;
    TQuestLinesView* FLines = nullptr;
    TQuestFindBar* FFind = nullptr;
    TQuestProblemsView* FProblems = nullptr;
    std::vector<IQuestView*> FViews;
};
