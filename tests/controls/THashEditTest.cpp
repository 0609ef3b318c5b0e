/*
 * Checks a control that pairs an eight-digit hex edit with a label naming the strings a hash
 * database stores under the current number. The tests either set the number from the program or
 * send key events to the inner edit, then read the label, the tool tip, which repeats the label,
 * and the count of OnModified events. The temporary database must outlive the edit that points at
 * it, so it is declared first wherever one is used.
 */
#include "THashEdit.h"
#include "ComputeHash.h"
#include "ControlTestSupport.h"
#include "GuiTestMain.h"
#include "MessageBox.h"
#include "THashList.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A database of its own in a temporary folder, not saved by these tests.
struct TDatabase {
    TDatabase() {
        TRecordingMessageBox quiet; // there is no file yet
        List = std::make_unique<THashList>(
            QFile::encodeName(Folder.filePath(QStringLiteral("HashList.hld"))).toStdString());
        // The first two texts share the hash 0x2AB, which gives the lookup that joins two strings.
        for (const char* text : {"abc", "aca", "zero", "QuestStarted"})
            List->AddItem(ComputeHash(text), text);
        // Filed under 0 directly, so a lookup of zero can be told apart from a failed one, which
        // shows (Unknown).
        List->AddItem(0, "nothing");
    }
    // Declared before List so that the folder exists when the path is built and is removed only
    // after the list is gone.
    QTemporaryDir Folder;
    std::unique_ptr<THashList> List;
};

} // namespace

class THashEditTest : public QObject {
    Q_OBJECT

  private slots:
    void withoutADatabaseItIsNotReady() {
        THashEdit edit;
        QCOMPARE(edit.StringPanel->text(), QStringLiteral("Not Ready !"));
        QCOMPARE(edit.toolTip(), QStringLiteral("Not Ready !"));
        edit.SetHash(0x2AB);
        QCOMPARE(edit.StringPanel->text(), QStringLiteral("Not Ready !"));
        QCOMPARE(edit.toolTip(), QStringLiteral("Not Ready !"));
        QVERIFY(!edit.HashList());
    }

    void layoutOfTheParts() {
        QWidget page;
        auto* edit = new THashEdit(&page);
        QCOMPARE(edit->size(), QSize(200, 25));
        QCOMPARE(edit->findChild<TLongHexEdit*>(QStringLiteral("HexHashEdit")), edit->HexHashEdit);
        QCOMPARE(edit->findChild<TChildLabel*>(QStringLiteral("StringPanel")), edit->StringPanel);
        QCOMPARE(edit->HexHashEdit->geometry().topLeft(), QPoint(0, 0));
        QCOMPARE(edit->HexHashEdit->width(), 115);
        QCOMPARE(edit->HexHashEdit->EditMask(), LongHexMask);
        QCOMPARE(edit->StringPanel->pos(), QPoint(120, 2));
        // On a page that widens it, the string takes the width beside the edit.
        edit->resize(340, 25);
        page.show();
        // The width follows once the shown page has handled its events, hence the polling; 340
        // less the label's left edge of 120 gives 220.
        QTRY_COMPARE(edit->StringPanel->width(), 340 - 120);
    }

    void programSetsShowTheStringAndEmitNothing_data() {
        QTest::addColumn<quint32>("hash");
        QTest::addColumn<QString>("shown");
        // The u suffix matters: QTest requires the streamed value to have exactly the column's
        // type, quint32.
        QTest::newRow("two strings joined") << 0x2ABu << QStringLiteral("abc, aca");
        QTest::newRow("one string")
            << ComputeHash("QuestStarted") << QStringLiteral("QuestStarted");
        QTest::newRow("unknown") << 0x12345678u << QStringLiteral("(Unknown)");
        QTest::newRow("zero") << 0u << QStringLiteral("nothing");
    }
    void programSetsShowTheStringAndEmitNothing() {
        QFETCH(quint32, hash);
        QFETCH(QString, shown);
        TDatabase db;
        THashEdit edit;
        // Attached before the database is set, so an event from either SetHashList or SetHash
        // would be counted.
        QSignalSpy modifications(&edit, &THashEdit::OnModified);
        edit.SetHashList(db.List.get());
        edit.SetHash(hash);
        QCOMPARE(edit.GetHash(), hash);
        QCOMPARE(edit.StringPanel->text(), shown);
        QCOMPARE(edit.toolTip(), shown);
        QCOMPARE(modifications.count(), 0);
    }

