#pragma once

#include "AppPath.h"
#include "Exception.h"
#include "TCodeList.h"
#include "THashList.h"

#include <memory>
#include <string>

// The hash database and the code list a command names things by.
struct TToolData {
    std::unique_ptr<THashList> Hashes;
    std::unique_ptr<TCodeList> Codes;
};

// Reads them from the paths given, an empty one meaning the program's own
// file. A file that cannot be read raises Exception prefixed with its path.
inline TToolData LoadToolData(const std::string& hashesPath, const std::string& codesPath) {
    const std::string hashesFile = hashesPath.empty() ? DataFilePath("HashList.hld") : hashesPath;
    const std::string codesFile = codesPath.empty() ? DataFilePath("CodeList.dat") : codesPath;
    TToolData data;
    try {
        data.Hashes = std::make_unique<THashList>(hashesFile);
    } catch (const Exception& error) {
        throw Exception(hashesFile + ": " + error.Message());
    }
    try {
        data.Codes = std::make_unique<TCodeList>(codesFile);
    } catch (const Exception& error) {
        throw Exception(codesFile + ": " + error.Message());
    }
    return data;
}
