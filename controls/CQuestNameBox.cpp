#include "CQuestNameBox.h"

#include "MessageBox.h"
#include "QtText.h"
#include "QuestNameCodec.h"
#include "TChildLabel.h"
#include "TFifthCharList.h"
#include "TGivenList.h"
#include "TGuildTypeList.h"
#include "TMaskEdit.h"
#include "TMinLevelList.h"
#include "TPCStatusList.h"

#include <QByteArray>

#include <string>

namespace {

constexpr int PartLeft = 110;

// The list's character; an empty list is set to its default first.
char PartOf(TDropDownBox* list, char fallback) {
    if (list->Value() == 0)
        list->SetValue(fallback);
    return list->Value();
}

// A file name may hold "&", which a caption would take for an accelerator.
QString CaptionText(QString name) {
    return name.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

TQuestNameBox::TQuestNameBox(QWidget* parent)
    : QGroupBox(parent),
      GuildTypeBox(new TGuildTypeList(this, 17, PartLeft, [this](QObject*) { PartChange(); })),
      PCStatusBox(new TPCStatusList(this, 77, PartLeft, [this](QObject*) { PartChange(); })),
      FifthCharBox(new TFifthCharList(this, 107, PartLeft, [this](QObject*) { PartChange(); })),
      MinLevelBox(new TMinLevelList(this, 137, PartLeft, [this](QObject*) { PartChange(); })),
      GivenBox(new TGivenList(this, 167, PartLeft, [this](QObject*) { PartChange(); })),
      QuestNumberEdit(new TMaskEdit(QStringLiteral("!00;0;_"), this)) {
    resize(294, 138);
    new TChildLabel(this, 20, 8, QStringLiteral("Guild/Type"));
    new TChildLabel(this, 50, 8, QStringLiteral("Zero"));
    new TChildLabel(this, 50, PartLeft, QStringLiteral("0"));
    new TChildLabel(this, 80, 8, QStringLiteral("PC Status"));
    new TChildLabel(this, 110, 8, QStringLiteral("5th Char"));
    new TChildLabel(this, 140, 8, QStringLiteral("Min Level"));
    new TChildLabel(this, 170, 8, QStringLiteral("Given"));
    new TChildLabel(this, 200, 8, QStringLiteral("Quest Number"));
    QuestNumberEdit->move(PartLeft, 197);
    QuestNumberEdit->resize(60, QuestNumberEdit->sizeHint().height());
    QuestNumberEdit->SetText(QStringLiteral("00"));
    // The edit reports the program's changes too; only the user's touch the
    // name.
    connect(QuestNumberEdit, &TMaskEdit::OnChange, this, [this] {
        if (!QuestNumberEdit->Modified())
            return;
        QuestNumberEdit->SetModified(false);
        PartChange();
    });
    // The rows reach below the design height; a layout around the box must
    // leave room for all of them.
    setMinimumSize(childrenRect().united(QRect(0, 0, 294, 138)).size() + QSize(0, 8));
    FNonStandard = false;
    FRawName = QStringLiteral("A0C00Y00");
    setTitle(CaptionText(QuestName()));
}

QString TQuestNameBox::QuestName() {
    if (FNonStandard)
        return FRawName;
    CQuestNameParts parts;
    parts.GuildType = PartOf(GuildTypeBox, DefaultGuildType);
    parts.PCStatus = PartOf(PCStatusBox, DefaultPCStatus);
    parts.MinLevel = PartOf(MinLevelBox, DefaultMinLevel);
    parts.FifthChar = PartOf(FifthCharBox, DefaultFifthChar);
    parts.Given = PartOf(GivenBox, DefaultGiven);
    // Only two digits make a number: the mask reads a lone first digit as the
    // digit and a blank, which must not end up in a file name.
    const QString number = QuestNumberEdit->Text();
    if (number.size() == 2 && IsDigit(number[0]) && IsDigit(number[1]))
        parts.Number = ToBytes(number).value_or(std::string());
    else
        parts.Number.clear();
    return ToQString(AssembleQuestName(parts));
}

void TQuestNameBox::SetQuestName(const QString& name) {
    // The codec sees the name as the UTF-8 bytes it has in a file name, so a
    // character outside ASCII is never taken for one of the name's letters.
    const std::string upper = UpperQuestName(name.toUtf8().toStdString());
    bool standard = true;
    try {
        CheckQuestName(upper);
    } catch (const EBadQuestName&) {
        standard = false;
    }
    // The number edit takes only digits; any other number would be lost and
    // the file saved under another name, so such a name is held as well.
    if (!standard || !HasDigitQuestNumber(upper)) {
        ShowMessageBox("Non Standard Quest Name", "Quest Name: Warning", TMsgIcon::Warning);
        FNonStandard = true;
        FRawName = QString::fromUtf8(QByteArray::fromStdString(upper));
        setTitle(CaptionText(FRawName));
        return;
    }
    GuildTypeBox->SetValue(upper[0]);
    PCStatusBox->SetValue(upper[2]);
    MinLevelBox->SetValue(upper[3]);
    FifthCharBox->SetValue(upper[4]);
    GivenBox->SetValue(upper[5]);
    QuestNumberEdit->SetText(ToQString(upper.substr(6, 2)));
    FNonStandard = false;
    setTitle(CaptionText(QuestName()));
}

void TQuestNameBox::PartChange() {
    FNonStandard = false;
    setTitle(CaptionText(QuestName()));
    emit OnNameChange(this);
}
