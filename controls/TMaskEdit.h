#pragma once

#include "CEditMask.h"
#include "ControlEvents.h"

#include <QLineEdit>
#include <QMenu>

#include <functional>
#include <memory>

// A one-line edit whose text follows an edit mask (see CEditMask for the
// masks it takes): literal characters stay in place, typing overwrites the
// positions, the caret skips literals and an unfilled position shows "_".
//
// Text is the value text (the positions without the literals); EditText is
// what is shown. Set the text through SetText: a text put in with QLineEdit's
// own setText is read back through the mask as if the program had set it.
//
// Events: OnChange is emitted after every change of the text, the user's or the
// program's (SetText with the text already there changes nothing and emits
// nothing). The modified flag is set by the user's typing, deleting, cutting
// and pasting (also with the middle button, from the X selection) and by text
// an input method commits, and cleared when the program sets the text. A
// paste or a commit is one change, however many characters it holds.
class TMaskEdit : public QLineEdit {
    Q_OBJECT

  public:
    // Raises Exception for a mask CEditMask does not take.
    explicit TMaskEdit(const QString& editMask, QWidget* parent = nullptr);

    QString EditMask() const;
    // Keeps the value text as far as the new mask takes it.
    void SetEditMask(const QString& editMask);

    QString Text() const;
    void SetText(const QString& valueText);
    QString EditText() const;

    bool Modified() const { return FModified; }
    void SetModified(bool modified) { FModified = modified; }

    // The edit's context menu, whose Cut and Paste go through the mask as
    // typing does; a control may add its own items before showing it.
    std::unique_ptr<QMenu> CreateContextMenu();

  signals:
    void OnChange(QObject* Sender);

  protected:
    // The change notification; the base emits OnChange.
    virtual void Change();
    // Sees every typed or pasted character before the mask does; returns
    // false to drop it, or may replace it. The base keeps every character.
    virtual bool FilterKey(char& c);

    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    using TEditStep = std::function<std::optional<std::size_t>(CEditMask&, CEditMask::TRange)>;

    CEditMask::TRange Selection() const;
    // Applies a user's edit; a refused edit changes nothing.
    void UserEdit(const TEditStep& step);
    void UserType(const QString& text);
    void UserPaste(const QString& text);
    // Text committed by an input method: typed, as one change.
    void UserCommit(const QString& text);
    void UserCut();
    void ProgramChange(const std::string& shownBefore);
    void Show(std::size_t caret);
    void ExternalTextChange(const QString& text);

    CEditMask FMask;
    bool FModified = false;
    bool FShowing = false;
};
