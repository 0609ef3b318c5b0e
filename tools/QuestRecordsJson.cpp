/*
 * Turns quest records into a JSON document and back by reshaping whole-quest JSON, leaving the
 * records themselves to ExportQuest and ImportQuest. Export keeps the version and the sections
 * that are not empty. Import fills in the members export left out before it calls ImportQuest,
 * while a document without the marker goes there unchanged.
 */
#include "QuestRecordsJson.h"

#include "CQBNFile.h"
#include "JsonDocument.h"
#include "RecordFields.h"

namespace {

constexpr const char* MarkerKey = "Content";
constexpr const char* SourceKey = "Source";

} // namespace

TJson ExportRecords(const CQBNFile& records, const std::string& sourceName) {
    const TJson quest = ExportQuest(records, sourceName);
    TJson document = TJson::object();
    document["Version"] = quest["Version"];
    document[MarkerKey] = RecordsMarker;
    document[SourceKey] = sourceName;
    ForEachRecordSection([&](const auto& section) {
        const TJson& list = quest[section.Name];
        if (!list.empty())
            document[section.Name] = list;
    });
    return document;
}

std::unique_ptr<CQBNFile> ImportRecords(std::string_view text) {
    TJson document = ReadQuestJson(text);
    if (!document.is_object())
        throw Exception("not a JSON object");
    const auto marker = document.find(MarkerKey);
    if (marker == document.end())
        // A whole quest, as export writes it: all its records.
        return std::move(ImportQuest(document).Quest);
    // The type is tested first because get_ref needs a string; a marker such as 5 is thus reported
    // as EBadQuestJson.
    if (!marker->is_string() || marker->get_ref<const std::string&>() != RecordsMarker)
        throw EBadQuestJson(std::string("$.") + MarkerKey,
                            std::string("not \"") + RecordsMarker + "\": " + ShownValue(*marker));
    // The rest is checked as a quest would be: a section left out holds no
    // records.
    TJson quest = TJson::object();
    for (auto it = document.begin(); it != document.end(); ++it)
        if (it.key() != MarkerKey && it.key() != SourceKey)
            quest[it.key()] = it.value();
    // ExportRecords writes neither member, so fixed values stand in, replacing any the document
    // gave under these names.
    quest["Name"] = "";
    quest["SymbolTableFlag"] = 0u;
    ForEachRecordSection([&](const auto& section) {
        if (!quest.contains(section.Name))
            quest[section.Name] = TJson::array();
    });
    return std::move(ImportQuest(quest).Quest);
}
