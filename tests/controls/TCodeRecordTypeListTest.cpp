// The code-record type list: filled from a code list or showing that it has
// none, its three messages, and OnValueChange once per SetRecordType while a
// user's pick raises OnChange only.

#include "TCodeRecordTypeList.h"
#include "ControlTestSupport.h"
#include "GuiTestMain.h"
#include "MessageBox.h"
#include "TCodeList.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>

namespace {

const QString NoItem = QStringLiteral("Code/Record Type : No Item Selected.");
const QString OutOfRange = QStringLiteral("Code/Record Type : Value out of range.");

// Three types, the number 3 twice.
const char* const ThreeTypes = "1F\t2\t0\t3\t2\t2\t2\tGive item | Gives an item |\n"
                               "3\t1\t1\t2\t2\t2\t2\titem taken | When taken |\n"
                               "3\t1\t4\t2\t2\t2\t2\tsecond three | Never found |\n";

// Builds a code list with the types 1 to count in rising order, written in hex: 70 becomes 46 and
// 71 becomes 47. Type n therefore stands at entry n - 1.
std::string Records(int count) {
    std::string text;
    for (int k = 1; k <= count; ++k)
        text += QString::number(k, 16).toStdString() + "\t1\t1\t2\t2\t2\t2\tType | Text |\n";
    return text;
}

QStringList EntriesOf(const QComboBox& box) {
    QStringList entries;
    for (int i = 0; i < box.count(); ++i)
        entries << box.itemText(i);
    return entries;
}

// A CodeList.dat in a folder of its own.
struct TCodeFile {
    explicit TCodeFile(const std::string& text) {
        {
            // The file has to be closed before the list is made from its path, so it lives in a
            // block of its own.
            QFile file(Folder.filePath(QStringLiteral("CodeList.dat")));
            if (file.open(QIODevice::WriteOnly))
                file.write(text.data(), static_cast<qint64>(text.size()));
        }
        List = std::make_unique<TCodeList>(
            QFile::encodeName(Folder.filePath(QStringLiteral("CodeList.dat"))).toStdString());
    }
    // Declared before List, so the folder is removed only after the list is gone.
    QTemporaryDir Folder;
    std::unique_ptr<TCodeList> List;
};

} // namespace

class TCodeRecordTypeListTest : public QObject {
    Q_OBJECT

  private slots:
    void withoutCodeListShowsThatItHasNone() {
        TRecordingMessageBox boxes;
        TCodeRecordTypeList list;
        QCOMPARE(list.Text(), QStringLiteral("Not Initialized"));
        QCOMPARE(list.width(), 120);
        // The key picks nothing: the Down key further on still counts as a change, which it could
        // not if the only line were already selected.
        QTest::keyClick(&list, '0');
        QCOMPARE(EntriesOf(list), QStringList{QStringLiteral("No Record Type List specified.")});
        QVERIFY(!list.Filled());
        QCOMPARE(ErrorOf([&] { list.GetRecordType(); }), NoItem);
        // The user may pick the line, but it stands for no type.
        QSignalSpy changes(&list, &TComboBox::OnChange);
        QTest::keyClick(&list, Qt::Key_Down);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(ErrorOf([&] { list.GetRecordType(); }), NoItem);
        // Without a code list there is no catch-all line to fall back on, so a number that is not
        // found is an error here.
        QCOMPARE(ErrorOf([&] { list.SetRecordType(0); }), OutOfRange);
        QVERIFY(!list.Filled());
        QVERIFY(boxes.Shown.empty());
    }

    void aCodeListFillsTheNamesAtOnce() {
        TCodeFile codes(ThreeTypes);
        TCodeRecordTypeList list;
        list.SetCodeList(codes.List.get());
        QVERIFY(list.Filled());
        // The number is padded to two hex digits, so 3 reads 0x03. The name runs up to the bar and
        // keeps the space before it.
        QCOMPARE(EntriesOf(list),
                 (QStringList{QStringLiteral("0x1F Give item "), QStringLiteral("0x03 item taken "),
                              QStringLiteral("0x03 second three ")}));
        // TypeNumbers runs parallel to the entries, so an entry's index finds its number even
        // where two entries share one.
        QCOMPARE(list.TypeNumbers[0], 0x1Fu);
        QCOMPARE(list.TypeNumbers[1], 3u);
        QCOMPARE(list.TypeNumbers[2], 3u);
        // Filling selects nothing; a type must be set or picked before GetRecordType has an
        // answer.
        QCOMPARE(list.Text(), QStringLiteral("Not Initialized"));
        QCOMPARE(ErrorOf([&] { list.GetRecordType(); }), NoItem);
    }

    void setRecordTypeSelectsAndRaisesOnValueChangeOnce_data() {
        QTest::addColumn<uint>("type");
        QTest::addColumn<int>("selected");
        QTest::newRow("first entry") << 0x1Fu << 0;
        QTest::newRow("a number held twice finds the first") << 3u << 1;
    }
    void setRecordTypeSelectsAndRaisesOnValueChangeOnce() {
        QFETCH(uint, type);
        QFETCH(int, selected);
        TCodeFile codes(ThreeTypes);
        TCodeRecordTypeList list;
        list.SetCodeList(codes.List.get());
        // The spies are made after the list is filled, so the counts cover the calls to
        // SetRecordType alone.
        QSignalSpy values(&list, &TCodeRecordTypeList::OnValueChange);
        QSignalSpy changes(&list, &TComboBox::OnChange);
        list.SetRecordType(type);
        QCOMPARE(list.ItemIndex(), selected);
        QCOMPARE(list.GetRecordType(), type);
        QCOMPARE(values.count(), 1);
        QVERIFY(AllFrom(values, &list));
        // The same type again is selected again and reported again.
        list.SetRecordType(type);
        QCOMPARE(values.count(), 2);
        QCOMPARE(changes.count(), 0);
    }

