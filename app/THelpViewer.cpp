/*
 * Serves context help: objects carry a number in a dynamic property, F1 turns the nearest number
 * into a topic, and the viewer shows that topic's page from the help folder. One table ties
 * numbers to files and page parts, and it is read in both directions, from number to page when a
 * topic is asked for and from page to number when the viewer reports where it is. ShowTopic first
 * tests that the page can be opened, then hands its URL to the browser, which fetches the content
 * through loadResource. The help folder is shared by all viewers, and FMessageShown tells a
 * generated message from a real page.
 */
#include "THelpViewer.h"

#include "AppPath.h"
#include "QtText.h"
#include "ReadableFile.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <cstdint>
#include <string>
#include <utility>

namespace {

// Written by SetHelpContext and read by HelpContext; both must use the same key.
const char* const ContextProperty = "helpContext";

// One row ties a context number to a page. Several rows may name the same file, told apart by
// their anchors, so a file name alone does not identify a row.
struct TTopic {
    int Context;
    const char* File;
    // A part of the page, or null for its top.
    const char* Anchor = nullptr;
};

// Contents first: it is where the contents button leads. The quest window's
// pages have their parts of its topic.
constexpr TTopic Topics[] = {
    {1, "contents.html"},
    {100, "main-window.html"},
    {110, "file-menu.html"},
    {120, "tools-menu.html"},
    {130, "windows-menu.html"},
    {140, "help-menu.html"},
    {150, "status-bar.html"},
    {160, "hash-calculator.html"},
    {170, "hash-database.html"},
    {180, "hash-field.html"},
    {190, "options.html"},
    {200, "quest-window.html"},
    {201, "quest-window.html", "quest-name"},
    {202, "quest-window.html", "items"},
    {203, "quest-window.html", "npcs"},
    {204, "quest-window.html", "locations"},
    {205, "quest-window.html", "length"},
    {206, "quest-window.html", "mobs"},
    {207, "quest-window.html", "codes"},
    {208, "quest-window.html", "flags"},
    {400, "quest-files-faq.html"},
};

// The first row with that number wins, so numbers must be unique in the table. Zero has no row and
// must stay without one, because it means "no number" everywhere else.
const TTopic* FindTopic(int context) {
    for (const TTopic& topic : Topics)
        if (topic.Context == context)
            return &topic;
    return nullptr;
}

// A page is a few kilobytes.
constexpr std::uint64_t MaxHelpPageSize = 16 * MiB;

std::string LocalName(const QString& path) {
    return PathFromQString(path);
}

// Pages, and what they show, are read as every file of the program is: a FIFO
// or a device among the help pages is refused instead of freezing the editor.
class THelpBrowser : public QTextBrowser {
  public:
    using QTextBrowser::QTextBrowser;

