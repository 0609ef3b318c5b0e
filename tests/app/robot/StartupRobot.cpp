// A user for the editor's start-up in process-level tests. Loaded into the
// real editor as a Qt generic plugin (QT_QPA_GENERIC_PLUGINS=startuprobot,
// found through QT_PLUGIN_PATH), it does what a person at the screen would:
// it answers each message box with its default button and closes any other
// modal dialog (the start-up box). It reports what it saw on standard error,
// one line each, line breaks written as "\n":
//   robot: box <caption> | <text>
//   robot: dialog <title>
//   robot: main window | <status bar texts>
// and once the main window is up with nothing modal in front of it, it ends
// the editor's event loop with status 0.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGenericPlugin>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include <cstdio>

namespace {

QByteArray OneLine(QString text) {
    return text.replace(QLatin1Char('\n'), QLatin1String("\\n")).toUtf8();
}

void Report(const QByteArray& line) {
    std::fprintf(stderr, "robot: %s\n", line.constData());
    std::fflush(stderr);
}

class TStartupRobot : public QObject {
  public:
    TStartupRobot() {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &TStartupRobot::Step);
        timer->start(50);
    }

  private:
    void Step() {
        if (FDone)
            return;
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            Report("box " + OneLine(box->windowTitle()) + " | " + OneLine(box->text()));
            QAbstractButton* button = box->defaultButton();
            if (!button && !box->buttons().isEmpty())
                button = box->buttons().first();
            if (button)
                button->click();
            else
                box->reject();
            return;
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            Report("dialog " + OneLine(dialog->windowTitle()));
            dialog->reject();
            return;
        }
        if (modal)
            return;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* frame = qobject_cast<QMainWindow*>(window);
            if (!frame || !frame->isVisible())
                continue;
            QStringList texts;
            if (QStatusBar* bar = frame->findChild<QStatusBar*>())
                for (const QLabel* label : bar->findChildren<QLabel*>())
                    if (!label->text().isEmpty())
                        texts << label->text();
            Report("main window | " + OneLine(texts.join(QLatin1String(" | "))));
            FDone = true;
            QCoreApplication::exit(0);
            return;
        }
    }

    bool FDone = false;
};

class TStartupRobotPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "StartupRobot.json")
  public:
    QObject* create(const QString& key, const QString&) override {
        if (key.compare(QLatin1String("startuprobot"), Qt::CaseInsensitive) != 0)
            return nullptr;
        return new TStartupRobot;
    }
};

} // namespace

#include "StartupRobot.moc"
