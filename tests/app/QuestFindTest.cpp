// Finding and seeing records in a quest window of the real frame: "Find"
// (Ctrl+F, Enter, F3, Shift+F3, Escape, a double click on a result), the
// filter above each record list, the names after the list lines and the
// "Problems" panel, driven by keys and mouse on the sample quest and on
// quests built for the purpose.

#include "QuestWindowFixture.h"

#include "CQBNFile.h"
#include "TListBox.h"
#include "TLongHexEdit.h"
#include "TMsgSubRecord.h"
#include "TQuestFindBar.h"
#include "TQuestHistory.h"
#include "TQuestLinesView.h"
#include "TQuestProblemsView.h"
#include "TRecordPage.h"
#include "TUsedByList.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include <cstdint>
#include <vector>

namespace {

// Qt reports a key bound twice in one window on stderr and then does
// nothing: such a warning fails the test that pressed it.
QtMessageHandler PreviousHandler = nullptr;
QStringList Ambiguous;
void CatchAmbiguous(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.contains(QStringLiteral("Ambiguous shortcut")))
        Ambiguous << text;
    if (PreviousHandler)
        PreviousHandler(type, context, text);
}

using QuestFiles::Sub;

// One Item (Index 0) and one Code of type 0x03 "item taken" whose Item
// sub-record names Item 7, which is not there.
QJsonObject Dangling() {
    QJsonObject document = QuestFiles::Empty();
    QJsonObject item = QuestFiles::Fixture()[QStringLiteral("Items")].toArray()[0].toObject();
    item[QStringLiteral("Index")] = 0;
    item[QStringLiteral("Hash")] = 0xD0F;
    document[QStringLiteral("Items")] = QJsonArray{item};
    QJsonObject code;
    code[QStringLiteral("RecordType")] = 3;
    code[QStringLiteral("SubCount")] = 2;
    code[QStringLiteral("SubRecords")] =
        QJsonArray{Sub(9, 0xFFFFFFFF), Sub(0, 7), Sub(0, 0), Sub(0, 0), Sub(0, 0)};
    code[QStringLiteral("MsgID")] = 0xFFFF;
    code[QStringLiteral("Unknown4")] = 0;
    document[QStringLiteral("Codes")] = QJsonArray{code};
    return document;
}

} // namespace

class QuestFindTest : public QObject, private TFrameFixture {
    Q_OBJECT

    TChildForm* Window = nullptr;

    TChildForm* OpenFile(const QString& path) { return Window = OpenThroughFrame(path); }
    TChildForm* OpenSample() {
        const QString path = PathOf(QStringLiteral("A0C00Y01.qbn"));
        if (!QFile::copy(QStringLiteral(LANTERN_SAMPLE_QUEST), path))
            return nullptr;
        return OpenFile(path);
    }
    TChildForm* OpenDocument(const QJsonObject& document) {
        const QString path = PathOf(QStringLiteral("A0A00Y07.qbn"));
        return QuestFiles::Import(document, path) ? OpenFile(path) : nullptr;
    }

    TQuestFindBar* Bar() const { return Window->FindBar(); }
    TRecordPage* Shown() const {
        return qobject_cast<TRecordPage*>(Window->Pages()->currentWidget());
    }
    // Shows a page by its tab and clicks its line.
    void Enter(int section, int line) {
        TRecordPage* page = Window->RecordPage(section);
        User::ClickTab(Window->Pages(), Window->Pages()->tabText(Window->Pages()->indexOf(page)));
        User::ClickLine(page->List(), line);
    }
    static void Press(int key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
    }
    // Ctrl+F, then the text typed into the box.
    void Find(const QString& text) {
        Press(Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(Bar()->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Bar()->Box()));
        QTest::keyClicks(Bar()->Box(), text);
    }
    // The record shown is result row's, the line selected is its line.
    void ExpectShown(int row) {
        const TSearchHit& hit = Bar()->Hits()[static_cast<std::size_t>(row)];
        QCOMPARE(Shown(), Window->RecordPage(static_cast<int>(hit.Section)));
        QCOMPARE(Shown()->List()->SelectedLine(), static_cast<int>(hit.Rank) - 1);
    }
    bool FocusIn(const char* name) const {
        QWidget* control = Window->findChild<QWidget*>(QString::fromLatin1(name));
        QWidget* focus = QApplication::focusWidget();
        return control && focus && (focus == control || control->isAncestorOf(focus));
    }

