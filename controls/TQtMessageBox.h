#pragma once

#include "MessageBox.h"

class QWidget;

// Shows the model's message boxes as modal Qt message boxes over a parent.
class TQtMessageBox : public IMessageBox {
  public:
    explicit TQtMessageBox(QWidget* parent = nullptr) : FParent(parent) {}
    void SetParent(QWidget* parent) { FParent = parent; }

    TMsgResult Show(const std::string& text, const std::string& caption, TMsgIcon icon,
                    TMsgButtons buttons) override;

  private:
    QWidget* FParent;
};
