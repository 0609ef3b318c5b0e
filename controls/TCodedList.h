#pragma once

#include "QuestForm.h"
#include "TFixedList.h"

#include <cstdint>
#include <string>
#include <vector>

// A list whose entries stand for numeric codes of a record field, Values[k]
// being the code of entry k. The record reads and sets the code through
// CurrentValue and SelectValue; neither raises OnChange. Failures raise
// Exception with the list's name in the message:
//   "<name>: No Item Selected."    CurrentValue with no entry selected
//   "<name>: Index out of range."  CurrentValue beyond the codes
//   "<name> : Value out of range." SelectValue of a code no entry has
class TCodedList : public TFixedList, public ICodedList {
    Q_OBJECT

  public:
    TCodedList(QWidget* owner, QStringList entries, int width, std::vector<std::uint16_t> values,
               std::string name);

    // The selected entry's code (its low 8 bits).
    std::uint8_t CurrentValue() override;
    // Selects the first entry with this code; the selection stays as it was
    // when no entry has it.
    void SelectValue(std::uint8_t code) override;

    std::vector<std::uint16_t> Values;

  private:
    std::string FName;
};
