#pragma once

#include "QuestForm.h"
#include "TChildLabel.h"
#include "TLongHexEdit.h"

#include <QWidget>

#include <functional>

class THashList;

// The field of a variable hash: the hash as an eight-digit hex edit
// (HexHashEdit) and beside it the string the hash database knows for it
// (StringPanel), refreshed at every change of the hex text. The control's
// tooltip always equals the shown string, so a long joined string can be
// read whole.
//
// Until a database is set the string reads "Not Ready !". While the hex
// text is incomplete the string is that of hash 0.
//
// Events: OnModified (Sender: the hash edit) when the user changed the hash;
// SetHash and database changes emit nothing.
class THashEdit : public QWidget, public IHashEdit {
    Q_OBJECT

  public:
    explicit THashEdit(QWidget* owner = nullptr);

    THashList* HashList() const { return FHashList; }
    // Not owned; must outlive the control or be unset first. Runs
    // UpdateString.
    void SetHashList(THashList* hashList);

    // Refreshes the string and the tooltip, then emits OnModified when the
    // user changed the hex text.
    void UpdateString();

    // Raises EBadMaskType when the hex text is not eight digits.
    std::uint32_t GetHash() override;
    void SetHash(std::uint32_t value) override;

    TLongHexEdit* const HexHashEdit;
    TChildLabel* const StringPanel;

    // What "Name this hash..." of the hash field's context menu does with the
    // field's hash; without one the item is not offered. The editor sets it
    // once, for every hash field.
    using TNameHash = std::function<void(std::uint32_t)>;
    static void SetNameHashHandler(TNameHash handler);

  signals:
    void OnModified(QObject* Sender);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    THashList* FHashList = nullptr;
};