    void settingTheDatabaseLooksUpTheCurrentValue() {
        TDatabase db;
        THashEdit edit;
        // The number is kept while no database is set, so SetHashList alone can turn it into a
        // string.
        edit.SetHash(ComputeHash("zero"));
        QCOMPARE(edit.StringPanel->text(), QStringLiteral("Not Ready !"));
        edit.SetHashList(db.List.get());
        QCOMPARE(edit.StringPanel->text(), QStringLiteral("zero"));
        edit.SetHashList(nullptr);
        QCOMPARE(edit.StringPanel->text(), QStringLiteral("Not Ready !"));
    }

    void theStringFollowsEveryKeystroke() {
        TDatabase db;
        THashEdit edit;
        edit.SetHashList(db.List.get());
        QSignalSpy modifications(&edit, &THashEdit::OnModified);
        QSignalSpy editModifications(edit.HexHashEdit, &TLongHexEdit::OnModified);
        QTest::keyClick(edit.HexHashEdit, Qt::Key_A, Qt::ControlModifier);
        // Typing over the full selection blanks the other digits, so even the five leading zeros
        // change the text and all eight keys count as modifications.
        const QString keys = QStringLiteral("000002ab");
        QStringList seen;
        for (QChar key : keys) {
            QTest::keyClick(edit.HexHashEdit, key.toLatin1());
            seen << edit.StringPanel->text();
            QCOMPARE(edit.toolTip(), edit.StringPanel->text());
        }
        // Incomplete while typing: the string of hash 0.
        QCOMPARE(seen.front(), QStringLiteral("nothing"));
        QCOMPARE(seen.back(), QStringLiteral("abc, aca"));
        QCOMPARE(modifications.count(), keys.size());
        QVERIFY(AllFrom(modifications, &edit));
        // The hash edit reports the user's change, not its inner edit.
        QCOMPARE(editModifications.count(), 0);
        QCOMPARE(edit.GetHash(), 0x2ABu);
    }

    void deletedDigitsShowTheLookupOfZero() {
        TDatabase db;
        // With no entry for 0, the fallback lookup gives (Unknown) instead of a stored string.
        db.List->Clear();
        THashEdit edit;
        edit.SetHashList(db.List.get());
        edit.SetHash(0x2AB);
        QTest::keyClick(edit.HexHashEdit, Qt::Key_Home);
        QTest::keyClick(edit.HexHashEdit, Qt::Key_Delete);
        QCOMPARE(edit.StringPanel->text(), QStringLiteral("(Unknown)"));
        QCOMPARE(edit.toolTip(), QStringLiteral("(Unknown)"));
        // The label falls back to hash 0, but reading the incomplete number throws.
        QCOMPARE(ErrorOf([&] { edit.GetHash(); }), QStringLiteral("EBadMaskType"));
    }

    void typedKeysThatChangeNothingEmitNothing() {
        TDatabase db;
        THashEdit edit;
        edit.SetHashList(db.List.get());
        QSignalSpy modifications(&edit, &THashEdit::OnModified);
        QTest::keyClick(edit.HexHashEdit, Qt::Key_Home);
        QTest::keyClicks(edit.HexHashEdit, QStringLiteral("xyz-"));
        QCOMPARE(modifications.count(), 0);
        QCOMPARE(edit.GetHash(), 0u);
    }
};

// The Q_OBJECT class is defined in this source file, so moc's output has to be included after it.
LANTERN_GUI_TEST_MAIN(THashEditTest)
#include "THashEditTest.moc"
