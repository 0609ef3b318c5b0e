/*
 * Lays out the Code record's fields and keeps the type, the sub-record count and the five rows in
 * step. Setting a type looks up its description, count and referenced sections in the code list;
 * writing that count in turn fires the count's own handler, which shows or hides rows. Changes
 * made by the user also end in NoteFieldChange, so that the page knows it has something to store.
 * The handlers call one another through signals, so a value written here can run another handler
 * before the writing statement returns.
 */
#include "TCodePage.h"

#include "CEditMask.h"
#include "CQuestReferences.h"
#include "ControlEvents.h"
#include "Exception.h"
#include "MessageBox.h"
#include "QtText.h"
#include "QuestSections.h"
#include "RecordLayouts.h"
#include "TChildLabel.h"
#include "TCodeList.h"
#include "TCodeRecordTypeList.h"
#include "TListBox.h"
#include "TLongHexEdit.h"
#include "TMsgSubRecord.h"
#include "TTitlePanel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

// The page's fields by their place in the Code record's layout.
constexpr std::size_t TypeField = 0, CountField = 1, SubRecordsField = 2, MsgIDField = 3,
                      Unknown4Field = 4;
// The constants above are plain positions. If the layout gains, loses or reorders a field, this
// stops the build instead of letting a control edit the wrong field.
static_assert(std::string_view(CodeFields[TypeField].Name) == "RecordType" &&
              std::string_view(CodeFields[CountField].Name) == "SubCount" &&
              std::string_view(CodeFields[SubRecordsField].Name) == "SubRecords" &&
              std::string_view(CodeFields[MsgIDField].Name) == "MsgID" &&
              std::string_view(CodeFields[Unknown4Field].Name) == "Unknown4");

// Section numbers start at 1 and the table at 0, hence the minus one.
const TSectionKind& Codes() {
    return QuestSections[CQuestReferences::CodeSection - 1];
}

// The names and labels of the page's fields, from the Code record's layout.
QString NameOf(const TField<CQBNMsgRecord>& field) {
    return QString::fromLatin1(Codes().ControlPrefix) +
           QString::fromStdString(field.ControlSuffix());
}

QString LabelOf(const TField<CQBNMsgRecord>& field) {
    return QString::fromLatin1(field.Label);
}

// The headings are placed by hand, with no layout to size them. Each must have its final size at
// once, because the constructor measures the strip they stand on from their extents.
QLabel* Heading(const char* text, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->adjustSize();
    return label;
}

} // namespace

