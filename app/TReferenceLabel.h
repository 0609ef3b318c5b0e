#pragma once

#include <QWidget>

class QAbstractButton;
class QLabel;

// Under a sub-record row of the Codes page: what the row points to (the
// target's list line and the name behind its hash, or a note such as "(no such
// record)") and a "Go to" button for a target there is to go to. The text
// comes from whoever resolves the reference; the label only shows it in the
// look it is given, shortened with "..." when the row is too narrow (the
// tooltip holds it whole).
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
    // Room left of the text, to line it up with the row's columns.
    void SetIndent(int pixels);

    // The whole text.
    QString Text() const { return FFull; }
    TLook Look() const { return FLook; }
    QLabel* TextLabel() const { return FText; }
    QAbstractButton* GoToButton() const { return FGoTo; }

  signals:
    // "Go to" was clicked.
    void GoTo();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Elide();

    QLabel* FText;
    QAbstractButton* FGoTo;
    QString FFull;
    TLook FLook = TLook::Note;
};
