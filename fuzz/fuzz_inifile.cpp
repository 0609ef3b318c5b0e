// Arbitrary bytes as ./Lantern.ini. Reading never raises and never changes the
// file; a read value and its number and truth agree. A write either raises
// and leaves the file as it was, or sets the key so that it reads back, keeps
// the value of a key elsewhere, and a second write of the same value changes
// nothing more.

#include "TIniFile.h"

#include "Exception.h"
#include "RefDataFuzz.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

using namespace refdata_fuzz;

namespace {

constexpr const char* Harness = "fuzz_inifile";

std::string Content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = WriteInput(Harness, "Lantern.ini", data, size);
    const std::string original(reinterpret_cast<const char*>(data), size);
    TIniFile ini(path);

    const std::string value = ini.ReadString("Options", "AutoSaveChanges", "\x01");
    const std::int32_t number = ini.ReadInteger("Options", "AutoSaveChanges", 7);
    std::int32_t parsed;
    if (ParseIniInteger(value, parsed) ? number != parsed : number != 7)
        Fault(Harness, "ReadInteger disagrees with the value read: " + value);
    if (ini.ReadBool("Options", "AutoSaveChanges", true) !=
        (ini.ReadInteger("Options", "AutoSaveChanges", 1) != 0))
        Fault(Harness, "ReadBool disagrees with ReadInteger");
    const std::string elsewhere = ini.ReadString("Recent", "File1", "\x01");
    if (Content(path) != original)
        Fault(Harness, "reading changed the file");

    const std::string written = value == "1" ? "0" : "1";
    try {
        ini.WriteString("Options", "AutoSaveChanges", written);
    } catch (const Exception&) {
        if (Content(path) != original)
            Fault(Harness, "a write that failed changed the file");
        return 0;
    }
    if (ini.ReadString("Options", "AutoSaveChanges", "\x01") != written)
        Fault(Harness, "the written value does not read back");
    if (ini.ReadString("Recent", "File1", "\x01") != elsewhere)
        Fault(Harness, "a write changed another section's key");
    const std::string once = Content(path);
    ini.WriteString("Options", "AutoSaveChanges", written);
    if (Content(path) != once)
        Fault(Harness, "writing the same value again changed the file");
    return 0;
}
