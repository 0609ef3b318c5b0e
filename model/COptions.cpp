/*
 * Loads and saves a single on/off setting through a TIniFile made for each call, so no ini object
 * is kept in between.
 */
#include "COptions.h"

#include "TIniFile.h"

namespace {
const char* const Section = "Options";
const char* const AutoSaveKey = "AutoSaveChanges";
} // namespace

COptions* AppOptions = nullptr;

COptions::COptions(std::string fileName) : FFileName(std::move(fileName)) {
    Load();
}

void COptions::Load() {
    AutoSaveChanges = TIniFile(FFileName).ReadBool(Section, AutoSaveKey, true);
}

void COptions::Save() const {
    TIniFile(FFileName).WriteBool(Section, AutoSaveKey, AutoSaveChanges);
}
