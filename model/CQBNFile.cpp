/*
 * Loads a quest file into record sections plus an optional raw tail, and lays the same content out
 * again as bytes. Reading checks the header first, then seeks to each section's offset; the
 * sections must exist before that, since they supply the record sizes and do the decoding. Saving
 * computes fresh offsets from the sections' sizes, builds the whole file in memory and then
 * replaces the one on disk. The File member is the stream these steps share, held open just for a
 * read or a write.
 */
#include "CQBNFile.h"

#include "MessageBox.h"
#include "QBNExceptions.h"
#include "QuestForm.h"
#include "QuestSections.h"
#include "SafeSave.h"

#include <algorithm>

namespace {

const char* const SymbolTableWarning =
    "This file contains a Symbol Table as 11th section.\n"
    "Lantern does not edit it: it is kept unchanged when the quest is saved.";

// Closes and drops the quest's file on every way out of a read or a write.
struct TFileReset {
    std::unique_ptr<CBinFile>& File;
    ~TFileReset() { File.reset(); }
};

// The section of that number, bound to its page of the window when it has one
// and there is a window.
std::unique_ptr<CQBNBaseSection> MakeSection(const TSectionKind& kind, IQuestForm* form,
                                             CQuestChanges& changes) {
    // VisitKind turns the run-time number into a compile-time record type: the lambda's argument
    // only carries that type, which picks the CQBNSection instantiation.
    std::unique_ptr<CQBNBaseSection> section =
        VisitKind(kind.Number, [](auto record) -> std::unique_ptr<CQBNBaseSection> {
            return std::make_unique<CQBNSection<typename decltype(record)::type>>();
        });
    section->Number = kind.Number;
    section->TitleSuffix = kind.TitleSuffix;
    section->Changes = &changes;
    if (form && kind.HasPage)
        section->BindPage(*form, form->PageControls(kind.Number));
    return section;
}

// A header can announce more records than the file holds. Reading then stops
// at the first record that runs past the end of the file, whatever the count,
// so only the records up to that one are made: a 60-byte file announcing
// 65535 records per section fails at once, exactly as it would after making
// them all. A section that the file does hold gets its full count.
std::uint16_t RecordsToMake(const CQBNBaseSection& section, std::uint16_t count,
                            std::uint16_t offset, std::uint64_t length) {
    if (count == 0)
        return count;
    const std::unique_ptr<CQBNBaseRecord> sample = section.NewRecord();
    const std::uint64_t size = static_cast<std::uint64_t>(sample->Size());
    if (size == 0)
        return count;
    // With 100 bytes, an offset of 60 and 8-byte records, whole is 5, so at most 6 records are
    // made and the sixth is the one whose read runs out. An offset at or past the end gives 0,
    // which also keeps the unsigned subtraction from wrapping.
    const std::uint64_t whole = offset < length ? (length - offset) / size : 0;
    return static_cast<std::uint16_t>(std::min<std::uint64_t>(count, whole + 1));
}

} // namespace

CQBNFile::CQBNFile(IQuestForm* form, IMessageBox& messages) : Form(form), Messages(messages) {
    BuildSections();
}

CQBNFile::CQBNFile(const std::string& path, IQuestForm* form, IMessageBox& messages)
    : Form(form), Messages(messages) {
    BuildSections();
    TFileReset reset{File};
    File = std::make_unique<CBinFile>(bfRead, path);
    ReadFile(File->ReadSize());
}

CQBNFile::CQBNFile(std::vector<std::uint8_t> bytes, IQuestForm* form, IMessageBox& messages)
    : Form(form), Messages(messages) {
    BuildSections();
    TFileReset reset{File};
    // Taken before the move below, which leaves bytes without its content.
    const std::uint64_t length = bytes.size();
    File = std::make_unique<CBinFile>(bfRead, InMemory, std::move(bytes));
    ReadFile(length);
}