TCodePage::TCodePage(TCodeList* codeList, QWidget* parent)
    : TRecordPage(QString::fromLatin1(Codes().ControlPrefix),
                  QStringLiteral("?") + QString::fromLatin1(Codes().TitleSuffix), parent),
      FCodeList(codeList) {
    QWidget* area = FieldArea();
    FRecordType = new TCodeRecordTypeList(area);
    FRecordType->setObjectName(NameOf(CodeFields[TypeField]));
    FRecordType->SetCodeList(codeList);
    connect(FRecordType, &TCodeRecordTypeList::OnChange, this, &TCodePage::CodeFieldsChange);
    connect(FRecordType, &TCodeRecordTypeList::OnValueChange, this, &TCodePage::CodeTypeChange);

    // The pointer from constData() lives until the end of this statement, so the name may be used
    // during the call but not kept as a pointer.
    FSubCount = MakeHexEdit(area, NameOf(CodeFields[CountField]).toLatin1().constData(), 2);
    // Two signals with two jobs: OnChange also comes when the program sets the count, so the
    // visible rows follow a count preset by the type; OnModified stands for the user's change and
    // marks the page as changed.
    connect(FSubCount, &TLongHexEdit::OnChange, this, &TCodePage::CodeSubCountChange);
    connect(FSubCount, &TLongHexEdit::OnModified, this, &TCodePage::CodeFieldsChange);

    auto* rows = new QWidget(area);
    auto* grid = new QGridLayout(rows);
    grid->setContentsMargins(0, 0, 0, 0);
    // The rows place their parts themselves; the headings stand over them.
    auto* headings = new QWidget(rows);
    // Grid row 0 holds the headings and the sub-record rows take the odd grid rows: k = 0 goes to
    // row 1, k = 4 to row 9. The even rows from 2 to 10 stay empty until SetUnderRow fills them.
    for (int k = 0; k < 5; ++k) {
        auto* row = new TMsgSubRecord(rows);
        row->setObjectName(NameOf(CodeFields[SubRecordsField]) + QString::number(k + 1));
        row->setFixedSize(row->size());
        connect(row, &TMsgSubRecord::OnModified, this, &TCodePage::CodeFieldsChange);
        // Grid row 2k + 2 is left for what stands under the row.
        grid->addWidget(row, 2 * k + 1, 0);
        FSubRecs[static_cast<std::size_t>(k)] = row;
    }
    // The headings take their x positions from the first row's own controls, so they follow when
    // that row arranges its parts differently.
    const TMsgSubRecord* first = FSubRecs[0];
    Heading("NOT", headings)->move(first->NotCheckBox->x() - 4, 0);
    Heading("Reference", headings)->move(first->TypeLabel->x(), 0);
    Heading("Record Index / Value", headings)->move(first->IndexEdit->x(), 0);
    // QRect's right() and bottom() are the last pixels inside, so + 1 gives the full width and + 2
    // the full height with one pixel to spare.
    headings->setFixedSize(std::max(first->width(), headings->childrenRect().right() + 1),
                           headings->childrenRect().bottom() + 2);
    grid->addWidget(headings, 0, 0);
    FDescBox = new QGroupBox(QStringLiteral("Description"), rows);
    FDescBox->setObjectName(QStringLiteral("CodeDescBox"));
    FDescBox->setMinimumWidth(160);
    FDescription = new QLabel(QStringLiteral("<Unspecified>"), FDescBox);
    FDescription->setObjectName(QStringLiteral("CodeDescription"));
    // Descriptions may hold angle brackets, as the starting text does; as plain text they are
    // shown and not taken for markup.
    FDescription->setTextFormat(Qt::PlainText);
    FDescription->setWordWrap(true);
    FDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* descLayout = new QVBoxLayout(FDescBox);
    descLayout->addWidget(FDescription);
    // Eleven grid rows: the headings in row 0 and five pairs of a sub-record row and the line
    // under it, rows 1 to 10.
    grid->addWidget(FDescBox, 0, 1, 11, 1);
    grid->setColumnStretch(1, 1);

    // The two last fields report their changes too, so that changing only
    // them and pressing OK stores them.
    FMsgID = MakeHexEdit(area, NameOf(CodeFields[MsgIDField]).toLatin1().constData(), 2);
    connect(FMsgID, &TLongHexEdit::OnModified, this, &TCodePage::CodeFieldsChange);
    FUnknown4 = MakeHexEdit(area, NameOf(CodeFields[Unknown4Field]).toLatin1().constData(), 4);
    connect(FUnknown4, &TLongHexEdit::OnModified, this, &TCodePage::CodeFieldsChange);

    AddRow(LabelOf(CodeFields[TypeField]), FRecordType);
    AddRow(LabelOf(CodeFields[CountField]), FSubCount);
    AddSpanningRow(rows);
    AddRow(LabelOf(CodeFields[MsgIDField]), FMsgID);
    AddRow(LabelOf(CodeFields[Unknown4Field]), FUnknown4);
    FinishRows();
}

