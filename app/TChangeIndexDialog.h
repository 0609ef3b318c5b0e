#pragma once

#include <QDialog>

#include <cstdint>

class TLongHexEdit;

// "Change Index": asks for a record's new Index in a hex edit of the Index's
// width (1 or 2 bytes), showing the Index it has. Run through RunModal.
class TChangeIndexDialog : public QDialog {
    Q_OBJECT
  public:
    // what names the record ("NPC 3").
    TChangeIndexDialog(const QString& what, int width, std::uint32_t index,
                       QWidget* parent = nullptr);

    // The value typed; raises EBadMaskType when it is not complete.
    std::uint32_t Index() const;
    TLongHexEdit* IndexEdit() const { return FEdit; }

  private:
    int FWidth;
    TLongHexEdit* FEdit;
};
