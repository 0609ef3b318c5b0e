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

    // One line per Code record, with its rank in the Codes section; Tip is
    // the line's tooltip (which Code record, which sub-records), since many
    // Code records share a list line.
    struct TLine {
        std::uint32_t CodeRank = 0;
        QString Text;
        QString Tip;
    };
    void SetLines(std::vector<TLine>&& lines);

    int LineCount() const;
    QString LineText(int row) const;
    QString LineTip(int row) const;
    std::uint32_t CodeRank(int row) const;
    QListView* View() const { return FView; }

  signals:
    void GoToCode(std::uint32_t codeRank);

  private:
    QListView* FView;
    TUsedByModel* FModel;
};
