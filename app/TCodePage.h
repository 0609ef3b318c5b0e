#pragma once

#include "QuestForm.h"
#include "TRecordPage.h"

#include <array>

class QGroupBox;
class QLabel;
class TCodeList;
class TCodeRecordTypeList;
class TLongHexEdit;
class TMsgSubRecord;

// The Codes page: the record type, the sub-record count, five sub-record rows
// of which the count shows the first ones, the type's description beside
// them, the message ID and the unknown long. The type list and the sub-record
// rows take names, counts and referenced sections from codeList (the main
// window's; not owned, may be null).
class TCodePage : public TRecordPage {
    Q_OBJECT
  public:
    explicit TCodePage(TCodeList* codeList, QWidget* parent = nullptr);

    // The fields of the Code record's layout but its sub-records.
    IFieldEdit& FieldEdit(std::size_t field) override;

    IRecordTypeList& CodeRecordType();
    // CodeSubRec1 .. CodeSubRec5, by number 1..5.
    ISubRecordEditor& CodeSubRec(int number);

    // A user change of any field; a newly picked type first presets the rows.
    void CodeFieldsChange(QObject* Sender);
    // Every change of the count's text, by the user or the program: shows the
    // first n rows, or warns and sets 5 for a count outside 1..5.
    void CodeSubCountChange(QObject* Sender);
    // The type was set: its description, sub-record count and the sections
    // its sub-records refer to.
    void CodeTypeChange(QObject* Sender);

    // Under sub-record row number (1 to 5), as wide as the row (the
    // references' target of the row).
    void SetUnderRow(int number, QWidget* widget);

  private:
    TCodeList* FCodeList;
    TCodeRecordTypeList* FRecordType;
    TLongHexEdit* FSubCount;
    std::array<TMsgSubRecord*, 5> FSubRecs;
    TLongHexEdit* FMsgID;
    TLongHexEdit* FUnknown4;
    QGroupBox* FDescBox;
    QLabel* FDescription;
};
