#pragma once

#include <cstdint>

class CQBNCharRecord;
class CQBNFlagRecord;
class CQBNItemRecord;
class CQBNLenRecord;
class CQBNLocRecord;
class CQBNMobRecord;
class CQBNMsgRecord;
class CQBNUnknownRecord;

// A record's bytes exactly as Write puts them in a file (Size() bytes at out),
// and back, without a file. Taking bytes back sets every field as it stands:
// the checks of reading a file do not run, so a record that the page stored
// with values a file would be refused for comes back the same.
void RecordToBytes(const CQBNItemRecord& record, std::uint8_t* out);
void RecordToBytes(const CQBNCharRecord& record, std::uint8_t* out);
void RecordToBytes(const CQBNLocRecord& record, std::uint8_t* out);
void RecordToBytes(const CQBNLenRecord& record, std::uint8_t* out);
void RecordToBytes(const CQBNMobRecord& record, std::uint8_t* out);
void RecordToBytes(const CQBNMsgRecord& record, std::uint8_t* out);
void RecordToBytes(const CQBNFlagRecord& record, std::uint8_t* out);
void RecordToBytes(const CQBNUnknownRecord& record, std::uint8_t* out);

void RecordFromBytes(CQBNItemRecord& record, const std::uint8_t* in);
void RecordFromBytes(CQBNCharRecord& record, const std::uint8_t* in);
void RecordFromBytes(CQBNLocRecord& record, const std::uint8_t* in);
void RecordFromBytes(CQBNLenRecord& record, const std::uint8_t* in);
void RecordFromBytes(CQBNMobRecord& record, const std::uint8_t* in);
void RecordFromBytes(CQBNMsgRecord& record, const std::uint8_t* in);
void RecordFromBytes(CQBNFlagRecord& record, const std::uint8_t* in);
void RecordFromBytes(CQBNUnknownRecord& record, const std::uint8_t* in);
