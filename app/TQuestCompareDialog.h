#pragma once

#include "QuestDiff.h"

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;

// The differences between another version of a quest (a file) and the quest
// of a window, one line each as diff prints them. A line of a record the
// window's quest holds goes to it (Enter or a double click); a removed record
// goes to its page. Closes with Escape or "Close".
class TQuestCompareDialog : public QDialog {
    Q_OBJECT
  public:
    // against names the other version in the dialog ("the saved file", a
    // path).
    TQuestCompareDialog(const QString& caption, const QString& against,
                        std::vector<TQuestDifference> differences, QWidget* parent);

    QListWidget* Lines() const { return FLines; }
    QLabel* Summary() const { return FSummary; }
    const std::vector<TQuestDifference>& Differences() const { return FDifferences; }

  signals:
    // The record of section at rank (1-based) in the window's quest; rank 0
    // for the section's page alone.
    void GoToRecord(std::uint32_t section, std::uint32_t rank);

  private:
    void Activated(QListWidgetItem* item);

    std::vector<TQuestDifference> FDifferences;
    QLabel* FSummary;
    QListWidget* FLines;
};

class TChildForm;

// Compares the quest file at path with window's quest as it is in memory (its
// stored records; fields not yet stored with "OK" are not part of it) and
// shows the dialog, titled caption, or an error box when either cannot be
// read. Returns the dialog (owned by the window, deleted when closed), or
// null.
TQuestCompareDialog* ShowQuestComparison(TChildForm& window, const std::string& path,
                                         const QString& caption, const QString& against);
