#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QKeyEvent;
class QObject;
class QPushButton;
class QTextBrowser;
class QToolButton;

// Context help. Windows, controls and menus carry a help context number;
// F1 opens the topic of the nearest number from what it refers to upwards
// through the parents. The topics are HTML pages of the help folder, one per
// context number.

void SetHelpContext(QObject* object, int context);
// The object's own number; 0 when it has none.
int HelpContext(const QObject* object);
// The number of the object or of its nearest parent that has one; 0 when none.
int FindHelpContext(const QObject* object);
// What F1 refers to now: the open menu, else the focused widget, else the
// active window; its FindHelpContext.
int CurrentHelpContext();

// Has F1, anywhere in the application while owner lives, call show with the
// context of the open menu, else of the widget that receives the key (the
// focused one), found by FindHelpContext; the contents topic (1) when nothing
// has a number.
void InstallHelpKey(QObject* owner, std::function<void(int)> show);

// The help window: one page at a time with back, forward and contents.
class THelpViewer : public QWidget {
    Q_OBJECT
  public:
    explicit THelpViewer(QWidget* parent = nullptr);

    // The folder of the help pages; set at start-up (the executable's folder
    // + "help/" unless set otherwise).
    static QString HelpFolder();
    static void SetHelpFolder(const QString& folder);
    // The page file of a context number; empty for a number without topic.
    static QString TopicFile(int context);
    // The part of that page the number shows; empty for the page's top.
    static QString TopicAnchor(int context);
    // Every context number that has a topic, contents first.
    static QList<int> Contexts();

    // Shows, raises and activates the window at the topic; a missing page or
    // an unknown number shows a page saying so. Asked while a modal dialog is
    // up, the window is modal itself until it closes or is asked again.
    void ShowTopic(int context);
    // The context number of the page shown; 0 for a message page.
    int CurrentContext() const;
    // The title of the page shown.
    QString CurrentTitle() const;
    QTextBrowser* Browser() const { return FBrowser; }
    QPushButton* CloseButton() const { return FCloseButton; }

  protected:
    // Escape closes the window, as its "Close" button does.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void ShowMessage(const QString& title, const QString& text);
    void UpdateTitle();

    QTextBrowser* FBrowser;
    QToolButton* FBackButton;
    QToolButton* FForwardButton;
    QToolButton* FContentsButton;
    // Without a window manager nothing else closes the window.
    QPushButton* FCloseButton;
    // A message page stands in the browser instead of its source.
    bool FMessageShown = false;
};
