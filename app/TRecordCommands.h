#pragma once

#include "IQuestView.h"
#include "QuestRecordTransfer.h"

#include <QObject>

#include <cstdint>
#include <optional>
#include <string>

class CQBNFile;
class QAction;
class QMenu;
class TChildForm;
class TRecordPage;

// The record commands of a quest window's "&Edit" menu: "&Copy Record"
// (Ctrl+C), "Copy &with References" (Ctrl+Shift+C), "&Paste Records"
// (Ctrl+V), "&Duplicate Record" (Ctrl+D) and "Change &Index...".
//
// Each acts on the record page on show, unless the focus is in one of its
// text or hex fields, whose Ctrl+C and Ctrl+V stay their own. Copy takes the
// lines selected in the page's list (the current one when none is), with
// references also the Code records that use them and what those name, and
// puts them on the clipboard as JSON, as text and as RecordsMimeType. Paste
// takes such records (or a whole quest's export) from the clipboard into the
// window's quest before the current line of each section; Duplicate copies
// the current record to just after it, leaving the clipboard;
// Change Index gives the current record a new Index, with every reference.
// Edits on the page not yet confirmed are confirmed first, as OK would. Each
// change is one step of the undo history; a refusal shows a box and changes
// nothing.
class TRecordCommands : public QObject, public IQuestView {
    Q_OBJECT
  public:
    // Adds the items to menu; window owns the object.
    TRecordCommands(TChildForm& window, QMenu& menu);

    void Attach(CQBNFile* quest) override { FQuest = quest; }

    void Copy(bool withReferences);
    void Paste();
    void Duplicate();
    void ChangeIndex();

  private:
    // The page the commands act on, or null.
    TRecordPage* TargetPage() const;
    int SectionOf(const TRecordPage& page) const;
    // The selected record lines of the page (the current one when none is).
    TRecordSelection Selected(TRecordPage& page) const;
    // Confirms the page's pending edits; false when that failed (shown).
    bool ConfirmEdits(TRecordPage& page);
    // The 0-based rank of the section's current record, if it has one.
    std::optional<std::uint32_t> CurrentRank(std::uint32_t section) const;
    void PasteAt(TRecordPage& page, const CQBNFile& records, const std::string& caption,
                 const TPastePlaces& places);

    TChildForm& FWindow;
    CQBNFile* FQuest = nullptr;
};
