#include "platform/ProgramStart.h"

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <cstdlib>

#include "platform/WidePath.h"

void SetUpStandardStreams() {
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    SetConsoleOutputCP(CP_UTF8);
}

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        return {argv, argv + argc};
    }
    std::vector<std::string> arguments;
    for (int i = 0; i < count; i++) {
        arguments.push_back(Utf8Text(wide[i]));
    }
    // CommandLineToArgvW returns the pointers and strings as one block, freed once the copies
    // exist.
    LocalFree(wide);
    return arguments;
}

namespace {

bool IsFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool IsRelative(const std::string& path) {
    const bool rooted = !path.empty() && (path[0] == '/' || path[0] == '\\');
    // C:name counts as having a drive, so it is never joined to the program's folder.
    const bool drive = path.size() >= 2 && path[1] == ':';
    return !rooted && !drive;
}

}  // namespace

void EnterProgramFolder(const std::string& shaderFile) {
    const std::wstring shader = WidePath(shaderFile);
    if (!IsRelative(shaderFile) || IsFile(shader)) {
        return;
    }
    // The module's path can be longer than MAX_PATH: grow until it fits.
    std::wstring self(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
        if (length == 0) {
            return;
        }
        // A path cut short returns the buffer's full size, so only a smaller length is complete:
        // when 260 is too small, 520 is tried.
        if (length < self.size()) {
            self.resize(length);
            break;
        }
        self.resize(self.size() * 2);
    }
    const std::size_t slash = self.find_last_of(L"\\/");
    if (slash == std::wstring::npos) {
        return;
    }
    const std::wstring folder = self.substr(0, slash);
    if (IsFile(folder + L"\\" + shader)) {
        SetCurrentDirectoryW(folder.c_str());
    }
}

void KeepWindowSystemLibraries() {
    // The names GLFW tries, in its order; only one of them is loaded.
    for (const wchar_t* name : {L"xinput1_4.dll", L"xinput1_3.dll", L"xinput9_1_0.dll", L"xinput1_2.dll",
                                L"xinput1_1.dll"}) {
        HMODULE module = nullptr;
        // This finds only modules already loaded; for the other names it fails and changes
        // nothing.
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN, name, &module);
    }
}

namespace {

// Whether anyone is there to read what the program wrote: a console that
// outlives the program (cmd's, PowerShell's, a terminal's: it holds more
// processes than this one), or a pipe or file its output goes into.
bool OutputIsRead() {
    DWORD processes[2];
    if (GetConsoleProcessList(processes, 2) > 1) {
        return true;
    }
    const DWORD type = GetFileType(GetStdHandle(STD_OUTPUT_HANDLE));
    return type == FILE_TYPE_PIPE || type == FILE_TYPE_DISK;
}

// For a test: waits for the box on another thread, as a hand would for its
// window, and presses its OK; true when the box was there to press.
DWORD WINAPI PressOkOnTheBox(void* seen) {
    for (int i = 0; i < 600; i++) {
        if (const HWND box = FindWindowW(L"#32770", L"Orvanel")) {
            *static_cast<LONG*>(seen) = 1;  // read once the thread has ended
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            return 0;
        }
        Sleep(50);
    }
    return 0;
}

}  // namespace

void ShowStartFailure(const std::string& text) {
    if (OutputIsRead()) {
        return;
    }
    const std::wstring wide = WidePath(text);
    const wchar_t* record = _wgetenv(L"ORVANEL_MESSAGE_BOX_FILE");
    if (record == nullptr || *record == L'\0') {
        MessageBoxW(nullptr, wide.c_str(), L"Orvanel", MB_OK | MB_ICONERROR);
        return;
    }
    LONG seen = 0;
    const HANDLE presser = CreateThread(nullptr, 0, PressOkOnTheBox, &seen, 0, nullptr);
    const int result = MessageBoxW(nullptr, wide.c_str(), L"Orvanel", MB_OK | MB_ICONERROR);
    if (presser != nullptr) {
        WaitForSingleObject(presser, INFINITE);
        CloseHandle(presser);
    }
    if (FILE* file = _wfopen(record, L"ab")) {
        std::fprintf(file, "Orvanel\n%s\n%s %d\n", text.c_str(), seen != 0 ? "shown" : "not seen", result);
        std::fclose(file);
    }
}
