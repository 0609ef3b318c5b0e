#include "TLanternApplication.h"
#include "Exception.h"
#include "MessageBox.h"
#include "TModalRunner.h"
#include "main.h"

#include <QMdiArea>
#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace {

// Throws from its event handler, as a failing menu command would.
class TThrowingObject : public QObject {
  public:
    explicit TThrowingObject(bool systemClass) : FSystemClass(systemClass) {}

  protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) {
            if (FSystemClass)
                throw Exception("EFileError : QBNWrite: No file opened");
            throw std::runtime_error("bad_alloc");
        }
        return QObject::event(e);
    }

  private:
    bool FSystemClass;
};

} // namespace

class TLanternApplicationTest : public QObject {
    Q_OBJECT

  private slots:
    void titleAndFrameCaption() {
        QCOMPARE(QApplication::applicationName(), QString("Lantern 95"));
        TAnsweringModalRunner startupBox;
        TMainForm form;
        QCOMPARE(form.windowTitle(), QString("Lantern 95"));
        QVERIFY(form.MdiArea() != nullptr);
        QCOMPARE(form.centralWidget(), form.MdiArea());
    }

    void exceptionsReachingTheLoopShowTheDefaultErrorBox_data() {
        QTest::addColumn<bool>("systemClass");
        QTest::addColumn<QString>("text");
        QTest::newRow("own class") << true << "EFileError : QBNWrite: No file opened.";
        QTest::newRow("standard class") << false << "bad_alloc.";
    }

    void exceptionsReachingTheLoopShowTheDefaultErrorBox() {
        QFETCH(bool, systemClass);
        QFETCH(QString, text);
        TRecordingMessageBox box;
        TThrowingObject target(systemClass);
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&target, &event);
        QCOMPARE(box.Shown.size(), size_t(1));
        QCOMPARE(QString::fromStdString(box.Shown[0].Text), text);
        QCOMPARE(QString::fromStdString(box.Shown[0].Caption), QString("Lantern 95"));
        QCOMPARE(box.Shown[0].Icon, TMsgIcon::Error);
        QCOMPARE(box.Shown[0].Buttons, TMsgButtons::OK);
    }

    void theLoopGoesOnAfterAnError() {
        TRecordingMessageBox box;
        TThrowingObject target(true);
        QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
        bool ranLater = false;
        QTimer::singleShot(0, [&] { ranLater = true; });
        QTRY_VERIFY(ranLater);
        QCOMPARE(box.Shown.size(), size_t(1));
    }
};

int main(int argc, char** argv) {
    TLanternApplication app(argc, argv);
    TLanternApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TLanternApplicationTest.moc"
