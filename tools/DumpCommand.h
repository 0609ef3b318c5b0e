#pragma once

#include <ostream>

class CQBNFile;
class TCodeList;
class THashList;

// Writes a quest as text, one line per header value and per record:
//
//   SymbolTableFlag=00
//   Counts=0001 0000 ...          the ten counts of the header, as read
//   Offsets=003C 0053 ...         the eleven offsets of the header, as read
//   Section 1 Items: 1            each record section with its record count,
//   Items 1: Index=0001 ... Hash=000002AB [abc, aca] ...
//                                 then its records by rank, every field in
//                                 file order and in upper-case hexadecimal at
//                                 its width, each hash followed by the hash
//                                 database's text for it
//   Codes 1: RecordType=00000003 [0x03 item taken] SubCount=0002
//            Sub1 Item 00000001 {Not=00 SectNumber=... Extra=00000000} ...
//                                 a Code record (on one line) with its type's
//                                 name and each sub-record by kind and index
//   SymbolTable: 5 byte(s)        section 11, when the file has one, then
//   SymbolTable=0102030405        its bytes in hexadecimal
void DumpQuest(const CQBNFile& quest, const THashList& hashes, const TCodeList& codes,
               std::ostream& out);
