#pragma once

#include "QuestForm.h"

#include <QLabel>

// The bold count line at the top of a record page. The section writes the
// record count into it; setting it raises nothing.
class TTitlePanel : public QLabel, public ITitlePanel {
    Q_OBJECT
  public:
    TTitlePanel(const QString& designText, QWidget* parent = nullptr);

    void SetCaption(const std::string& caption) override;
};
