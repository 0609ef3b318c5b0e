/*
 * Builds quest files for the window tests and sets up and takes down the surroundings those
 * windows run in. Test documents start from one JSON fixture, are altered as values, and pass
 * through the external import tool, so a file to compare with does not depend on the window's own
 * writer. The frame and window fixtures put the recording boxes and dialogs in place before a test
 * creates or drives a window, and drop them after the window is gone. The User helpers send real
 * mouse and key events, so focus and shortcuts take part.
 */
#include "QuestWindowFixture.h"

#include "CQBNFile.h"
#include "QtText.h"
#include "TQuestWindowCommands.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTest>

#include <cstdint>

TRecordingHost::TRecordingHost()
    : Hashes(LANTERN_TEST_DATA "/HashList.hld"),
      Codes(std::make_unique<TCodeList>(LANTERN_TEST_DATA "/CodeList.dat")) {}

namespace QuestFiles {

namespace {

// A file that cannot be opened and text that is not a JSON object both come back as an empty
// object.
QJsonObject ReadJson(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Little-endian: bytes 02 81 give 0x8102. The casts to unsigned stop a char of 0x80 or more from
// sign-extending into the other half. Both bytes must lie inside the array.
std::uint16_t Word(const QByteArray& bytes, int at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                      static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

// The inverse of Word: 0x8102 is stored as 02 81, in place, without growing the array.
void PutWord(QByteArray& bytes, int at, std::uint16_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

} // namespace

QJsonObject Fixture() {
    return ReadJson(QStringLiteral(LANTERN_QBN_FIXTURES "/A0A00Y07.json"));
}

QJsonObject Empty() {
    QJsonObject document = Fixture();
    // The sections stay as empty arrays rather than vanish, and the fixture's remaining keys are
    // kept.
    for (const char* section : {"Items", "NPCs", "Locations", "Lengths", "Mobs", "Codes", "Flags"})
        document[QString::fromLatin1(section)] = QJsonArray();
    document[QStringLiteral("SymbolTableFlag")] = 0;
    document.remove(QStringLiteral("SymbolTable"));
    return document;
}

QJsonObject WithoutSymbols() {
    QJsonObject document = Fixture();
    document[QStringLiteral("SymbolTableFlag")] = 0;
    document.remove(QStringLiteral("SymbolTable"));
    return document;
}

QJsonObject WithNPCs(int count) {
    QJsonObject document = WithoutSymbols();
    const QJsonObject first = document[QStringLiteral("NPCs")].toArray()[0].toObject();
    QJsonArray npcs;
    // Copies differ in Index alone: count 3 gives 258, 259 and 260, and count 0 leaves an empty
    // array.
    for (int k = 0; k < count; ++k) {
        QJsonObject npc = first;
        npc[QStringLiteral("Index")] = 258 + k;
        npcs.append(npc);
    }
    document[QStringLiteral("NPCs")] = npcs;
    return document;
}

QJsonObject Sub(std::uint32_t kind, std::uint32_t index) {
    QJsonObject sub;
    sub[QStringLiteral("Not")] = 0;
    // The kind goes in the high byte and the index's low byte below it: kind 3 with index 258
    // (0x102) gives 0x302. SectIndex keeps the full 258.
    sub[QStringLiteral("SectNumber")] = static_cast<qint64>(kind * 256 + (index & 0xFF));
    sub[QStringLiteral("SectKind")] = static_cast<qint64>(kind);
    sub[QStringLiteral("SectIndex")] = static_cast<qint64>(index);
    sub[QStringLiteral("Extra")] = 0;
    return sub;
}

QJsonObject WithField(QJsonObject document, const char* section, int record, const char* field,
                      qint64 value) {
    // QJson hands out copies, so the changed record must be put back into its array and the array
    // into the document. The document came by value, so the caller's stays as it was.
    QJsonArray records = document[QString::fromLatin1(section)].toArray();
    QJsonObject one = records[record].toObject();
    one[QString::fromLatin1(field)] = value;
    records[record] = one;
    document[QString::fromLatin1(section)] = records;
    return document;
}

bool Import(const QJsonObject& document, const QString& path) {
    const QString json = path + QStringLiteral(".json");
    QFile file(json);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(document).toJson());
    // Closed before the tool starts, so the whole text is on disk when it reads.
    file.close();
    QProcess tool;
    tool.start(QStringLiteral(LANTERN_QBN_TOOL),
               {QStringLiteral("import"), json, QStringLiteral("-o"), path});
    // The wait also ends in failure when the tool did not start or ran over 30 seconds. The JSON
    // file is left beside the target then, for a look at it.
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0) {
        qWarning("import failed: %s", tool.readAllStandardError().constData());
        return false;
    }
    QFile::remove(json);
    return true;
}

QByteArray Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool Reversed(const QString& from, const QString& path) {
    const QByteArray canonical = Read(from);
    // 60 bytes is the header; an unreadable file, read as empty, ends here too.
    if (canonical.size() < 60)
        return false;
    // Record sizes by section number less one. Sections 2, 3 and 6 have size 0 and add no bytes,
    // yet their offsets are still written.
    static const int sizes[10] = {19, 0, 0, 20, 24, 0, 33, 14, 87, 8};
    QByteArray header = canonical.left(60);
    QByteArray body;
    // Counts stand at 16 and offsets at 36, two bytes per section. Section 10 now starts at 60; if
    // it holds 3 records of 8 bytes, section 9 starts at 84. The counts are copied unchanged with
    // the header.
    for (int number = 10; number >= 1; --number) {
        const int count = Word(canonical, 16 + 2 * (number - 1));
        const int offset = Word(canonical, 36 + 2 * (number - 1));
        PutWord(header, 36 + 2 * (number - 1), static_cast<std::uint16_t>(60 + body.size()));
        body += canonical.mid(offset, count * sizes[number - 1]);
    }
    // The symbol table is copied from its offset to the end of the file, so it has to be the last
    // part of the canonical file.
    if (canonical[15] == 1) {
        const int table = Word(canonical, 36 + 20);
        PutWord(header, 56, static_cast<std::uint16_t>(60 + body.size()));
        body += canonical.mid(table);
    }
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(header + body);
    return true;
}

} // namespace QuestFiles

bool TFrameFixture::StartFrame(const std::function<void(TMainForm&)>& install) {
    Dir = std::make_unique<QTemporaryDir>();
    if (!Dir->isValid())
        return false;
    PreviousFolder = QDir::currentPath();
    QDir::setCurrent(Dir->path());
    // The answering objects exist before the frame does, and the commands and install run before
    // it is shown.
    Boxes = std::make_unique<TRecordingMessageBox>();
    Runner = std::make_unique<TAnsweringModalRunner>();
    Dialogs = std::make_unique<TAnsweringFileDialog>();
    Frame = std::make_unique<TMainForm>(std::string(LANTERN_TEST_DATA "/"));
    MainForm = Frame.get();
    Commands = new TQuestWindowCommands(*Frame);
    if (install)
        install(*Frame);
    Frame->resize(1000, 800);
    return User::Show(Frame.get());
}

void TFrameFixture::StopFrame() {
    if (Frame)
        for (TChildForm* window : Windows())
            if (CQBNFile* quest = window->QBNFile())
                quest->Changes().MarkSaved();
    MainForm = nullptr;
    Frame.reset();
    Dialogs.reset();
    Runner.reset();
    Boxes.reset();
    // The old folder is made current first, because some systems refuse to remove a process's
    // current folder.
    QDir::setCurrent(PreviousFolder);
    Dir.reset();
}

QList<TChildForm*> TFrameFixture::Windows() const {
    QList<TChildForm*> windows;
    for (QWidget* window : Frame->QuestWindows())
        if (auto* child = qobject_cast<TChildForm*>(window))
            windows << child;
    return windows;
}

TChildForm* TFrameFixture::OpenThroughFrame(const QString& path) {
    // The answer is queued first, since trigger runs the command before it returns.
    Dialogs->Answers.push_back(QFile::encodeName(path).toStdString());
    Frame->MenuItemLoad()->trigger();
    return qobject_cast<TChildForm*>(Frame->ActiveQuestWindow());
}

QByteArray TFrameFixture::Expected(const QJsonObject& document) const {
    // A folder of its own keeps the expected file apart from the test's files; the next call
    // overwrites it.
    QDir().mkpath(PathOf(QStringLiteral("expected")));
    const QString path = PathOf(QStringLiteral("expected/e.qbn"));
    return QuestFiles::Import(document, path) ? QuestFiles::Read(path) : QByteArray();
}

void TWindowFixture::StartWindow() {
    Dir = std::make_unique<QTemporaryDir>();
    Host = std::make_unique<TRecordingHost>();
    Boxes = std::make_unique<TRecordingMessageBox>();
    Dialogs = std::make_unique<TAnsweringFileDialog>();
}

void TWindowFixture::StopWindow() {
    if (Window) {
        if (CQBNFile* quest = Window->QBNFile())
            quest->Changes().MarkSaved();
        // The window goes before the host and boxes it works with. A test that destroys the window
        // itself must set Window to null.
        delete Window;
        Window = nullptr;
    }
    Dialogs.reset();
    Boxes.reset();
    Host.reset();
    Dir.reset();
}

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QTabBar>
#include <QTabWidget>

namespace User {

bool Show(QWidget* window) {
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

void ClickTab(QTabWidget* pages, const QString& caption) {
    QTabBar* bar = pages->tabBar();
    for (int k = 0; k < bar->count(); ++k)
        if (bar->tabText(k) == caption) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(k).center());
            return;
        }
    // QFAIL marks the test failed but returns from this helper alone; the calling test runs on.
    QFAIL("no such tab");
}

void ClickLine(QListView* list, int row) {
    // A list not filled yet fills when the click gives it the focus: its first
    // line will be at the top.
    if (row >= list->model()->rowCount()) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(10, 4));
        return;
    }
    const QModelIndex index = list->model()->index(row, 0);
    // Without the scroll, a line out of view would have its rectangle outside the viewport and the
    // click would miss.
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
}

void TypeHex(QWidget* edit, const QString& digits) {
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClicks(edit, digits);
}

QString HexText(QWidget* edit) {
    QString text = static_cast<QLineEdit*>(edit)->text();
    text.remove(QStringLiteral("0x"));
    text.remove(QLatin1Char(' '));
    return text;
}

} // namespace User