    // A number the code list does not name takes one catch-all line after
    // the named ones, which stands for it; a named type shown next drops it.
    void anAbsentNumberTakesTheCatchAllLine() {
        TCodeFile codes(ThreeTypes);
        TCodeRecordTypeList list;
        list.SetCodeList(codes.List.get());
        list.SetRecordType(3);
        QSignalSpy values(&list, &TCodeRecordTypeList::OnValueChange);
        QSignalSpy changes(&list, &TComboBox::OnChange);
        list.SetRecordType(0x7F);
        // Three named entries and the catch-all line make four, and the line is the last, at index
        // 3.
        QCOMPARE(list.count(), 4);
        QCOMPARE(list.ItemIndex(), 3);
        QCOMPARE(list.Text(), QStringLiteral("0x7F (not in CodeList.dat)"));
        QVERIFY(list.OtherTypeSelected());
        QCOMPARE(list.GetRecordType(), 0x7Fu);
        QCOMPARE(values.count(), 1);
        // Another unnamed type reuses the line.
        list.SetRecordType(0x12345);
        QCOMPARE(list.count(), 4);
        QCOMPARE(list.Text(), QStringLiteral("0x12345 (not in CodeList.dat)"));
        QCOMPARE(list.GetRecordType(), 0x12345u);
        // The user picks a named type and back: the line keeps its type.
        QTest::keyClick(&list, Qt::Key_Up);
        // Up goes from index 3 to 2, the second entry for type 3. SetRecordType never selects that
        // one, as it stops at the first match, but a user can, and it gives the same number.
        QCOMPARE(list.GetRecordType(), 3u);
        QVERIFY(!list.OtherTypeSelected());
        QTest::keyClick(&list, Qt::Key_Down);
        QCOMPARE(list.GetRecordType(), 0x12345u);
        // The two key presses are the only changes; the calls to SetRecordType added none.
        QCOMPARE(changes.count(), 2);
        list.SetRecordType(0x1F);
        QCOMPARE(list.count(), 3);
        QCOMPARE(list.GetRecordType(), 0x1Fu);
        // One for each of 0x7F, 0x12345 and 0x1F. Type 3 was set before the spy existed.
        QCOMPARE(values.count(), 3);
    }

    void aUserPickRaisesOnChangeOnly() {
        TCodeFile codes(ThreeTypes);
        TCodeRecordTypeList list;
        list.SetCodeList(codes.List.get());
        list.SetRecordType(0x1F);
        QSignalSpy values(&list, &TCodeRecordTypeList::OnValueChange);
        QSignalSpy changes(&list, &TComboBox::OnChange);
        // Down goes from entry 0 to entry 1, which is the first of the two entries for type 3.
        QTest::keyClick(&list, Qt::Key_Down);
        QCOMPARE(changes.count(), 1);
        QVERIFY(AllFrom(changes, &list));
        QCOMPARE(values.count(), 0);
        QCOMPARE(list.GetRecordType(), 3u);
    }

    void settingTheCodeListAgainRefills() {
        TCodeFile first(ThreeTypes);
        TCodeFile second(Records(2));
        TCodeRecordTypeList list;
        list.SetCodeList(first.List.get());
        list.SetRecordType(0x1F);
        // The new names replace the old ones and the selection is dropped, so the type set before
        // does not carry over to a list that lacks it.
        list.SetCodeList(second.List.get());
        QCOMPARE(EntriesOf(list),
                 (QStringList{QStringLiteral("0x01 Type "), QStringLiteral("0x02 Type ")}));
        QCOMPARE(ErrorOf([&] { list.GetRecordType(); }), NoItem);
        list.SetRecordType(0x1F);
        // 0x1F was a named type in the first list but is absent from the second, so it now takes
        // the catch-all line.
        QVERIFY(list.OtherTypeSelected());
        list.SetRecordType(2);
        QCOMPARE(list.GetRecordType(), 2u);
    }

    void onlyTheFirstSeventyTypesAreOffered_data() {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("entries");
        QTest::newRow("70") << 70 << 70;
        // One record past the limit, the smallest file in which a type has no entry of its own.
        QTest::newRow("71") << 71 << 70;
        QTest::newRow("200") << 200 << 70;
    }
    void onlyTheFirstSeventyTypesAreOffered() {
        QFETCH(int, records);
        QFETCH(int, entries);
        TCodeFile codes(Records(records));
        TCodeRecordTypeList list;
        list.SetCodeList(codes.List.get());
        QCOMPARE(list.count(), entries);
        list.SetRecordType(70);
        QCOMPARE(list.GetRecordType(), 70u);
        // Type 70 is the last to get an entry, at index 69, even when the file goes on to 200.
        QCOMPARE(list.ItemIndex(), 69);
        // A type of the file beyond the slots shows on the catch-all line
        // under its own name.
        if (records > 70) {
            list.SetRecordType(71);
            // The catch-all line comes on top of the seventy, so the box holds 71 entries whether
            // the file has 71 types or 200.
            QCOMPARE(list.count(), entries + 1);
            QCOMPARE(list.Text(), QStringLiteral("0x47 Type "));
            QCOMPARE(list.GetRecordType(), 71u);
        }
    }
};

LANTERN_GUI_TEST_MAIN(TCodeRecordTypeListTest)
#include "TCodeRecordTypeListTest.moc"