    // A relative name is resolved against the page now shown, so an image or link inside a page is
    // found beside it. Anything that is not a local file goes to the base class.
    QVariant loadResource(int type, const QUrl& name) override {
        const QUrl url = name.isRelative() ? source().resolved(name) : name;
        if (!url.isLocalFile())
            return QTextBrowser::loadResource(type, name);
        std::string content, reason;
        if (ReadWholeFile(LocalName(url.toLocalFile()), MaxHelpPageSize, content, reason) ==
            CReadableFile::TState::Open)
            return QByteArray::fromStdString(content);
        // Only a page is replaced by an error text; an unreadable image or style sheet yields an
        // empty value, and the page around it still shows.
        if (type != QTextDocument::HtmlResource)
            return {};
        return QStringLiteral("<html><head><title>Help page unreadable</title></head><body>"
                              "<h1>Help page unreadable</h1><p><tt>%1</tt>: %2</p></body></html>")
            .arg(url.toLocalFile().toHtmlEscaped(), QString::fromStdString(reason).toHtmlEscaped());
    }
};

// The default is worked out on the first call, not at program load. The string must end in a
// slash, because ShowTopic appends the file name directly: "help/" + "items.html" gives a path,
// "help" would not.
QString& Folder() {
    static QString folder = PathToQString(DataFolder()) + QStringLiteral("help/");
    return folder;
}

class THelpKeyFilter : public QObject {
  public:
    // Being a child of owner ends the filter with it: Qt deletes the child and drops it from the
    // application's event filters, so show is not called afterwards.
    THelpKeyFilter(QObject* owner, std::function<void(int)> show)
        : QObject(owner), FShow(std::move(show)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Key events pass the platform window first; the widget comes next.
        if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
            static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
            // The key reaches the open menu or the focused widget first.
            QWidget* popup = QApplication::activePopupWidget();
            // The number is taken before the menu is closed, so the search does not depend on what
            // closing does to the menu and its parents.
            const int context = popup ? FindHelpContext(popup) : FindHelpContext(watched);
            // Menus close first, as they would for any other command.
            if (popup)
                popup->close();
            FShow(context ? context : 1);
            // Reports the key as handled, so the widget itself does not see this F1.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void(int)> FShow;
};

} // namespace

void SetHelpContext(QObject* object, int context) {
    object->setProperty(ContextProperty, context);
}

// An object without the property gives an invalid QVariant, whose toInt is 0; setting 0 therefore
// equals having no number.
int HelpContext(const QObject* object) {
    return object ? object->property(ContextProperty).toInt() : 0;
}

int FindHelpContext(const QObject* object) {
    // Walks QObject parents, not only widgets, and does not stop at a window's edge. A numberless
    // button in a dialog numbered 190 gives 190; a numberless dialog passes the search on to its
    // own parent.
    for (; object; object = object->parent()) {
        if (const int context = HelpContext(object))
            return context;
    }
    return 0;
}

int CurrentHelpContext() {
    if (QWidget* popup = QApplication::activePopupWidget())
        return FindHelpContext(popup);
    if (QWidget* focus = QApplication::focusWidget())
        return FindHelpContext(focus);
    return FindHelpContext(QApplication::activeWindow());
}

void InstallHelpKey(QObject* owner, std::function<void(int)> show) {
    qApp->installEventFilter(new THelpKeyFilter(owner, std::move(show)));
}

THelpViewer::THelpViewer(QWidget* parent)
    : QWidget(parent, Qt::Window), FBrowser(new THelpBrowser(this)),
      FBackButton(new QToolButton(this)), FForwardButton(new QToolButton(this)),
      FContentsButton(new QToolButton(this)), FCloseButton(new QPushButton(this)) {
    setObjectName(QStringLiteral("HelpViewer"));
    SetHelpContext(this, 1);
    resize(640, 560);
    FContentsButton->setText(QStringLiteral("&Contents"));
    FBackButton->setText(QStringLiteral("&Back"));
    FForwardButton->setText(QStringLiteral("&Forward"));
    // Both start disabled because there is no history yet; the browser's availability signals
    // below switch them from then on.
    FBackButton->setEnabled(false);
    FForwardButton->setEnabled(false);
    FBrowser->setOpenExternalLinks(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(FContentsButton);
    buttons->addWidget(FBackButton);
    buttons->addWidget(FForwardButton);
    buttons->addStretch();
    FCloseButton->setText(QStringLiteral("Close"));
    FCloseButton->setObjectName(QStringLiteral("CloseButton"));
    FCloseButton->setAutoDefault(false);
    buttons->addWidget(FCloseButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(FBrowser);

    connect(FCloseButton, &QPushButton::clicked, this, &QWidget::close);
    connect(FContentsButton, &QToolButton::clicked, this, [this] { ShowTopic(1); });
    connect(FBackButton, &QToolButton::clicked, FBrowser, &QTextBrowser::backward);
    connect(FForwardButton, &QToolButton::clicked, FBrowser, &QTextBrowser::forward);
    connect(FBrowser, &QTextBrowser::backwardAvailable, FBackButton, &QToolButton::setEnabled);
    connect(FBrowser, &QTextBrowser::forwardAvailable, FForwardButton, &QToolButton::setEnabled);
    // Following a link or going back leaves a message page without passing through ShowTopic, so
    // the flag and the title are brought up to date here.
    connect(FBrowser, &QTextBrowser::sourceChanged, this, [this] {
        FMessageShown = false;
        UpdateTitle();
    });
    UpdateTitle();
}

QString THelpViewer::HelpFolder() {
    return Folder();
}

// Takes effect at the next ShowTopic; a page already on display is not loaded again.
void THelpViewer::SetHelpFolder(const QString& folder) {
    Folder() = folder;
}

QString THelpViewer::TopicFile(int context) {
    const TTopic* topic = FindTopic(context);
    return topic ? QString::fromLatin1(topic->File) : QString();
}

QString THelpViewer::TopicAnchor(int context) {
    const TTopic* topic = FindTopic(context);
    return topic && topic->Anchor ? QString::fromLatin1(topic->Anchor) : QString();
}

QList<int> THelpViewer::Contexts() {
    QList<int> contexts;
    for (const TTopic& topic : Topics)
        contexts.append(topic.Context);
    return contexts;
}

void THelpViewer::ShowTopic(int context) {
    const QString file = TopicFile(context);
    if (file.isEmpty()) {
        ShowMessage(QStringLiteral("No help topic"),
                    QStringLiteral("There is no help topic number %1.").arg(context));
    } else {
        const QString path = HelpFolder() + file;
        // Opened only to learn whether the page can be read and, if not, why. The browser reads
        // the file again itself, so this handle is closed at once, after its state is taken.
        CReadableFile page(LocalName(path), MaxHelpPageSize);
        const CReadableFile::TState state = page.State();
        page.Close();
        if (state == CReadableFile::TState::Open) {
            // Cleared here as well, so that it does not depend on the browser reporting a changed
            // source.
            FMessageShown = false;
            QUrl url = QUrl::fromLocalFile(path);
            // Number 202 becomes quest-window.html with the fragment "items"; number 200 has no
            // anchor, so the fragment stays empty and the page opens at its top.
            url.setFragment(TopicAnchor(context));
            FBrowser->setSource(url);
        } else if (state != CReadableFile::TState::Missing) {
            ShowMessage(QStringLiteral("Help page unreadable"),
                        QStringLiteral("The help page of topic %1 cannot be read:<br><tt>%2</tt>: "
                                       "%3")
                            .arg(context)
                            .arg(path.toHtmlEscaped(),
                                 QString::fromStdString(page.Reason()).toHtmlEscaped()));
        } else {
            ShowMessage(QStringLiteral("Help page missing"),
                        QStringLiteral("The help page of topic %1 was not found:<br><tt>%2</tt>"
                                       "<br><br>The help pages belong in the folder "
                                       "<tt>help</tt> beside the editor.")
                            .arg(context)
                            .arg(path.toHtmlEscaped()));
        }
    }
    // Over a modal dialog the help window is modal too, or the dialog would
    // block it; elsewhere it stays beside the windows it explains.
    QWidget* modal = QApplication::activeModalWidget();
    const Qt::WindowModality modality =
        modal && modal != this ? Qt::ApplicationModal : Qt::NonModal;
    // Qt applies a new modality only when a window is shown again, hence the hide before the
    // change. With the modality unchanged, a visible window stays up.
    if (windowModality() != modality) {
        hide();
        setWindowModality(modality);
    }
    show();
    raise();
    activateWindow();
}

void THelpViewer::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The title is escaped here but text goes in as HTML, since callers put tags in it; they must
// escape paths and reasons themselves. Both values are filled in by one arg call, so a "%2" within
// the title is not taken for a placeholder.
void THelpViewer::ShowMessage(const QString& title, const QString& text) {
    FBrowser->setHtml(QStringLiteral("<html><head><title>%1</title></head><body><h1>%1</h1>"
                                     "<p>%2</p></body></html>")
                          .arg(title.toHtmlEscaped(), text));
    // The browser's source still names the earlier page after setHtml, so this flag is what makes
    // CurrentContext return 0.
    FMessageShown = true;
    UpdateTitle();
}

// Maps the browser's source back to a number. For quest-window.html with the fragment "items", row
// 200 is remembered as the page and row 202 then matches and is returned; with an unknown fragment
// the result is 200. A local page outside the table gives 0.
int THelpViewer::CurrentContext() const {
    const QUrl source = FBrowser->source();
    if (FMessageShown || !source.isLocalFile())
        return 0;
    const QString name = QFileInfo(source.toLocalFile()).fileName();
    // The part shown, else the page's own number.
    int page = 0;
    for (const TTopic& topic : Topics) {
        if (name != QLatin1String(topic.File))
            continue;
        if (!topic.Anchor && !page)
            page = topic.Context;
        else if (topic.Anchor && source.fragment() == QLatin1String(topic.Anchor))
            return topic.Context;
    }
    return page;
}

QString THelpViewer::CurrentTitle() const {
    return FBrowser->documentTitle();
}

// Must run after each change of content, as the title comes from the document itself; without one
// the caption is the bare program name.
void THelpViewer::UpdateTitle() {
    const QString title = CurrentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Lantern 95 Help")
                                   : QStringLiteral("Lantern 95 Help - %1").arg(title));
}
