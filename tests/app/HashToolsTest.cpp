// The hash tools driven as a person would: the "Update Hash List Database"
// dialog over a real database in a temporary folder, its list model and the
// "String" order.

#include "ComputeHash.h"
#include "FAbout.h"
#include "FHashForm.h"
#include "FNotImplemented.h"
#include "FOptionsForm.h"
#include "FUpdateForm.h"
#include "FileDialog.h"
#include "GuiTestMain.h"
#include "HostileFiles.h"
#include "MessageBox.h"
#include "QtText.h"
#include "ReadableFile.h"
#include "THashList.h"
#include "THashListModel.h"
#include "THelpViewer.h"
#include "TLanternApplication.h"
#include "TLongHexEdit.h"
#include "TModalRunner.h"
#include "TQtFileDialog.h"
#include "main.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// HashList.hld lines for the strings, in the database's order.
std::string HashLines(std::vector<std::string> strings) {
    // Stable, because strings with equal hashes must keep the order they were given in. "abc" and
    // "aca" both hash to 0x2AB, so whichever the caller lists first also comes first in the
    // expected file. A test that expects a new entry therefore appends it after the old ones.
    std::stable_sort(
        strings.begin(), strings.end(),
        [](const std::string& a, const std::string& b) { return ComputeHash(a) < ComputeHash(b); });
    std::string lines;
    for (const std::string& s : strings) {
        // The buffer needs 12 bytes: "0x", eight digits, the tab and the closing null. The string
        // itself is appended afterwards, so its length does not matter here.
        char hash[16];
        std::snprintf(hash, sizeof hash, "0x%08X\t", static_cast<unsigned>(ComputeHash(s)));
        lines += hash + s + "\n";
    }
    return lines;
}

// Reads column 0 through the view's own model, so the result is what the list shows at this
// moment, in the chosen order and narrowed by a filter, and not what the database holds.
QStringList Rows(const QListView* list) {
    QStringList rows;
    const QAbstractItemModel* model = list->model();
    for (int row = 0; row < model->rowCount(); ++row)
        rows << model->data(model->index(row, 0)).toString();
    return rows;
}

