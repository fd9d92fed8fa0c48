// hold-file: saves a file as a Windows program that shares nothing does. It
// opens the file for writing with no sharing, so that no one else can open
// it, writes the text of another file into it, keeps it open for the
// milliseconds given and only then closes it.
//
//   hold-file.exe FILE SOURCE MILLISECONDS
//
// It prints "held" once the text is written, and exits 0 after the close.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: hold-file FILE SOURCE MILLISECONDS\n", stderr);
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const HANDLE file = CreateFileA(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "hold-file: cannot open %s (error %lu)\n", argv[1], GetLastError());
        return 1;
    }
    DWORD written = 0;
    if (!in || !WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
        written != text.size()) {
        std::fprintf(stderr, "hold-file: cannot write %s\n", argv[1]);
        CloseHandle(file);
        return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    Sleep(static_cast<DWORD>(std::strtoul(argv[3], nullptr, 10)));
    CloseHandle(file);
    return 0;
}
