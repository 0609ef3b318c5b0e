#pragma once

#include <QGroupBox>

#include <cstdint>
#include <vector>

class QListView;
class TUsedByModel;

// "Used by" under a record page's fields: the Code records that refer to the
// record shown, one list line each; activating a line (double click, Enter)
// asks to go to that Code record.
class TUsedByList : public QGroupBox {
    Q_OBJECT
  public:
    explicit TUsedByList(QWidget* parent = nullptr);

    // One line per Code record, with its rank in the Codes section and the
    // sub-records (bit k - 1 for sub-record k) that make the reference; the
    // tooltip names them, since many Code records share a list line.
    struct TLine {
        std::uint32_t CodeRank = 0;
        QString Text;
        std::uint8_t Subs = 0;
        // Greyed after the text: what the Code record is.
        QString Note;
    };
    void SetLines(std::vector<TLine>&& lines);

    int LineCount() const;
    QString LineText(int row) const;
    QString LineTip(int row) const;
    QString LineNote(int row) const;
    std::uint32_t CodeRank(int row) const;
    QListView* View() const { return FView; }

  signals:
    void GoToCode(std::uint32_t codeRank);

  private:
    QListView* FView;
    TUsedByModel* FModel;
};