  private slots:
    void initTestCase() { PreviousHandler = qInstallMessageHandler(CatchAmbiguous); }
    void init() {
        Ambiguous.clear();
        QVERIFY(StartFrame());
    }
    void cleanup() {
        Window = nullptr;
        StopFrame();
        QVERIFY2(Ambiguous.isEmpty(), qPrintable(Ambiguous.join(QLatin1Char('\n'))));
    }

    // Enter in the box shows the first result: its page, its line selected
    // and the field that matched focused.
    void enterGoesToTheFirstResult_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("results");
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("record");

        QTest::newRow("hash name") << "thief" << 1 << 4 << 1 << "NPCHashEdit"
                                   << "NPC #1";
        QTest::newRow("hash name, any case") << "HideOut" << 1 << 5 << 1 << "LocHashEdit"
                                             << "Location #1";
        QTest::newRow("type name words") << "npc met" << 1 << 9 << 4 << "CodeRecordType"
                                         << "Type 0x1C / 28";
        // 0x1C is the gold's Category as well as the type: pages in tab order.
        QTest::newRow("hex value, Items first") << "0x1C" << 2 << 1 << 1 << "ItemCategoryEdit"
                                                << "Item #1";
        QTest::newRow("hex without 0x") << "1c" << 2 << 1 << 1 << "ItemCategoryEdit"
                                        << "Item #1";
        QTest::newRow("type in decimal") << "51" << 1 << 9 << 9 << "CodeRecordType"
                                         << "Type 0x33 / 51";
        QTest::newRow("hash in hex") << "0x00000D54" << 1 << 4 << 1 << "NPCHashEdit"
                                     << "NPC #1";
        QTest::newRow("a sub-record's index") << "3F3" << 1 << 9 << 5 << "CodeSubRec2"
                                              << "Type 0x17 / 23";
    }
    void enterGoesToTheFirstResult() {
        QFETCH(QString, text);
        QFETCH(int, results);
        QFETCH(int, section);
        QFETCH(int, line);
        QFETCH(QString, field);
        QFETCH(QString, record);
        QVERIFY(OpenSample());
        Enter(10, 0);
        Find(text);
        QCOMPARE(Bar()->Results()->model()->rowCount(), results);
        QCOMPARE(Bar()->ResultText(0, 1), record);
        QTest::keyClick(Bar()->Box(), Qt::Key_Return);
        QCOMPARE(Shown(), Window->RecordPage(section));
        QCOMPARE(Shown()->List()->SelectedLine(), line);
        QCOMPARE(Shown()->List()->LineText(line), record);
        QVERIFY2(FocusIn(field.toLatin1().constData()),
                 qPrintable(QApplication::focusWidget()->objectName()));
        QVERIFY(Bar()->isVisible());
        QVERIFY(Boxes->Shown.empty());
    }

    // The results name the page, the record's line with its name, the field.
    void resultsNameThePageTheRecordAndTheField() {
        QVERIFY(OpenSample());
        Enter(1, 0);
        Find(QStringLiteral("qgiver"));
        QCOMPARE(Bar()->Results()->model()->rowCount(), 1);
        QCOMPARE(Bar()->ResultText(0, 0), QStringLiteral("NPCs"));
        QCOMPARE(Bar()->ResultText(0, 1), QStringLiteral("NPC #0"));
        QCOMPARE(Bar()->ResultText(0, 2), QStringLiteral("Variable Hash (name)"));
        QCOMPARE(Bar()->Results()->model()->index(0, 1).data(Qt::UserRole + 1).toString(),
                 QStringLiteral("qgiver"));
        QCOMPARE(Bar()->Count()->text(), QStringLiteral("1 result"));
        QTest::keyClicks(Bar()->Box(), QStringLiteral("zzz"));
        QCOMPARE(Bar()->Results()->model()->rowCount(), 0);
        QCOMPARE(Bar()->Count()->text(), QStringLiteral("No results"));
    }

    // F3 and Shift+F3 from wherever the focus is in the window walk the
    // results, round at either end.
    void f3AndShiftF3WalkTheResults() {
        QVERIFY(OpenSample());
        Enter(1, 0);
        Find(QStringLiteral("move npc"));
        QCOMPARE(Bar()->Results()->model()->rowCount(), 2);
        QTest::keyClick(Bar()->Box(), Qt::Key_Return);
        ExpectShown(0);
        QVERIFY(FocusIn("CodeRecordType"));
        Press(Qt::Key_F3);
        ExpectShown(1);
        QCOMPARE(Bar()->Count()->text(), QStringLiteral("2 of 2"));
        Press(Qt::Key_F3);
        ExpectShown(0);
        Press(Qt::Key_F3, Qt::ShiftModifier);
        ExpectShown(1);
        Press(Qt::Key_F3, Qt::ShiftModifier);
        ExpectShown(0);
        QCOMPARE(Bar()->Count()->text(), QStringLiteral("1 of 2"));
    }

    // Escape in the bar closes it and gives the focus back to where it was.
    void escapeClosesAndGivesTheFocusBack() {
        QVERIFY(OpenSample());
        Enter(4, 1);
        QWidget* list = Window->RecordPage(4)->List();
        QCOMPARE(QApplication::focusWidget(), list);
        Find(QStringLiteral("ring"));
        QTest::keyClick(Bar()->Box(), Qt::Key_Escape);
        QVERIFY(!Bar()->isVisible());
        QCOMPARE(QApplication::focusWidget(), list);
        // Nothing was shown or stored meanwhile.
        QCOMPARE(Shown(), Window->RecordPage(4));
        QCOMPARE(Window->RecordPage(4)->List()->SelectedLine(), 1);
        QVERIFY(!Window->Modified());
    }

    // "&Edit" -> "&Find..." opens the bar; a double click on a result, or
    // Enter on it, shows that record.
    void menuItemAndDoubleClick() {
        QVERIFY(OpenSample());
        Enter(1, 0);
        QMenuBar* bar = Frame->menuBar();
        QMenu* edit = Window->History()->EditMenu();
        QAction* find = nullptr;
        for (QAction* item : edit->actions())
            if (item->objectName() == QLatin1String("MenuItemFind"))
                find = item;
        QVERIFY(find);
        QCOMPARE(find->text(), QStringLiteral("&Find..."));
        QCOMPARE(find->shortcut().toString(), QStringLiteral("Ctrl+F"));
        // Each item of the menu has a letter of its own.
        QSet<QChar> letters;
        for (QAction* item : edit->actions()) {
            const qsizetype at = item->text().indexOf(QLatin1Char('&'));
            if (item->isSeparator() || at < 0)
                continue;
            const QChar letter = item->text().at(at + 1).toLower();
            QVERIFY2(!letters.contains(letter), qPrintable(item->text()));
            letters.insert(letter);
        }
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(edit->menuAction()).center());
        QTRY_VERIFY(edit->isVisible());
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->actionGeometry(find).center());
        QTRY_VERIFY(Bar()->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Bar()->Box()));
        QTest::keyClicks(Bar()->Box(), QStringLiteral("location"));
        QTreeView* results = Bar()->Results();
        QVERIFY(results->model()->rowCount() >= 3);
        const QRect second = results->visualRect(results->model()->index(1, 1));
        QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, second.center());
        QTest::mouseDClick(results->viewport(), Qt::LeftButton, {}, second.center());
        ExpectShown(1);
        // Enter on a result in the list is the same.
        results->setFocus();
        QTest::keyClick(results, Qt::Key_Down);
        QTest::keyClick(results, Qt::Key_Return);
        ExpectShown(2);
    }

    // The results follow the quest: a record deleted is no longer found.
    void resultsFollowTheQuest() {
        QVERIFY(OpenSample());
        Enter(4, 0);
        Find(QStringLiteral("thief"));
        QTest::keyClick(Bar()->Box(), Qt::Key_Return);
        ExpectShown(0);
        TListBox* list = Window->RecordPage(4)->List();
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(Window->QBNFile()->Section(4)->Count(), 1u);
        Press(Qt::Key_F3);
        QCOMPARE(Bar()->Results()->model()->rowCount(), 0);
        // Undo brings it back, and F3 finds it again.
        Press(Qt::Key_Z, Qt::ControlModifier);
        Press(Qt::Key_F3);
        QCOMPARE(Bar()->Results()->model()->rowCount(), 1);
        ExpectShown(0);
    }

    // The filter shows the matching lines, the current record's and
    // "<new>"; the lines keep the section's numbers, so a click, Delete and
    // clearing the filter act on the records the user sees.
    void filterNarrowsTheList() {
        QVERIFY(OpenSample());
        Enter(9, 5);
        TListBox* list = Window->RecordPage(9)->List();
        QLineEdit* filter = Window->Lines()->Filter(9);
        QVERIFY(filter && filter->isVisible());
        QTest::mouseClick(filter, Qt::LeftButton);
        QTest::keyClicks(filter, QStringLiteral("timer"));
        // timer start (6), timer stop (11), the current record (5), "<new>".
        QVERIFY(list->Filtered());
        QCOMPARE(list->ShownCount(), 4);
        const std::vector<int> expected{5, 6, 11, 14};
        for (int row = 0; row < 4; ++row)
            QCOMPARE(list->ShownLine(row), expected[static_cast<std::size_t>(row)]);
        QCOMPARE(list->SelectedLine(), 5);
        QCOMPARE(list->LineCount(), 15);

        // The second row shown is line 6: clicking it shows that record.
        const QRect row = list->visualRect(list->model()->index(1, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(Window->QBNFile()->Section(9)->Current, 6);
        QCOMPARE(list->SelectedLine(), 6);
        auto* type = Window->findChild<QComboBox*>(QStringLiteral("CodeRecordType"));
        QVERIFY(type->currentText().startsWith(QStringLiteral("0x0C")));

        // Delete removes that record and no other.
        QTest::keyClick(list, Qt::Key_Delete);
        const CQBNBaseSection* codes = Window->QBNFile()->Section(9);
        QCOMPARE(codes->Count(), 13u);
        QCOMPARE(list->LineText(6), QStringLiteral("Type 0x13 / 19"));
        // timer stop is line 10 now; line 6 is current and shown.
        QCOMPARE(list->ShownCount(), 3);
        QCOMPARE(list->ShownLine(0), 6);
        QCOMPARE(list->ShownLine(1), 10);
        QCOMPARE(list->ShownLine(2), 13);

        // Escape in the box clears the filter; the selection stays.
        QTest::mouseClick(filter, Qt::LeftButton);
        QTest::keyClick(filter, Qt::Key_Escape);
        QVERIFY(filter->text().isEmpty());
        QVERIFY(!list->Filtered());
        QCOMPARE(list->ShownCount(), 14);
        QCOMPARE(list->SelectedLine(), 6);
        QCOMPARE(codes->Current, 6);
        // Enter in the box goes to the list, without an event of the page.
        QTest::keyClicks(filter, QStringLiteral("0x0D"));
        QCOMPARE(list->ShownCount(), 3);
        QTest::keyClick(filter, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));
        QCOMPARE(codes->Count(), 13u);
    }

    // A filter that matches nothing still shows the current record and
    // "<new>"; Insert then acts on what is shown.
    void filterNeverHidesTheCurrentRecordNorNew() {
        QVERIFY(OpenSample());
        Enter(1, 1);
        TListBox* list = Window->RecordPage(1)->List();
        QLineEdit* filter = Window->Lines()->Filter(1);
        QTest::mouseClick(filter, Qt::LeftButton);
        QTest::keyClicks(filter, QStringLiteral("nothing like it"));
        QCOMPARE(list->ShownCount(), 2);
        QCOMPARE(list->ShownLine(0), 1);
        QCOMPARE(list->ShownLine(1), 2);
        QPushButton* insert = Window->RecordPage(1)->InsertButton();
        QTest::mouseClick(insert, Qt::LeftButton);
        QCOMPARE(Window->QBNFile()->Section(1)->Count(), 3u);
        // The new record is current at line 1; "<new>" is line 3.
        QCOMPARE(list->SelectedLine(), 1);
        QCOMPARE(list->ShownLine(list->ShownCount() - 1), 3);
        QVERIFY(list->ShownCount() >= 2);
    }

    // Every line keeps its own text; what tells records apart comes after
    // it, in the lists, in "Used by" and in the results.
    void linesTellRecordsApart() {
        QVERIFY(OpenSample());
        Enter(9, 0);
        TListBox* codes = Window->RecordPage(9)->List();
        QCOMPARE(codes->LineText(0), QStringLiteral("Type 0x1E / 30"));
        QCOMPARE(codes->LineNote(0), QStringLiteral("move npc to location, quest start-up"));
        QCOMPARE(codes->LineText(4), QStringLiteral("Type 0x1C / 28"));
        QCOMPARE(codes->LineNote(4), QStringLiteral("npc met, State #0"));
        QCOMPARE(codes->LineText(14), QStringLiteral("<new>"));
        QCOMPARE(codes->LineNote(14), QString());
        Enter(4, 0);
        TListBox* npcs = Window->RecordPage(4)->List();
        QCOMPARE(npcs->LineNote(0), QStringLiteral("qgiver"));
        auto* usedBy = Window->findChild<TUsedByList*>(QStringLiteral("NPCUsedBy"));
        QVERIFY(usedBy && usedBy->LineCount() > 0);
        QCOMPARE(usedBy->LineText(0), QStringLiteral("Type 0x1E / 30"));
        QCOMPARE(usedBy->LineNote(0), QStringLiteral("move npc to location, quest start-up"));

        // A hash typed and stored renames the line at once.
        auto* hash = Window->findChild<QWidget*>(QStringLiteral("NPCHashEdit"));
        auto* digits = hash->findChild<TLongHexEdit*>();
        QVERIFY(digits);
        User::TypeHex(digits, QStringLiteral("00000D54"));
        QTest::mouseClick(Window->RecordPage(4)->OKButton(), Qt::LeftButton);
        QCOMPARE(npcs->LineText(0), QStringLiteral("NPC #0"));
        QCOMPARE(npcs->LineNote(0), QStringLiteral("thief"));
    }

    // "Problems" lists lint's findings for the quest in memory; a line goes
    // to its record, which is marked in its list; a change that mends it
    // clears both, Undo brings them back.
    void problemsFollowTheQuest() {
        QVERIFY(OpenDocument(Dangling()));
        TQuestProblemsView* problems = Window->Problems();
        QCOMPARE(problems->Findings().size(), std::size_t(1));
        QCOMPARE(problems->LineText(0),
                 QStringLiteral("Codes: Type 0x03 / 3 (line 1): error: Sub2 Item 00000007: no "
                                "such record"));
        QCOMPARE(problems->Title()->text(), QStringLiteral("Problems: 1 error(s), 0 note(s)"));
        TListBox* codes = Window->RecordPage(9)->List();

        QListView* list = problems->List();
        const QRect first = list->visualRect(list->model()->index(0, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first.center());
        QCOMPARE(Shown(), Window->RecordPage(9));
        QCOMPARE(codes->SelectedLine(), 0);
        QCOMPARE(codes->LineProblem(0), QStringLiteral("Sub2 Item 00000007: no such record"));

        auto* row = Window->findChild<TMsgSubRecord*>(QStringLiteral("CodeSubRec2"));
        User::TypeHex(row->IndexEdit, QStringLiteral("00000000"));
        // Typed, not stored: the quest in memory is as it was.
        QCOMPARE(problems->Findings().size(), std::size_t(1));
        QTest::mouseClick(Window->RecordPage(9)->OKButton(), Qt::LeftButton);
        QCOMPARE(problems->Findings().size(), std::size_t(0));
        QCOMPARE(problems->Title()->text(), QStringLiteral("Problems: none"));
        QCOMPARE(codes->LineProblem(0), QString());

        codes->setFocus();
        Press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(problems->Findings().size(), std::size_t(1));
        QCOMPARE(codes->LineProblem(0), QStringLiteral("Sub2 Item 00000007: no such record"));
        // Enter on a line goes there too.
        Enter(1, 0);
        list->setFocus();
        list->setCurrentIndex(list->model()->index(0, 0));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(Shown(), Window->RecordPage(9));
    }

    // Showing records changes none: the list of problems is not made again,
    // so the line picked in it stays picked.
    void problemsStayWhileRecordsAreOnlyShown() {
        QVERIFY(OpenDocument(Dangling()));
        QListView* list = Window->Problems()->List();
        list->setCurrentIndex(list->model()->index(0, 0));
        TListBox* codes = Window->RecordPage(9)->List();
        Enter(9, 0);
        codes->setFocus();
        Press(Qt::Key_Down);
        Press(Qt::Key_Up);
        Press(Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(list->currentIndex().row(), 0);
        QCOMPARE(Window->Problems()->Findings().size(), std::size_t(1));
    }

    void theSampleQuestHasNoProblems() {
        QVERIFY(OpenSample());
        QCOMPARE(Window->Problems()->Findings().size(), std::size_t(0));
        QCOMPARE(Window->Problems()->Title()->text(), QStringLiteral("Problems: none"));
    }
};

QTEST_MAIN(QuestFindTest)
#include "QuestFindTest.moc"
