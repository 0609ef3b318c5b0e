#pragma once

#include "TDropDownBox.h"

// A value list whose entries and initial text are fixed when it is made: the
// common part of the quest-name lists and the coded lists.
class TFixedList : public TDropDownBox {
    Q_OBJECT

  public:
    TFixedList(QWidget* owner, QStringList entries, const QString& initialText, int width);

    void FillEntries() override;
    void SetInitialText() override;

  protected:
    // How the quest name box places its lists: width, parent, position, the
    // handler of OnChange.
    void PlaceAsPart(int width, QWidget* parent, int top, int left, TNotifyEvent onChange);

  private:
    QStringList FEntries;
    QString FInitialText;
};