CQBNFile::CQBNFile(std::unique_ptr<CBinFile> file, std::uint64_t length, TKeep keep,
                   IMessageBox& messages)
    : Form(nullptr), Messages(messages) {
    BuildSections();
    TFileReset reset{File};
    File = std::move(file);
    ReadFile(length, keep);
}

void CQBNFile::Verify(const std::string& path, IMessageBox& messages) {
    auto file = std::make_unique<CBinFile>(bfRead, path);
    const std::uint64_t length = file->ReadSize();
    const CQBNFile quest(std::move(file), length, TKeep::Nothing, messages);
}

void CQBNFile::Verify(std::vector<std::uint8_t> bytes, IMessageBox& messages) {
    const std::uint64_t length = bytes.size();
    const CQBNFile quest(std::make_unique<CBinFile>(bfRead, InMemory, std::move(bytes)), length,
                         TKeep::Nothing, messages);
}

void CQBNFile::ReadFile(std::uint64_t length, TKeep keep) {
    ReadHeader();
    std::uint16_t counts[10];
    for (std::uint32_t number = 1; number <= 10; ++number)
        counts[number - 1] =
            RecordsToMake(*Section(number), SectSize[number - 1], SectOffset[number - 1], length);
    if (keep == TKeep::Records) {
        for (std::uint32_t number = 1; number <= 10; ++number)
            Section(number)->SetSize(counts[number - 1]);
        QBNRead();
    } else {
        // The same reads in the same order as QBNRead, so the same failure.
        for (std::uint32_t number = 1; number <= 10; ++number) {
            File->Seek(SectOffset[number - 1]);
            Section(number)->ReadOver(*File, counts[number - 1]);
        }
    }
    if (SymbolTableFlag == 1) {
        // Index 10 is section 11, which has an offset but no count in SectSize: it runs to the end
        // of the file.
        File->Seek(SectOffset[10]);
        SymbolTable = File->ReadToEnd();
    }
}

CQBNFile::~CQBNFile() = default;

void CQBNFile::BuildSections() {
    for (const TSectionKind& kind : QuestSections)
        Insert(kind.Number, MakeSection(kind, Form, FChanges));
    FChanges.Subscribe(Form);
}

void CQBNFile::ReadHeader() {
    for (int i = 0; i < 15; ++i)
        if (File->ReadByte() != 0)
            throw EQBNUnexpected("Non-NULL byte in first 15 chars.");

    SymbolTableFlag = File->ReadByte();
    if (SymbolTableFlag == 1)
        Messages.Show(SymbolTableWarning, "Warning", TMsgIcon::Warning, TMsgButtons::OK);
    else if (SymbolTableFlag != 0)
        throw EQBNUnexpected("Bad Value for 11th section flag" + std::to_string(SymbolTableFlag));

    for (auto& size : SectSize)
        size = File->ReadShort();
    // Indexes 1, 2 and 5 are sections 2, 3 and 6, which must announce no records.
    if (SectSize[1] != 0 || SectSize[2] != 0 || SectSize[5] != 0)
        throw EQBNUnexpected("Bad value for a null section size.");

    // With these offsets the header read so far is 15 + 1 + 20 + 22 = 58 bytes. The last 2 of the
    // 60 are left unread, which has no effect because sections are reached by absolute seeks.
    for (auto& offset : SectOffset)
        offset = File->ReadShort();
}

void CQBNFile::QBNRead() {
    if (!File)
        throw EFileError("QBNRead: No file opened.");
    for (std::uint32_t number = 1; number <= 10; ++number) {
        File->Seek(SectOffset[number - 1]);
        Section(number)->Read(*File);
    }
}