// Types text key by key, as a keyboard would, also characters beyond ASCII
// (which QTest::keyClicks cannot send).
void Type(QWidget* widget, const QString& text) {
    // One press and one release per character, so that the widget reacts after each of them, as
    // the calculator must. sendEvent delivers at once and leaves the events with the caller, which
    // is why they can live on the stack.
    for (QChar c : text) {
        // Qt's key codes for Latin-1 letters are those of the capitals, so "a" is sent as key
        // 0x41. The case typed comes from the event's text, not from the key or a Shift modifier.
        // Characters from U+0100 upwards have no such code and travel as text alone.
        const int key = c.unicode() < 0x100 ? c.toUpper().unicode() : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

QStringList ToQStrings(const std::vector<std::string>& strings) {
    QStringList list;
    for (const std::string& s : strings)
        list << ToQString(s);
    return list;
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// the test of the same name, which then runs once per row. init and cleanup surround every such
// run, so no row sees the folder, database or boxes of the one before it.
class HashToolsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> FFolder;
    // Records message boxes in its Shown list instead of leaving a test to wait for a person.
    // Tests count the entries, so a box nobody expected fails them too.
    std::unique_ptr<TRecordingMessageBox> FBoxes;
    // Must outlive FForm, which is built over it by reference. The declaration order gives that on
    // destruction, and cleanup repeats it explicitly.
    std::unique_ptr<THashList> FDatabase;
    std::unique_ptr<TUpdateForm> FForm;

    std::string PathOf(const char* name) const {
        // As the editor hands a path to the core.
        return PathFromQString(FFolder->filePath(QString::fromLatin1(name)));
    }
    // Binary mode keeps line ends and bytes above 0x7F exactly as given, which the byte-for-byte
    // comparisons with Get depend on. The path is returned so that a test can type it into the
    // dialog.
    std::string Put(const char* name, const std::string& bytes) const {
        const std::string path = PathOf(name);
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        return path;
    }
    // A file that cannot be opened gives a marker text that no HashLines result equals, so a save
    // that never created its file shows up as a failed comparison.
    static std::string Get(const std::string& path) {
        QFile file(QFile::decodeName(path.c_str()));
        if (!file.open(QIODevice::ReadOnly))
            return "(missing)";
        return file.readAll().toStdString();
    }
    std::string DataFile() const { return PathOf("HashList.hld"); }
    // A database over HashList.hld holding these strings.
    std::unique_ptr<THashList> Database(const std::vector<std::string>& strings) {
        // The file has to be written before the database is constructed, since the constructor is
        // given only its path and the strings reach the database through the file.
        Put("HashList.hld", HashLines(strings));
        return std::make_unique<THashList>(DataFile());
    }
    // The dialog over a database of the Shown() strings, opened as the menu
    // opens it.
    TUpdateForm& OpenDialog() {
        // Meant to be called once per test: a second call would replace the database while the
        // earlier form, built over it, still exists.
        FDatabase = Database(Shown());
        FForm = std::make_unique<TUpdateForm>(*FDatabase);
        // Prepare comes before show, because it fills the list and sets the order back to hash.
        // Tests that reopen the dialog repeat the same pair of calls.
        FForm->Prepare();
        FForm->show();
        return *FForm;
    }
    // The text the default error box shows for an exception's message.
    static std::string DefaultErrorBox(const std::string& message) {
        // This box takes the message in place of FBoxes while it lives, so asking for the expected
        // text adds nothing to the list under test. If nothing was shown, at(0) throws instead of
        // reading past the end.
        TRecordingMessageBox box;
        TLanternApplication::ShowException(message.c_str());
        return box.Shown.at(0).Text;
    }
    static const std::vector<std::string>& Shown() {
        // Chosen so that the two orders differ at the end. The hashes are _x 0x136, abc and aca
        // 0x2AB, zeta 0x6AD and Alpha 0xA61, so hash order ends in "Alpha" and string order in
        // "zeta". The pair with equal hashes covers ties. Many expected rows and counts below rest
        // on these five strings.
        static const std::vector<std::string> strings = {"zeta", "abc", "aca", "Alpha", "_x"};
        return strings;
    }

  private slots:
    void init() {
        FFolder = std::make_unique<QTemporaryDir>();
        QVERIFY(FFolder->isValid());
        // A new recorder for each run, so that Shown starts empty and its size counts only the
        // boxes of this test.
        FBoxes = std::make_unique<TRecordingMessageBox>();
    }
    void cleanup() {
        // The form goes first because it refers to the database. The recorder is still there while
        // both are destroyed, and the folder holding the data file is removed last.
        FForm.reset();
        FDatabase.reset();
        FBoxes.reset();
        FFolder.reset();
    }

    // ---- the calculator

    void calculatorShowsTheUnsignedHashWhileTyping_data() {
        // The hash doubles the running value and adds the next character: "abc" gives ((97 * 2) +
        // 98) * 2 + 99 = 683 = 0x2AB. The calculator adds characters as unsigned, the database as
        // signed, so the columns part only from 0x80 upwards.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<uint>("databaseHash");
        QTest::newRow("empty") << ""
                               << "0x 00 00 00 00" << 0x00000000u;
        QTest::newRow("abc") << "abc"
                             << "0x 00 00 02 AB" << 0x000002ABu;
        QTest::newRow("e acute: unsigned here, signed in the database")
            << QString::fromUtf8("é") << "0x 00 00 00 E9" << 0xFFFFFFE9u;
        // The first three letters give 692, doubled 1384. Adding é as 233 makes 1617 = 0x651,
        // adding it as -23 makes 1361 = 0x551.
        QTest::newRow("cafe") << QString::fromUtf8("café") << "0x 00 00 06 51" << 0x00000551u;
        // Each further character shifts the earlier ones left by one bit, so after 32 more nothing
        // of the leading "x" characters is left in 32 bits. What remains is 97 * (2^32 - 1), which
        // is -97 or 0xFFFFFF9F, the same as in the next row.
        QTest::newRow("40 characters as their last 32")
            << QString(8, QLatin1Char('x')) + QString(32, QLatin1Char('a')) << "0x FF FF FF 9F"
            << 0xFFFFFF9Fu;
        QTest::newRow("32 characters")
            << QString(32, QLatin1Char('a')) << "0x FF FF FF 9F" << 0xFFFFFF9Fu;
    }
    void calculatorShowsTheUnsignedHashWhileTyping() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(uint, databaseHash);
        THashForm form;
        form.ShowTool();
        // Something is typed and cleared first, so that the "empty" row proves the field returns
        // to zero and does not merely start there. "zz" is 122 * 2 + 122 = 366 = 0x16E.
        QTest::keyClicks(form.ValueEdit, QStringLiteral("zz"));
        QCOMPARE(form.HashEdit->EditText(), QStringLiteral("0x 00 00 01 6E"));
        form.ValueEdit->clear();
        Type(form.ValueEdit, typed);
        QCOMPARE(form.HashEdit->EditText(), shown);
        // Checks the field's number as well as its text, against the function itself. The result
        // of ToBytes is dereferenced unchecked, so rows added here must hold Latin-1 text only.
        QCOMPARE(ComputeUnsignedHash(*ToBytes(typed)), form.HashEdit->GetLongValue());
        QCOMPARE(ComputeHash(*ToBytes(typed)), databaseHash);
        // isVisibleTo asks whether the label would show within the form, whatever the state of the
        // form's own window.
        QVERIFY(!form.RefusalLabel->isVisibleTo(&form));
    }

    void calculatorRefusesWhatLatin1CannotHold() {
        THashForm form;
        form.ShowTool();
        Type(form.ValueEdit, QString::fromUtf8("abŁ"));
        QVERIFY(form.RefusalLabel->isVisibleTo(&form));
        QCOMPARE(form.RefusalLabel->text(),
                 QString::fromUtf8("No hash: “Ł” is not a Latin-1 character."));
        QCOMPARE(form.HashEdit->Text(), QString()); // no digits at all
        // Removing the one bad character must bring the digits back without retyping the rest:
        // "ab" is 97 * 2 + 98 = 292 = 0x124.
        QTest::keyClick(form.ValueEdit, Qt::Key_Backspace);
        QVERIFY(!form.RefusalLabel->isVisibleTo(&form));
        QCOMPARE(form.HashEdit->EditText(), QStringLiteral("0x 00 00 01 24"));
    }

    void calculatorHashFieldIsReadOnly() {
        THashForm form;
        form.ShowTool();
        Type(form.ValueEdit, QStringLiteral("abc"));
        // Both digits and Backspace are tried, since a field could refuse insertion and still
        // allow deletion.
        QTest::keyClicks(form.HashEdit, QStringLiteral("12"));
        QTest::keyClick(form.HashEdit, Qt::Key_Backspace);
        QCOMPARE(form.HashEdit->EditText(), QStringLiteral("0x 00 00 02 AB"));
    }

    void calculatorIsAToolWindowWhoseCloseBoxOnlyHidesIt() {
        THashForm form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Compute Hash Value"));
        QVERIFY(form.windowFlags().testFlag(Qt::Tool));
        QCOMPARE(HelpContext(&form), 160);
        QCOMPARE(HelpContext(form.HashEdit), 180);
        form.ShowTool();
        QVERIFY(!form.isModal());
        const QPoint offCentre =
            form.frameGeometry().center() - form.screen()->availableGeometry().center();
        // Two pixels of slack cover the rounding when an odd size is centred in an even one, one
        // pixel for each axis.
        QVERIFY2(offCentre.manhattanLength() <= 2, "opens centred on the screen");
        Type(form.ValueEdit, QStringLiteral("kept"));
        // Closing must leave the form and its contents alive, so showing it again brings back the
        // text and the hash that belongs to it.
        QVERIFY(form.close());
        QVERIFY(!form.isVisible());
        form.ShowTool();
        QVERIFY(form.isVisible());
        QCOMPARE(form.ValueEdit->text(), QStringLiteral("kept"));
        QCOMPARE(form.HashEdit->GetLongValue(), ComputeUnsignedHash("kept"));
    }

    // ---- start-up and the Tools menu

    void startUpCreatesTheToolsInOrderAndTheMenuRunsThem() {
        Put("HashList.hld", HashLines(Shown()));
        const QString previousFolder = QDir::currentPath();
        QDir::setCurrent(FFolder->path()); // Lantern.ini is read here
        int runs = 0;
        // The checks inside the runner are collected in this flag because QVERIFY returns without
        // a value, which a lambda returning int cannot do. The flag is tested after both openings.
        bool everyOpeningInHashOrder = true;
        // Stands in for a person at each modal dialog and returns the dialog's result, so neither
        // start-up nor the menu blocks. It is in place before CreateForms, which already opens a
        // box while the update form is not the one asking.
        TAnsweringModalRunner runner([&](QDialog& dialog) {
            if (&dialog != UpdateForm)
                return int(QDialog::Accepted); // the start-up box
            ++runs;
            // Every opening shows hash order, whatever was chosen before.
            if (!UpdateForm->SortByHash->isChecked() ||
                Rows(UpdateForm->ListBox).last() != QStringLiteral("Alpha") ||
                UpdateForm->ListBox->model()->rowCount() != int(Shown().size()))
                everyOpeningInHashOrder = false;
            // Leaves the dialog in "String" order, so that the second opening has something to
            // reset. Without this the check above would pass even if the choice were simply kept.
            UpdateForm->SortByString->click();
            return int(QDialog::Accepted);
        });
        // The cast is valid because main below names TLanternApplication as the application type
        // for the run.
        auto* application = static_cast<TLanternApplication*>(QCoreApplication::instance());
        application->CreateForms(QFile::encodeName(FFolder->path() + "/").toStdString());

        QVERIFY(HashForm && UpdateForm);
        QCOMPARE(&UpdateForm->ListModel(), UpdateForm->ListBox->model());
        // Created in their order: the frame's children in order of arrival.
        const QList<QObject*> forms = {HashForm, NotImplemented, About, OptionsForm, UpdateForm};
        QList<QObject*> created;
        // A QObject lists its children in the order they were added, so keeping just the five
        // forms from that list gives their order of creation. The comparison fails if one is
        // missing or out of place.
        for (QObject* child : MainForm->children())
            if (forms.contains(child))
                created << child;
        QCOMPARE(created, forms);
        QVERIFY(!HashForm->isVisible() && !UpdateForm->isVisible());

        // Forgets the titles seen during start-up, so that what follows counts only what the menu
        // opens.
        runner.Titles.clear();
        MainForm->MenuItemHash()->trigger();
        QVERIFY(HashForm->isVisible()); // shown, nothing waited for
        QVERIFY(runner.Titles.empty());

        MainForm->MenuItemUpdateHash()->trigger();
        MainForm->MenuItemUpdateHash()->trigger();
        QCOMPARE(runs, 2);
        QVERIFY(everyOpeningInHashOrder);
        QCOMPARE(runner.Titles,
                 std::vector<QString>(2, QStringLiteral("Update Hash List Database")));
        // Only the warning about the CodeList.dat this folder lacks.
        QCOMPARE(FBoxes->Shown.size(), std::size_t(1));
        QCOMPARE(FBoxes->Shown[0].Caption, std::string("Open Code List"));

        application->DestroyForms();
        QVERIFY(!HashForm && !UpdateForm);
        // The current folder belongs to the whole process, and the temporary one is about to be
        // deleted, so the tests after this one need the old folder back.
        QDir::setCurrent(previousFolder);
    }

    // ---- the "String" order

    void stringOrderIsCaseAndAccentBlindFirst_data() {
        // The rows fix a comparison in levels: base letters over the whole string, then accents,
        // and case last. "élan" precedes "enter" because l comes before n, so the accent on the
        // first letter is never consulted.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("letters before case") << "apple"
                                             << "Banana";
        QTest::newRow("lower before upper") << "alpha"
                                            << "Alpha";
        QTest::newRow("letters before accents") << QString::fromUtf8("élan") << "enter";
        QTest::newRow("plain before accented") << "elan" << QString::fromUtf8("élan");
        // The accent settles this although lower case normally goes first. If case were compared
        // before accents, "élan" would lead.
        QTest::newRow("accent outranks case")
            << QString::fromUtf8("Elan") << QString::fromUtf8("élan");
        QTest::newRow("accent decides before a later case") << "eLan" << QString::fromUtf8("élan");
        QTest::newRow("prefix first") << "abc"
                                      << "abcd";
        QTest::newRow("punctuation before digits") << "_x"
                                                   << "0x";
        QTest::newRow("digits before letters") << "9lives"
                                               << "alpha";
        QTest::newRow("superscript after its digit") << "a2" << QString::fromUtf8("a²");
        // Together with the next row this places æ as a letter of its own between a and b. Spelled
        // out as "ae" it would sort before "az".
        QTest::newRow("ae letter after a") << "az" << QString::fromUtf8("æble");
        QTest::newRow("ae letter before b") << QString::fromUtf8("Æble") << "b";
        QTest::newRow("thorn after z") << "zz" << QString::fromUtf8("þorn");
        QTest::newRow("sharp s as s") << QString::fromUtf8("maße") << "mast";
    }
    void stringOrderIsCaseAndAccentBlindFirst() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        const std::string a = *ToBytes(before);
        const std::string b = *ToBytes(after);
        QVERIFY(HashStringLess(a.c_str(), b.c_str()));
        // The reverse is tested too, since a comparison that answered true both ways would pass
        // the first check and break any sort that uses it.
        QVERIFY(!HashStringLess(b.c_str(), a.c_str()));
    }

    void stringOrderIsTotalOverEveryByte() {
        // Any two different bytes, alone or in front of a common tail, are in
        // exactly one order: two different strings never tie.
        int ties = 0;
        // Starts at 1 because a zero byte would end the string. That leaves 255 * 255 pairs.
        for (int x = 1; x < 256; ++x)
            for (int y = 1; y < 256; ++y) {
                const char a[] = {static_cast<char>(x), 'q', 0};
                const char b[] = {static_cast<char>(y), 'q', 0};
                const bool less = HashStringLess(a, b);
                const bool greater = HashStringLess(b, a);
                // Equal strings must be less in neither direction. For different ones, less ==
                // greater catches both mistakes: neither precedes the other, or each precedes the
                // other.
                if (x == y ? (less || greater) : (less == greater))
                    ++ties;
            }
        QCOMPARE(ties, 0);
    }

    void sortingByKeysAgreesWithTheOrder() {
        // Long shared beginnings, case and accents beyond the first 16 bytes,
        // prefixes of one another, and ends inside the first 16.
        std::vector<std::string> strings;
        // The first two stems are exactly 16 bytes long, so their tails begin just beyond that
        // boundary. All 90 combinations differ, which the strict check at the end needs. In a new
        // literal, a hex escape must not be followed directly by a digit or a letter from a to f,
        // as the compiler would read it as part of the escape.
        const std::string stems[] = {"questgiver_item_",
                                     "QuestGiver_Item_",
                                     "quest\xE9giver",
                                     "q",
                                     "Q",
                                     "\xE0",
                                     "a",
                                     "A",
                                     "_",
                                     "0"};
        const std::string tails[] = {"", "a", "A", "\xE1", "b", "ab", "aB", "0", "_z"};
        for (const std::string& stem : stems)
            for (const std::string& tail : tails)
                strings.push_back(stem + tail);
        // Holds pointers into strings, so it is filled only once that vector is complete: a later
        // push_back could move the texts and leave the pointers dangling.
        std::vector<const char*> sorted;
        for (const std::string& s : strings)
            sorted.push_back(s.c_str());
        std::reverse(sorted.begin(), sorted.end());
        std::vector<const char*> expected = sorted;
        std::sort(expected.begin(), expected.end(), HashStringLess);
        SortByHashString(sorted);
        // This compares pointers, not text. It works because both vectors hold the same pointers
        // and no two texts are equal, so there is just one correct arrangement.
        QCOMPARE(sorted, expected);
        // And the order is strict: no neighbours tie.
        for (std::size_t n = 1; n < sorted.size(); ++n)
            QVERIFY(HashStringLess(sorted[n - 1], sorted[n]));
    }

    // ---- the dialog's list

    void opensInHashOrderAfterStringOrderWasChosen() {
        TUpdateForm& form = OpenDialog();
        THashList& database = *FDatabase;
        std::vector<std::string> hashOrder;
        database.FillStrings(hashOrder);
        QCOMPARE(Rows(form.ListBox), ToQStrings(hashOrder));

        // One refill per choice: at a million strings each is a sort.
        QSignalSpy refills(&form.ListModel(), &QAbstractItemModel::modelReset);
        QTest::mouseClick(form.SortByString, Qt::LeftButton);
        QVERIFY(form.SortByString->isChecked());
        QCOMPARE(refills.count(), 1);
        QCOMPARE(Rows(form.ListBox), QStringList({"_x", "abc", "aca", "Alpha", "zeta"}));

        // The arrow keys move the choice as well as a click does.
        QApplication::setActiveWindow(&form);
        form.SortByString->setFocus();
        QTest::keyClick(form.SortByString, Qt::Key_Left);
        QVERIFY(form.SortByHash->isChecked());
        QCOMPARE(Rows(form.ListBox), ToQStrings(hashOrder));
        QTest::keyClick(form.SortByHash, Qt::Key_Right);
        QVERIFY(form.SortByString->isChecked());
        QCOMPARE(Rows(form.ListBox).last(), QStringLiteral("zeta"));

        form.close();
        QCOMPARE(form.ListBox->model()->rowCount(), 0); // nothing left pointing in
        refills.clear();
        form.Prepare();
        // Prepare changes the order from "String" back to hash and also fills the list. The change
        // of button must not cause a second fill of its own.
        QCOMPARE(refills.count(), 1);
        form.show();
        QVERIFY(form.SortByHash->isChecked());
        QCOMPARE(Rows(form.ListBox), ToQStrings(hashOrder));
    }

    void addingShowsTheStringSavesItAndSelectsTheText_data() {
        // newRows is how many rows the list gains. It is 0 when the pair is already there or
        // nothing was typed, and neither case may bring up a message.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("newRows");
        QTest::newRow("new string") << "hasKey" << 1;
        QTest::newRow("pair already present") << "abc" << 0;
        QTest::newRow("same hash, other string") << "bbb" << 1; // abc, aca and bbb: 0x2AB
        QTest::newRow("empty text") << "" << 0;
    }
    void addingShowsTheStringSavesItAndSelectsTheText() {
        QFETCH(QString, typed);
        QFETCH(int, newRows);
        TUpdateForm& form = OpenDialog();
        const int rows = form.ListBox->model()->rowCount();
        QTest::keyClicks(form.AddEntryEdit, typed);
        QTest::mouseClick(form.AddButton, Qt::LeftButton);

        QCOMPARE(form.ListBox->model()->rowCount(), rows + newRows);
        QCOMPARE(form.AddEntryEdit->text(), typed);
        // The text stays and is fully selected, so the next string typed replaces it.
        QCOMPARE(form.AddEntryEdit->selectedText(), typed);
        QVERIFY(FBoxes->Shown.empty());
        if (!typed.isEmpty()) {
            QVERIFY(Rows(form.ListBox).contains(typed));
            // The entry just added (or already there) is the one selected.
            QCOMPARE(form.ListBox->currentIndex().data().toString(), typed);
            // Saved at once, the database's own way.
            std::vector<std::string> strings(Shown());
            // Appended last, which is where HashLines must find a new entry that shares its hash
            // with older ones.
            if (newRows)
                strings.push_back(*ToBytes(typed));
            QCOMPARE(Get(DataFile()), HashLines(strings));
        }
    }

    // Each row shows its hash beside its string; the filter narrows the rows
    // by either, the rest of the dialog unchanged.
    void filterByStringOrHash_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("none") << "" << QStringList{"_x", "abc", "aca", "zeta", "Alpha"};
        QTest::newRow("substring, case ignored")
            << "A" << QStringList{"abc", "aca", "zeta", "Alpha"};
        // Neither letter is a hexadecimal digit, so this row can match through the string alone.
        // The next one, "2ab", occurs in no string and can match only through the hash 0x000002AB.
        QTest::newRow("two letters") << "lp" << QStringList{"Alpha"};
        QTest::newRow("hash digits") << "2ab" << QStringList{"abc", "aca"};
        QTest::newRow("whole hash") << "0x000002AB" << QStringList{"abc", "aca"};
        QTest::newRow("nothing") << "qq" << QStringList{};
        // A filter that no stored string could contain gives an empty list, without a message.
        QTest::newRow("beyond Latin-1") << QString::fromUtf8("Ł") << QStringList{};
    }
    void filterByStringOrHash() {
        QFETCH(QString, filter);
        QFETCH(QStringList, rows);
        TUpdateForm& form = OpenDialog();
        const QStringList all = Rows(form.ListBox);
        QCOMPARE(all.size(), 5);
        Type(form.FilterEdit, filter);
        QCOMPARE(Rows(form.ListBox), rows);
        for (int row = 0; row < form.ListBox->model()->rowCount(); ++row) {
            const QModelIndex index = form.ListBox->model()->index(row, 0);
            // Recomputes the hash from the text of the same row. This would catch a filtered list
            // whose strings and hashes came from different entries.
            QCOMPARE(index.data(THashListModel::HashRole).toUInt(),
                     ComputeHash(*ToBytes(index.data().toString())));
        }
        // Cleared, every row is back.
        form.FilterEdit->clear();
        QCOMPARE(Rows(form.ListBox), all);
    }

    // An entry added while the filter hides it clears the filter, so that
    // what was just added is shown and selected; the dialog opens unfiltered.
    void addingShowsTheNewEntryThroughAFilter() {
        TUpdateForm& form = OpenDialog();
        QTest::keyClicks(form.FilterEdit, QStringLiteral("zeta"));
        // The new string does not contain "zeta", so with this filter left in place the entry
        // would be added but not seen.
        QCOMPARE(Rows(form.ListBox), QStringList{"zeta"});
        QTest::keyClicks(form.AddEntryEdit, QStringLiteral("questDone"));
        QTest::mouseClick(form.AddButton, Qt::LeftButton);
        QCOMPARE(form.FilterEdit->text(), QString());
        QCOMPARE(form.ListBox->model()->rowCount(), 6);
        QCOMPARE(form.ListBox->currentIndex().data().toString(), QStringLiteral("questDone"));

        // Leaves one row, "aca", and then hides the dialog, so the six rows below show that
        // Prepare drops the old filter.
        QTest::keyClicks(form.FilterEdit, QStringLiteral("ac"));
        form.hide();
        form.Prepare();
        form.show();
        QCOMPARE(form.FilterEdit->text(), QString());
        QCOMPARE(form.ListBox->model()->rowCount(), 6);
    }

    void enterAddsThroughTheDefaultButton() {
        TUpdateForm& form = OpenDialog();
        THashList& database = *FDatabase;
        QVERIFY(form.AddButton->isDefault());
        QTest::keyClicks(form.AddEntryEdit, QStringLiteral("questDone"));
        QTest::keyClick(form.AddEntryEdit, Qt::Key_Return);
        QCOMPARE(database.Count(), std::uint32_t(6));
        QCOMPARE(form.ListBox->model()->rowCount(), 6);
        QCOMPARE(form.AddEntryEdit->selectedText(), QStringLiteral("questDone"));
        // The text is still in the field, so this asks for a pair the database now holds. The
        // count stays at six, and the dialog stays open.
        QTest::keyClick(form.AddEntryEdit, Qt::Key_Return);
        QCOMPARE(database.Count(), std::uint32_t(6));
        QVERIFY(form.isVisible()); // Enter did not close the dialog
    }

    void aLatin1StringTravelsTypedHashedSavedAndShownAgain() {
        TUpdateForm& form = OpenDialog();
        const QString typed = QString::fromUtf8("café");
        Type(form.AddEntryEdit, typed);
        QTest::mouseClick(form.AddButton, Qt::LeftButton);
        QVERIFY(FBoxes->Shown.empty());
        // One byte per character in the file, hashed the database's way.
        QVERIFY(Get(DataFile()).find("0x00000551\tcaf\xE9\n") != std::string::npos);

        // A second database read from the saved file, so the string checked here has been through
        // the disk and is not the one still in memory. It is declared before its form, which is
        // therefore destroyed first.
        THashList reloaded(DataFile());
        TUpdateForm again(reloaded);
        again.Prepare();
        QVERIFY(Rows(again.ListBox).contains(typed));
        QCOMPARE(ToQString(reloaded.Lookup(0x00000551)), typed);
    }

    void addingRefusesWhatTheDatabaseCannotHold_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // The message names the first character that does not fit: Ł is U+0141. The ó after it is
        // Latin-1, and ź, also outside, is not mentioned.
        QTest::newRow("beyond Latin-1")
            << QString::fromUtf8("Łódź")
            << "Cannot add to the Hash List: the string contains U+0141, a character outside "
               "Latin-1";
        QTest::newRow("euro sign")
            << QString::fromUtf8("5€")
            << "Cannot add to the Hash List: the string contains U+20AC, a character outside "
               "Latin-1";
        QTest::newRow("blank") << "two words"
                               << "Cannot add to the Hash List: the string contains a blank, tab "
                                  "or line break.";
        // One byte over the limit of 99.
        QTest::newRow("100 bytes") << QString(100, QLatin1Char('x'))
                                   << "Cannot add to the Hash List: the string is longer than 99 "
                                      "bytes.";
    }
    void addingRefusesWhatTheDatabaseCannotHold() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TUpdateForm& form = OpenDialog();
        THashList& database = *FDatabase;
        const std::string before = Get(DataFile());
        Type(form.AddEntryEdit, typed);
        QTest::mouseClick(form.AddButton, Qt::LeftButton);

        QCOMPARE(FBoxes->Shown.size(), std::size_t(1));
        // The expected text is built by sending the same message through the application's own
        // handler, so the test does not repeat what that handler adds around it.
        QCOMPARE(FBoxes->Shown[0].Text, DefaultErrorBox(*ToBytes(message)));
        QCOMPARE(FBoxes->Shown[0].Caption, std::string("Lantern 95"));
        QCOMPARE(FBoxes->Shown[0].Icon, TMsgIcon::Error);
        QCOMPARE(database.Count(), std::uint32_t(Shown().size()));
        QCOMPARE(form.ListBox->model()->rowCount(), int(Shown().size()));
        QCOMPARE(Get(DataFile()), before);
        // The refused text is left in the field for the user to correct.
        QCOMPARE(form.AddEntryEdit->text(), typed);
    }

    void aFailedSaveStillShowsWhatTheDatabaseHolds() {
        // A data file in a folder that does not exist: warned about at load,
        // and every save fails.
        THashList database(PathOf("gone/HashList.hld"));
        // Drops the warning from loading, so that the one box counted below is the one from the
        // failed save.
        FBoxes->Shown.clear();
        TUpdateForm form(database);
        form.Prepare();
        form.show();
        QTest::keyClicks(form.AddEntryEdit, QStringLiteral("kept"));
        QTest::mouseClick(form.AddButton, Qt::LeftButton);
        QCOMPARE(FBoxes->Shown.size(), std::size_t(1));
        QCOMPARE(FBoxes->Shown[0].Text, DefaultErrorBox("Unable to open Hash List save file."));
        // The string was added in memory before the save failed, and the list must agree with the
        // database even though the file does not.
        QCOMPARE(Rows(form.ListBox), QStringList({"kept"}));
    }

    // ---- finding and merging an update file

    void findProposesTheLastNameAndCancelChangesNothing() {
        TUpdateForm& form = OpenDialog();
        THashList& database = *FDatabase;
        TAnsweringFileDialog dialogs;
        // One answer is used per click on Find, in order: cancel, a chosen file, cancel. An empty
        // optional stands for Cancel.
        dialogs.Answers = {std::nullopt, std::string("/data/update.hld"), std::nullopt,
                           std::nullopt};

        form.MergeEdit->setText(QStringLiteral("typed.hld"));
        QTest::mouseClick(form.FindButton, Qt::LeftButton); // cancelled
        QCOMPARE(form.MergeEdit->text(), QStringLiteral("typed.hld"));
        QTest::mouseClick(form.FindButton, Qt::LeftButton); // confirmed
        QCOMPARE(form.MergeEdit->text(), QStringLiteral("/data/update.hld"));
        form.MergeEdit->clear();
        QTest::mouseClick(form.FindButton, Qt::LeftButton); // cancelled, empty edit
        QCOMPARE(form.MergeEdit->text(), QString());

        QCOMPARE(dialogs.Asked.size(), std::size_t(3));
        for (const auto& asked : dialogs.Asked)
            QVERIFY(asked.Update && !asked.Save);
        QCOMPARE(dialogs.Asked[0].Proposed, std::string("typed.hld"));
        QCOMPARE(dialogs.Asked[1].Proposed, std::string("typed.hld"));
        // The field was empty this time, so the proposal falls back to the name confirmed last.
        // The two before it proposed what stood in the field.
        QCOMPARE(dialogs.Asked[2].Proposed, std::string("/data/update.hld"));
        // The dialog a person sees: existing files, the update filter first.
        auto dialog = TQtFileDialog::MakeUpdateDialog(&form, "typed.hld");
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(dialog->nameFilters(), QStringList({QStringLiteral("Hash List Data File (*.hld)"),
                                                     QStringLiteral("All Files (*)")}));
        QCOMPARE(database.Count(), std::uint32_t(Shown().size()));
        QVERIFY(FBoxes->Shown.empty());
    }

    void mergeWithAnEmptyPathDoesNothing() {
        TUpdateForm& form = OpenDialog();
        THashList& database = *FDatabase;
        const std::string before = Get(DataFile());
        QTest::mouseClick(form.MergeButton, Qt::LeftButton);
        QVERIFY(FBoxes->Shown.empty());
        QCOMPARE(database.Count(), std::uint32_t(Shown().size()));
        QCOMPARE(Get(DataFile()), before);
    }

    void mergeReportsAndShowsTheNewEntries() {
        TUpdateForm& form = OpenDialog();
        // Chosen before the merge, to show that the refill keeps the order in force. The expected
        // rows are in string order while the file stays in hash order.
        QTest::mouseClick(form.SortByString, Qt::LeftButton);
        const std::string update = Put("update.hld", HashLines({"beta", "abc", "delta"}));
        QTest::keyClicks(form.MergeEdit, QFile::decodeName(update.c_str()));
        QTest::mouseClick(form.MergeButton, Qt::LeftButton);

        QCOMPARE(FBoxes->Shown.size(), std::size_t(1));
        // "abc" counts as read but is already known, so three references add two entries: 5 + 2 =
        // 7.
        QCOMPARE(FBoxes->Shown[0].Text,
                 std::string("Update File with 3 references read.\nNew database Size = 7 "
                             "(previous size was 5)."));
        QCOMPARE(FBoxes->Shown[0].Caption, std::string("Open Hash List"));
        QCOMPARE(Rows(form.ListBox),
                 QStringList({"_x", "abc", "aca", "Alpha", "beta", "delta", "zeta"}));
        QCOMPARE(Get(DataFile()),
                 HashLines({"zeta", "abc", "aca", "Alpha", "_x", "beta", "delta"}));
    }

    void aMergeThatFailsChangesNeitherDatabaseNorFile_data() {
        QTest::addColumn<QByteArray>("update");
        QTest::addColumn<QString>("message");
        // The hash of "b" is its code, 0x62, so a line claiming 0x61 contradicts its own string.
        QTest::newRow("bad hash") << QByteArray("0x00000061\tb\n")
                                  << "Bad Hash value in Hash List file.";
        // Two valid lines come before the bad one. Neither "beta" nor "gamma" may remain, so a
        // merge has to take the whole file or none of it.
        QTest::newRow("bad hash after good lines")
            << QByteArray(HashLines({"beta", "gamma"}).c_str()) + "0x00000061\tb\n"
            << "Bad Hash value in Hash List file.";
        // An empty update stands for a file that is never created; the test then uses a path where
        // nothing exists.
        QTest::newRow("missing file") << QByteArray() << "Could not open Hash List Update File :\n";
    }
    void aMergeThatFailsChangesNeitherDatabaseNorFile() {
        QFETCH(QByteArray, update);
        QFETCH(QString, message);
        TUpdateForm& form = OpenDialog();
        THashList& database = *FDatabase;
        const std::string before = Get(DataFile());
        const std::string path =
            update.isEmpty() ? PathOf("absent.hld") : Put("update.hld", update.toStdString());
        form.MergeEdit->setText(QFile::decodeName(path.c_str()));
        QTest::mouseClick(form.MergeButton, Qt::LeftButton);

        QCOMPARE(FBoxes->Shown.size(), std::size_t(1));
        // Only the beginning is compared, because the message for a missing file goes on with text
        // that depends on the temporary folder.
        QVERIFY2(ToQString(FBoxes->Shown[0].Text).startsWith(message),
                 FBoxes->Shown[0].Text.c_str());
        QCOMPARE(database.Count(), std::uint32_t(Shown().size()));
        QCOMPARE(form.ListBox->model()->rowCount(), int(Shown().size()));
        QCOMPARE(Get(DataFile()), before);
    }

    // "Merge !" with a FIFO, a device or a folder as the update file: its
    // warning with the reason at once, instead of a frozen editor; nothing
    // changes, and the update file stays what it was.
    void aMergeOfWhatIsNoRegularFileWarnsAtOnce_data() {
        QTest::addColumn<int>("kind");
        // Damaged files are left out: they are regular files with bad contents, whereas this test
        // is about paths that are something else.
        for (const THostileCase& c : HostileCases())
            if (!IsDamagedFile(c.Kind))
                QTest::newRow(c.Name) << static_cast<int>(c.Kind);
    }
    void aMergeOfWhatIsNoRegularFileWarnsAtOnce() {
        QFETCH(int, kind);
        TUpdateForm& form = OpenDialog();
        THashList& database = *FDatabase;
        const std::string before = Get(DataFile());
        const std::string path = PathOf("update.hld");
        QVERIFY(MakeHostile(static_cast<THostile>(kind), path, {}, 0));
        // Taken after the special file is made and before the merge, so that the final comparison
        // shows whether the merge altered it.
        const TFileSnapshot update = TFileSnapshot::Of(path);
        form.MergeEdit->setText(QFile::decodeName(path.c_str()));
        {
            // The inner block limits this guard to the click, so the making of the file and the
            // checks afterwards are outside it.
            TNoWaiting atOnce;
            QTest::mouseClick(form.MergeButton, Qt::LeftButton);
        }
        QCOMPARE(FBoxes->Shown.size(), std::size_t(1));
        QCOMPARE(FBoxes->Shown[0].Text,
                 "Could not open Hash List Update File :\n" + path + "\n" +
                     ReasonSentence(HostileReason(static_cast<THostile>(kind))));
        QCOMPARE(FBoxes->Shown[0].Caption, std::string("Merge Hash List"));
        QCOMPARE(database.Count(), std::uint32_t(Shown().size()));
        QCOMPARE(Get(DataFile()), before);
        QVERIFY(TFileSnapshot::Of(path) == update);
    }
};

int main(int argc, char** argv) {
    // The order matters: the application type comes first, then the class whose slots are run. The
    // result becomes the exit code of the program.
    return GuiTest::Run<TLanternApplication, HashToolsTest>(argc, argv);
}

#include "HashToolsTest.moc"