// The table is indexed by place in the layout. The sub-records' slot stays null, so asking for
// field 2 raises just as a number past the end does; the sub-records are reached through
// CodeSubRec instead.
IFieldEdit& TCodePage::FieldEdit(std::size_t field) {
    IFieldEdit* edits[CodeFields.size()] = {};
    edits[TypeField] = FRecordType;
    edits[CountField] = FSubCount;
    edits[MsgIDField] = FMsgID;
    edits[Unknown4Field] = FUnknown4;
    if (field >= std::size(edits) || !edits[field])
        throw Exception("No such field on the Codes page.");
    return *edits[field];
}
IRecordTypeList& TCodePage::CodeRecordType() {
    return *FRecordType;
}
// Numbers count from 1 as in the control names, the array from 0; 0 and 6 both raise.
ISubRecordEditor& TCodePage::CodeSubRec(int number) {
    if (number < 1 || number > 5)
        throw Exception("Code sub-record number out of range.");
    return *FSubRecs[static_cast<std::size_t>(number - 1)];
}

// A new type presets the count and the rows before the change is noted, so whoever is told of the
// change finds the page already in its new state. The other fields preset nothing.
void TCodePage::CodeFieldsChange(QObject* Sender) {
    if (Sender == FRecordType)
        CodeTypeChange(Sender);
    NoteFieldChange();
}

void TCodePage::CodeSubCountChange(QObject*) {
    RunUserAction([this] {
        std::uint16_t n = 0;
        try {
            n = FSubCount->GetShortValue();
        } catch (const EBadMaskType&) {
            return; // still being typed
        }
        // All rows but the first are hidden, then those the count covers are shown again. With n =
        // 3, rows 5 to 2 are hidden and rows 2 and 3 come back. Row 1 is left alone, since the
        // smallest count is 1.
        if (n >= 1 && n <= 5) {
            for (int k = 5; k >= 2; --k)
                FSubRecs[static_cast<std::size_t>(k - 1)]->hide();
            for (int k = 2; k <= n; ++k)
                FSubRecs[static_cast<std::size_t>(k - 1)]->show();
            return;
        }
        ShowMessageBox("Sub-record count must be\nmore than Zero and\nless than Six.", "Bad Value",
                       TMsgIcon::Warning, TMsgButtons::OK);
        // Writing 5 fires this handler again, now with a count in range, and that second pass
        // shows all five rows.
        FSubCount->SetShortValue(5);
    });
}

// Without a code list there is nothing to look up, and the description, count and rows stay as
// they are.
void TCodePage::CodeTypeChange(QObject*) {
    if (!FCodeList)
        return;
    RunUserAction([this] {
        // A type the list does not know presets nothing: the rows are those
        // of the record shown.
        if (FRecordType->OtherTypeSelected() &&
            !FRecordType->OtherTypeKnown(FRecordType->GetRecordType())) {
            FDescription->setText(QStringLiteral("This record type is not in CodeList.dat."));
            return;
        }
        const std::uint32_t t = FRecordType->GetRecordType();
        FDescription->setText(ToQString(FCodeList->GetDescription(t)));
        const std::uint16_t n = FCodeList->GetSubRecordCount(t);
        // This runs CodeSubCountChange at once, so the right rows are showing before their
        // sections are set below. A count outside 1..5 brings that handler's warning and becomes 5
        // in the edit, while n keeps the list's value; the check on n then leaves the rows'
        // sections unset and the array index within bounds.
        FSubCount->SetShortValue(n);
        if (n >= 1 && n <= 5)
            for (int k = n; k >= 1; --k)
                FSubRecs[static_cast<std::size_t>(k - 1)]->SetSectNumber(
                    FCodeList->GetSubRecordType(t, k));
    });
}

// The widget for row 3 goes to grid row 6, between sub-record row 3 in grid row 5 and row 4 in
// grid row 7. number is not checked here, so the caller must keep it in 1..5.
void TCodePage::SetUnderRow(int number, QWidget* widget) {
    // The rows, their headings and the description share one grid.
    QWidget* rows = FDescBox->parentWidget();
    // The cast holds because the constructor gives this widget a QGridLayout; another kind of
    // layout there must change this line too.
    auto* grid = static_cast<QGridLayout*>(rows->layout());
    // The lines under the rows keep them apart; the page keeps its height.
    grid->setVerticalSpacing(0);
    widget->setParent(rows);
    grid->addWidget(widget, 2 * number, 0);
}
