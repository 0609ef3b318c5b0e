#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// Beside a sub-record row of the Codes page: what the row points to (the
// target's list line and the name behind its hash, or a note such as "(no such
// record)") and a "Go to" button for a target there is to go to. The text
// comes from whoever resolves the reference; the label only shows it in the
// look it is given.
class TReferenceLabel : public QWidget {
    Q_OBJECT
  public:
    enum class TLook {
        Target,  // one record: its list line and name
        Note,    // not a record, and not a fault: a constant, the start-up
        Problem, // a reference that matches no record, or several
    };

    explicit TReferenceLabel(QWidget* parent = nullptr);

    // canGoTo enables "Go to".
    void Show(const QString& text, TLook look, bool canGoTo);

    QString Text() const;
    TLook Look() const { return FLook; }
    QLabel* TextLabel() const { return FText; }
    QPushButton* GoToButton() const { return FGoTo; }

  signals:
    // "Go to" was clicked.
    void GoTo();

  private:
    QLabel* FText;
    QPushButton* FGoTo;
    TLook FLook = TLook::Note;
};
