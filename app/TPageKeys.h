#pragma once

#include <QObject>

class QKeyEvent;
class QLabel;
class TChildForm;
class TRecordPage;

// The keys of a quest window's record pages, seen before any widget or
// shortcut of the application gets them:
// - a field label's Alt+letter moves the focus to its field whenever the
//   focus is inside that page, ahead of the menu bar's letters (Alt+T is
//   "&Type" there, "&Tools" elsewhere). The labels' own shortcuts are off
//   (TRecordPage), so outside the record pages the letters are the menus'.
// - Enter and Escape that a field control leaves unused press the page's
//   "OK" and "Cancel". A drop-down list that is open gets them first, as do
//   boxes that use them themselves.
class TPageKeys : public QObject {
  public:
    explicit TPageKeys(TChildForm& window);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The record page of this window that holds widget, or null.
    TRecordPage* PageOf(QObject* widget) const;
    // The label of page whose letter is the key, or null.
    static QLabel* LabelFor(const TRecordPage* page, const QKeyEvent* key);
    bool EnterOrEscape(TRecordPage* page, QObject* watched, const QKeyEvent* key);

    TChildForm& FWindow;
};
