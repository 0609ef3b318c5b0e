#include "CQBNSection.h"

#include "CBinFile.h"
#include "Exception.h"

void CQBNBaseSection::SetSize(std::uint16_t count) {
    if (count < Count())
        throw Exception("Tried to reduce size of non-empty section.");
    while (Count() < count)
        Insert(Count() + 1, NewRecord());
}

std::int32_t CQBNBaseSection::ByteSize() const {
    if (Count() == 0)
        return 0;
    return static_cast<std::int32_t>(Count()) * Get(1)->Size();
}

void CQBNBaseSection::Read(CBinFile& file) {
    for (CQBNBaseRecord* record : *this)
        record->Read(file);
}

void CQBNBaseSection::Write(CBinFile& file) const {
    for (const CQBNBaseRecord* record : *this)
        record->Write(file);
}
