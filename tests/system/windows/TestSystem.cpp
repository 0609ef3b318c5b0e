/*
 * The same helpers for Windows, where most of them answer that the feature is absent, so a caller
 * can ask before relying on it. The real work is in RunProgram: it joins the words into one
 * command line, opens three inheritable files as the child's streams, waits for the child and
 * returns its exit code.
 */
#include "TestSystem.h"

#include <stdexcept>

#include <windows.h>

// Windows has no FIFOs or device nodes in the file system, no root, no
// file-size limit per process; links need a privilege the tests may lack.

bool RunningAsRoot() {
    return false;
}

void OpenToEveryone(const std::filesystem::path&) {}

// act runs in this process with the rights it already has, and its exceptions reach the caller.
std::string AsUnprivilegedUser(const std::function<std::string()>& act) {
    return act();
}

bool MakeFifo(const std::filesystem::path&) {
    return false;
}

bool MakeSocket(const std::filesystem::path&) {
    return false;
}

// NUL is the name of the null device, which Windows reserves.
std::string DeviceFileName() {
    return "NUL";
}

bool HasSpecialFiles() {
    return false;
}

bool HasDeviceNodes() {
    return false;
}

bool MakeCharacterDevice(const std::filesystem::path&, unsigned, unsigned) {
    return false;
}

bool MakeSymlink(const std::filesystem::path& target, const std::filesystem::path& link) {
    std::error_code error;
    std::filesystem::create_symlink(target, link, error);
    // Creation without an error is not enough: the link must also be seen as a symbolic link.
    return !error && std::filesystem::is_symlink(link, error);
}

bool NamesAreBytes() {
    return false;
}

bool HasXSelection() {
    return false;
}

bool HasPermissionBits() {
    return false;
}

TFileSizeLimit::TFileSizeLimit(unsigned long long) {}

TFileSizeLimit::~TFileSizeLimit() = default;

bool TFileSizeLimit::Available() {
    return false;
}

// act is not run at all; callers can ask TFileSizeLimit::Available first.
int ExitStatusWithFileSizeLimit(unsigned long long, const std::function<int()>&) {
    return -1;
}

namespace {

std::wstring Wide(const std::string& utf8) {
    // MultiByteToWideChar treats a length of 0 as an error, so empty text is answered here.
    if (utf8.empty())
        return {};
    const int size = static_cast<int>(utf8.size());
    // The first call just measures. As the size is given explicitly, the length has no terminating
    // zero: the two UTF-8 bytes of "é" give a length of 1.
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

// One argument quoted as CommandLineToArgvW and the C runtime split it.
void AppendQuoted(std::wstring& line, const std::wstring& word) {
    if (!line.empty())
        line += L' ';
    // Backslashes alone need no quotes, so C:\tools\a.exe is added as it stands. An empty word
    // does need them, or it would vanish from the line.
    if (!word.empty() && word.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += word;
        return;
    }
    line += L'"';
    // Counts the backslashes seen since the last other character; how many to write depends on
    // what follows them.
    std::size_t backslashes = 0;
    for (const wchar_t c : word) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Before a quote the run is doubled and one more backslash escapes the quote: one
        // backslash and a quote become three backslashes and a quote. Before another character the
        // run is literal.
        if (c == L'"')
            line.append(backslashes * 2 + 1, L'\\');
        else
            line.append(backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    // A run at the end stands before the closing quote, so it is doubled to keep that quote from
    // being escaped.
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

// TRUE in the attributes lets a child inherit the handle. The caller must check for
// INVALID_HANDLE_VALUE and close the handle.
HANDLE Inheritable(const std::string& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return ::CreateFileW(Wide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                         disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

int RunProgram(const std::vector<std::string>& words, const std::string& inPath,
               const std::string& outPath, const std::string& errPath, const std::string& workDir) {
    std::wstring line;
    for (const std::string& word : words)
        AppendQuoted(line, Wide(word));
    // The files are opened here, so relative paths refer to this process's folder and not to
    // workDir.
    const HANDLE in = Inheritable(inPath, GENERIC_READ, OPEN_EXISTING);
    const HANDLE out = Inheritable(outPath, GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE err = Inheritable(errPath, GENERIC_WRITE, CREATE_ALWAYS);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION child{};
    const std::wstring folder = Wide(workDir);
    // The process is created only if the three files opened. CreateProcessW may write into the
    // command line, hence the writable line.data().
    const BOOL started =
        in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
        ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                         folder.empty() ? nullptr : folder.c_str(), &startup, &child);
    // The child has its own copies by now. Closing these before the throw covers the failing path
    // as well.
    for (const HANDLE handle : {in, out, err})
        if (handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle);
    if (!started)
        throw std::runtime_error("cannot start " + words.front());
    ::WaitForSingleObject(child.hProcess, INFINITE);
    DWORD code = 0;
    const BOOL known = ::GetExitCodeProcess(child.hProcess, &code);
    ::CloseHandle(child.hThread);
    ::CloseHandle(child.hProcess);
    // Codes above the range of int turn negative: 0xC0000005 is returned as -1073741819.
    return known ? static_cast<int>(code) : -1;
}
