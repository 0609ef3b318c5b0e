/*
 * Turns a record layout into a form at run time. The constructor finds the record type of the
 * section, walks its fields, and for each one makes a control, connects its change signal to
 * FieldsChange and stores it in FEdits. Because that happens in one pass, a field's place in the
 * layout is also its index for FieldEdit. A new field of a known kind needs no code here, but a
 * new value list needs its own case in the helpers or the constructor.
 */
#include "TFieldPages.h"

#include "Exception.h"
#include "QtText.h"
#include "QuestSections.h"
#include "RecordLayouts.h"
#include "THashEdit.h"
#include "TItemCategoryList.h"
#include "TItemMainTypeList.h"
#include "TLocGeneral.h"
#include "TLocSecondary.h"
#include "TLongHexEdit.h"
#include "TMobType.h"
#include "TNPCGender.h"

#include <string>

namespace {

// The control name of a field of the page with that prefix.
QString NameOf(const char* prefix, const std::string& suffix) {
    return QString::fromLatin1(prefix) + QString::fromStdString(suffix);
}

THashEdit* MakeHashEdit(QWidget* page, const QString& name, THashList* hashList) {
    auto* edit = new THashEdit(page);
    edit->setObjectName(name);
    edit->SetHashList(hashList);
    // The control places its parts itself: room for the hex digits and a
    // string of some length.
    edit->setMinimumSize(330, edit->HexHashEdit->sizeHint().height());
    // Giving the focus to the composite control puts the cursor in its hex part.
    edit->setFocusProxy(edit->HexHashEdit);
    return edit;
}

// Returns the concrete list type, which the caller converts to TCodedList; such a list holds the
// field's value itself, unlike the linked lists below.
template <class TList> TList* MakeCodedList(QWidget* page, const QString& name) {
    auto* list = new TList(page);
    list->setObjectName(name);
    return list;
}

// A linked list has no handler of its own: a pick writes its edit, which
// reports the change.
template <class TList>
TList* MakeLinkedList(QWidget* page, const QString& name, TLongHexEdit* edit, int width) {
    auto* list = new TList(page);
    list->setObjectName(name);
    list->setMinimumWidth(width);
    list->SetLinkedEdit(edit);
    return list;
}

// The list linked to a hex edit, standing beside it: its control and width.
QWidget* MakeBesideList(QWidget* page, TValueList list, TLongHexEdit* edit) {
    // A field whose list is not named here gets null, and its hex edit then stands alone in the
    // row.
    switch (list) {
    case TValueList::ItemMainType:
        return MakeLinkedList<TItemMainTypeList>(page, QStringLiteral("ItemMainTypeList"), edit,
                                                 150);
    case TValueList::ItemCategory:
        return MakeLinkedList<TItemCategoryList>(page, QStringLiteral("ItemCategoryList1"), edit,
                                                 200);
    case TValueList::LocSecondary:
        return MakeLinkedList<TLocSecondary>(page, QStringLiteral("LocSecondary"), edit, 150);
    default:
        return nullptr;
    }
}

} // namespace

TFieldPage::TFieldPage(std::uint32_t section, THashList* hashList, QWidget* parent)
    : TRecordPage(QString::fromLatin1(SectionKind(section)->ControlPrefix),
                  QStringLiteral("?") + QString::fromLatin1(SectionKind(section)->TitleSuffix),
                  parent) {
    const char* prefix = SectionKind(section)->ControlPrefix;
    // The lambda is generic: kind carries nothing but a type, so the body is compiled separately
    // for each record type and reads that type's own layout.
    VisitKind(section, [&](auto kind) {
        using R = typename decltype(kind)::type;
        // This must be decided at compile time: the branch not taken is dropped, so the unknown
        // record needs no layout for this to build.
        if constexpr (std::is_same_v<R, CQBNUnknownRecord>) {
            throw Exception("No record page for section " + std::to_string(section) + ".");
        } else {
            for (const auto& field : LayoutOf<R>()) {
                const QString name = NameOf(prefix, field.ControlSuffix());
                const QString label = QString::fromLatin1(field.Label);
                switch (field.Control) {
                case TControl::Hash: {
                    THashEdit* edit = MakeHashEdit(this, name, hashList);
                    connect(edit, &THashEdit::OnModified, this, &TFieldPage::FieldsChange);
                    AddRow(label, edit, nullptr, edit->HexHashEdit);
                    FEdits.push_back(edit);
                    break;
                }
                case TControl::CodedList: {
                    // The casts give the branches of the conditional one common type, which it
                    // requires. A coded list that is neither NPCGender nor LocGeneral becomes a
                    // TMobType, so a further kind must be added before that last branch.
                    TCodedList* list =
                        field.List == TValueList::NPCGender
                            ? static_cast<TCodedList*>(MakeCodedList<TNPCGender>(this, name))
                        : field.List == TValueList::LocGeneral
                            ? static_cast<TCodedList*>(MakeCodedList<TLocGeneral>(this, name))
                            : static_cast<TCodedList*>(MakeCodedList<TMobType>(this, name));
                    // Coded lists report through OnChange, where the hex and hash edits use
                    // OnModified.
                    connect(list, &TCodedList::OnChange, this, &TFieldPage::FieldsChange);
                    AddRow(label, list);
                    // Every case must store exactly one control. If one stored none, each later
                    // field would answer to the index before its own, and values would go to the
                    // wrong fields.
                    FEdits.push_back(list);
                    break;
                }
                default: {
                    TLongHexEdit* edit =
                        MakeHexEdit(this, name.toLatin1().constData(), field.Width());
                    connect(edit, &TLongHexEdit::OnModified, this, &TFieldPage::FieldsChange);
                    // The list beside is not stored in FEdits: what is picked in it is written to
                    // the edit, which alone stands for the field's value.
                    QWidget* beside = MakeBesideList(this, field.List, edit);
                    AddRow(label, edit, beside);
                    FEdits.push_back(edit);
                    break;
                }
                }
            }
        }
    });
    FinishRows();
}

// The page keeps ownership of the control, so the reference is good for as long as the page lives.
IFieldEdit& TFieldPage::FieldEdit(std::size_t field) {
    if (field >= FEdits.size())
        throw Exception("No such field on the page.");
    return *FEdits[field];
}

// Unlike on the Codes page, no field here presets another, so the sender does not matter.
void TFieldPage::FieldsChange(QObject*) {
    NoteFieldChange();
}
