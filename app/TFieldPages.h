#pragma once

#include "QuestForm.h"
#include "TRecordPage.h"

#include <cstdint>
#include <vector>

class THashList;

// A record page whose rows are the fields of its section's record kind, built
// from the kind's layout (model/RecordLayouts.h) in file order: each row the
// field's label and the control its row names (a hex edit of the field's
// width, a hash edit, a coded list, or a hex edit with its linked list beside
// it), named after the section's control prefix ("NPC" and the field Face
// give NPCFaceEdit). Every field reports the user's changes to FieldsChange,
// which sets the page's change flag; the section clears it when it shows or
// stores a record. Hash edits look their strings up in hashList (the main
// window's; not owned, may be null).
class TFieldPage : public TRecordPage {
    Q_OBJECT
  public:
    // section is one of PageSections other than the Codes page.
    TFieldPage(std::uint32_t section, THashList* hashList, QWidget* parent = nullptr);

    IFieldEdit& FieldEdit(std::size_t field) override;

    // The field change handler of the page's fields.
    void FieldsChange(QObject* Sender);

  private:
    // By the field's place in the layout.
    std::vector<IFieldEdit*> FEdits;
};
