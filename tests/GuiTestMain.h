#pragma once

// The main of every GUI test suite: Qt Test's own, with one addition. Qt
// ignores a key bound twice in one window and only says so on stderr
// ("QAction::event: Ambiguous shortcut overload: Ctrl+W"), so a test that
// only compares shortcut texts passes while the key does nothing. Here that
// warning fails the test function during which it came.

#include <QApplication>
#include <QTest>

namespace GuiTest {

inline QtMessageHandler& PreviousHandler() {
    static QtMessageHandler previous = nullptr;
    return previous;
}

inline void FailOnAmbiguousShortcut(QtMsgType type, const QMessageLogContext& context,
                                    const QString& message) {
    if (PreviousHandler())
        PreviousHandler()(type, context, message);
    if (type == QtWarningMsg && message.contains(QLatin1String("Ambiguous shortcut")))
        QTest::qFail(qPrintable(QStringLiteral("a key is bound twice: ") + message), __FILE__,
                     __LINE__);
}

// Runs test as QTEST_MAIN does, in an application of type TApplication.
template <class TApplication, class TTest> int Run(int argc, char** argv) {
    TApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TTest test;
    // Installed once Qt Test has put its own handler in place, which it
    // then passes every message on to.
    QTest::qInit(&test, argc, argv);
    PreviousHandler() = qInstallMessageHandler(FailOnAmbiguousShortcut);
    const int failures = QTest::qRun();
    qInstallMessageHandler(PreviousHandler());
    QTest::qCleanup();
    return failures;
}

} // namespace GuiTest

#define LANTERN_GUI_TEST_MAIN(TestObject)                                                          \
    int main(int argc, char** argv) {                                                              \
        return GuiTest::Run<QApplication, TestObject>(argc, argv);                                 \
    }
