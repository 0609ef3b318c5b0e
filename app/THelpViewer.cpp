#include "THelpViewer.h"

#include "AppPath.h"
#include "QtText.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace {

const char* const ContextProperty = "helpContext";

struct TTopic {
    int Context;
    const char* File;
};

// Contents first: it is where the contents button leads.
constexpr TTopic Topics[] = {
    {1, "contents.html"},          {100, "main-window.html"},     {110, "file-menu.html"},
    {120, "tools-menu.html"},      {130, "windows-menu.html"},    {140, "help-menu.html"},
    {150, "status-bar.html"},      {160, "hash-calculator.html"}, {170, "hash-database.html"},
    {180, "hash-field.html"},      {190, "options.html"},         {200, "quest-window.html"},
    {400, "quest-files-faq.html"},
};

QString& Folder() {
    static QString folder = PathToQString(DataFolder()) + QStringLiteral("help/");
    return folder;
}

class THelpKeyFilter : public QObject {
  public:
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
            const int context = popup ? FindHelpContext(popup) : FindHelpContext(watched);
            // Menus close first, as they would for any other command.
            if (popup)
                popup->close();
            FShow(context ? context : 1);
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

int HelpContext(const QObject* object) {
    return object ? object->property(ContextProperty).toInt() : 0;
}

int FindHelpContext(const QObject* object) {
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
    : QWidget(parent, Qt::Window), FBrowser(new QTextBrowser(this)),
      FBackButton(new QToolButton(this)), FForwardButton(new QToolButton(this)),
      FContentsButton(new QToolButton(this)) {
    setObjectName(QStringLiteral("HelpViewer"));
    SetHelpContext(this, 1);
    resize(640, 560);
    FContentsButton->setText(QStringLiteral("&Contents"));
    FBackButton->setText(QStringLiteral("&Back"));
    FForwardButton->setText(QStringLiteral("&Forward"));
    FBackButton->setEnabled(false);
    FForwardButton->setEnabled(false);
    FBrowser->setOpenExternalLinks(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(FContentsButton);
    buttons->addWidget(FBackButton);
    buttons->addWidget(FForwardButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(FBrowser);

    connect(FContentsButton, &QToolButton::clicked, this, [this] { ShowTopic(1); });
    connect(FBackButton, &QToolButton::clicked, FBrowser, &QTextBrowser::backward);
    connect(FForwardButton, &QToolButton::clicked, FBrowser, &QTextBrowser::forward);
    connect(FBrowser, &QTextBrowser::backwardAvailable, FBackButton, &QToolButton::setEnabled);
    connect(FBrowser, &QTextBrowser::forwardAvailable, FForwardButton, &QToolButton::setEnabled);
    connect(FBrowser, &QTextBrowser::sourceChanged, this, [this] {
        FMessageShown = false;
        UpdateTitle();
    });
    UpdateTitle();
}

QString THelpViewer::HelpFolder() {
    return Folder();
}

void THelpViewer::SetHelpFolder(const QString& folder) {
    Folder() = folder;
}

QString THelpViewer::TopicFile(int context) {
    for (const TTopic& topic : Topics)
        if (topic.Context == context)
            return QString::fromLatin1(topic.File);
    return {};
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
        if (QFileInfo(path).isFile()) {
            FMessageShown = false;
            FBrowser->setSource(QUrl::fromLocalFile(path));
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
    if (windowModality() != modality) {
        hide();
        setWindowModality(modality);
    }
    show();
    raise();
    activateWindow();
}

void THelpViewer::ShowMessage(const QString& title, const QString& text) {
    FBrowser->setHtml(QStringLiteral("<html><head><title>%1</title></head><body><h1>%1</h1>"
                                     "<p>%2</p></body></html>")
                          .arg(title.toHtmlEscaped(), text));
    FMessageShown = true;
    UpdateTitle();
}

int THelpViewer::CurrentContext() const {
    const QUrl source = FBrowser->source();
    if (FMessageShown || !source.isLocalFile())
        return 0;
    const QString name = QFileInfo(source.toLocalFile()).fileName();
    for (const TTopic& topic : Topics)
        if (name == QLatin1String(topic.File))
            return topic.Context;
    return 0;
}

QString THelpViewer::CurrentTitle() const {
    return FBrowser->documentTitle();
}

void THelpViewer::UpdateTitle() {
    const QString title = CurrentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Lantern 95 Help")
                                   : QStringLiteral("Lantern 95 Help - %1").arg(title));
}