void CQBNFile::CheckRepresentable(std::uint16_t (&offsets)[11]) const {
    // Sections are laid end to end after the header: if section 1 takes 40 bytes, its offset is 60
    // and the next position is 100. Offsets go to the caller's array, so a refusal leaves
    // SectOffset as it was.
    std::uint32_t position = HeaderSize;
    for (std::uint32_t number = 1; number <= 10; ++number) {
        const CQBNBaseSection* section = Section(number);
        if (section->Count() > 0xFFFF)
            throw EFileError("Section " + std::to_string(number) + " (" + SectionName(number) +
                             ") holds " + std::to_string(section->Count()) +
                             " records; a quest file holds at most 65535 per section.");
        offsets[number - 1] = static_cast<std::uint16_t>(position);
        position += static_cast<std::uint32_t>(section->ByteSize());
        // Tested after each section, so the narrowing cast on the next pass cannot lose bits. A
        // section ending exactly at 65535 is accepted.
        if (position > 0xFFFF)
            throw EFileError("Section " + std::to_string(number) + " (" + SectionName(number) +
                             ") would end at offset " + std::to_string(position) +
                             ", beyond the 65535 bytes a quest file can address.");
    }
    // Sections 2, 3 and 6 take the offset of section 7, known only once the loop has passed it.
    offsets[1] = offsets[2] = offsets[5] = offsets[6];
    // The symbol table starts where section 10 ends. Only that start must fit 16 bits; the table's
    // length is not counted in the limit.
    offsets[10] = SymbolTableFlag == 1 ? static_cast<std::uint16_t>(position) : 0;
}

std::vector<std::uint8_t> CQBNFile::Bytes() {
    std::uint16_t offsets[11];
    CheckRepresentable(offsets);
    return BytesAt(offsets);
}

std::vector<std::uint8_t> CQBNFile::BytesAt(const std::uint16_t (&offsets)[11]) {
    TFileReset reset{File};
    // Room for the whole file up front: grown a record at a time, the bytes
    // were copied over and over.
    std::size_t size = HeaderSize + SymbolTable.size();
    for (std::uint32_t number = 1; number <= 10; ++number)
        size += static_cast<std::size_t>(Section(number)->ByteSize());
    std::vector<std::uint8_t> room;
    room.reserve(size);
    File = std::make_unique<CBinFile>(bfWrite, InMemory, std::move(room));
    for (int i = 0; i < 15; ++i)
        File->WriteByte(0);
    File->WriteByte(SymbolTableFlag);
    for (std::uint32_t number = 1; number <= 10; ++number)
        File->WriteShort(static_cast<std::uint16_t>(Section(number)->Count()));
    for (auto offset : offsets)
        File->WriteShort(offset);
    // These 2 bytes bring the header to 60, the offset CheckRepresentable gives section 1.
    File->WriteShort(0);
    QBNWrite(offsets);
    if (SymbolTableFlag == 1 && !SymbolTable.empty()) {
        File->Seek(offsets[10]);
        File->WriteBlock(SymbolTable.data(), SymbolTable.size());
    }
    // The bytes are taken before reset closes File, as the return value is made before locals are
    // destroyed.
    return File->TakeBytes();
}

// Leaves the quest's Modified state alone: the caller marks it saved through Changes() after a
// success.
void CQBNFile::Write(const std::string& path) {
    std::uint16_t offsets[11];
    CheckRepresentable(offsets);
    const std::vector<std::uint8_t> bytes = BytesAt(offsets);
    try {
        ReplaceFileContent(
            path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const EFileError&) {
        throw;
    } catch (const Exception& error) {
        throw EFileError(error.Message());
    }
    // Reached only when the file was replaced, so after a failure SectOffset still holds the
    // earlier offsets.
    std::copy(std::begin(offsets), std::end(offsets), std::begin(SectOffset));
}

void CQBNFile::QBNWrite(const std::uint16_t (&offsets)[11]) {
    if (!File)
        throw EFileError("QBNWrite: No file opened.");
    for (std::uint32_t number = 1; number <= 10; ++number) {
        // Seeks are absolute because the order is not straight: section 2 goes to section 7's
        // offset, then section 4 back to its own.
        File->Seek(offsets[number - 1]);
        Section(number)->Write(*File);
    }
}
