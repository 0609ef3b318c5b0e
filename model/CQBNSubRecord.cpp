#include "CQBNSubRecord.h"

#include "CBinFile.h"

void CQBNSubRecord::Read(CBinFile& file) {
    Not = file.ReadByte();
    SectNumber = file.ReadLong();
    SectKind = file.ReadShort();
    SectIndex = file.ReadLong();
    Extra = file.ReadLong();
}

void CQBNSubRecord::Write(CBinFile& file) const {
    file.WriteByte(Not);
    file.WriteLong(SectNumber);
    file.WriteShort(SectKind);
    file.WriteLong(SectIndex);
    file.WriteLong(Extra);
}
