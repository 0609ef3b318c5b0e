#pragma once

#include <QGroupBox>
#include <QString>

class TMaskEdit;
class TGuildTypeList;
class TPCStatusList;
class TMinLevelList;
class TFifthCharList;
class TGivenList;

// The quest name "G0PMFN##" edited part by part: one list per coded
// character, a fixed "0" and a two-digit number. The caption always shows the
// current name.
//
// A name written that is not a standard one is held unchanged (upper-cased)
// after a warning, so any quest file can still be saved under its own name;
// the sub-controls keep what they showed until the user touches one of them,
// which drops the held name.
class TQuestNameBox : public QGroupBox {
    Q_OBJECT

  public:
    explicit TQuestNameBox(QWidget* parent = nullptr);

    // The held name while NonStandard, else the name assembled from the
    // sub-controls; a list that holds no character is set to its default
    // first. A number of fewer than two digits reads "??".
    QString QuestName();
    // Upper-cases the ASCII letters of name and shows it part by part. A name
    // that fails the check, or whose number is not two digits (which the
    // number edit cannot show), is warned about ("Non Standard Quest Name")
    // and held. Never raises OnNameChange.
    void SetQuestName(const QString& name);

    bool NonStandard() const { return FNonStandard; }
    const QString& RawName() const { return FRawName; }

    TGuildTypeList* const GuildTypeBox;
    TPCStatusList* const PCStatusBox;
    TFifthCharList* const FifthCharBox;
    TMinLevelList* const MinLevelBox;
    TGivenList* const GivenBox;
    TMaskEdit* const QuestNumberEdit;

  signals:
    // The user changed a part of the name.
    void OnNameChange(QObject* sender);

  private:
    void PartChange();

    bool FNonStandard = false;
    QString FRawName;
};
