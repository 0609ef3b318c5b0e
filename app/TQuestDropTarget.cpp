/*
 * Watches one window's drag and drop events and hands dropped quest files to a callback. Enter,
 * move and drop each ask QuestFilesIn afresh what the data holds, so no state is kept between
 * events. A drop is accepted first, and the callback runs later from the event loop.
 */
#include "TQuestDropTarget.h"
#include "QtText.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <QWidget>

std::vector<std::string> QuestFilesIn(const QMimeData* data) {
    std::vector<std::string> files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        // The suffix is tested first, so the file system is asked only about names that already
        // match.
        if (!path.endsWith(QStringLiteral(".qbn"), Qt::CaseInsensitive) || QFileInfo(path).isDir())
            continue;
        files.push_back(PathFromQString(path));
    }
    return files;
}

TQuestDropTarget::TQuestDropTarget(QWidget& window,
                                   std::function<void(const std::string& path)> open)
    : QObject(&window), FOpen(std::move(open)) {
    window.setAcceptDrops(true);
    window.installEventFilter(this);
}

bool TQuestDropTarget::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (QuestFilesIn(drag->mimeData()).empty())
            return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        std::vector<std::string> files = QuestFilesIn(drop->mimeData());
        if (files.empty())
            return false;
        drop->acceptProposedAction();
        // FOpen may run code that destroys the window and this object with it, so the loop looks
        // at the guarded pointer before each file.
        QPointer<TQuestDropTarget> self(this);
        QMetaObject::invokeMethod(
            this,
            [self, files = std::move(files)] {
                for (const std::string& file : files) {
                    if (!self)
                        return;
                    self->FOpen(file);
                }
            },
            Qt::QueuedConnection);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
