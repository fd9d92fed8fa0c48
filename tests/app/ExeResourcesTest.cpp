// What Explorer shows of Orvanel.exe beside this suite's folder: the icon
// made from the program's picture, and in its properties the version the
// program prints with --version. Windows only: Wine reads the resources
// with the same calls Explorer makes.
#include <windows.h>

#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/WidePath.h"

namespace {

// build-windows/Orvanel.exe, from build-windows/tests/THIS.exe.
std::wstring ProgramPath() {
    std::wstring self(MAX_PATH, L'\0');
    // The call returns the length without the closing zero, so resize cuts the buffer down to the
    // path itself.
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    // Cut twice, first the file name and then the folder tests, which leaves build-windows. Both
    // kinds of slash are taken as separators.
    std::wstring folder = self.substr(0, self.find_last_of(L"\\/"));
    folder = folder.substr(0, folder.find_last_of(L"\\/"));
    return folder + L"\\Orvanel.exe";
}

// A value that is missing gives "", so the caller's comparison fails with a readable message.
std::string VersionString(const std::vector<char>& info, const wchar_t* name) {
    wchar_t* text = nullptr;
    UINT length = 0;
    // 0409 is US English and 04B0 is Unicode; the strings are found only under the block with this
    // very name.
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void**>(&text), &length) || text == nullptr) {
        return "";
    }
    // The length counts the closing zero: "Orvanel" is reported as 8 and 7 are kept. A length of 0
    // is caught first, since 0 - 1 would wrap to a huge unsigned number.
    return Utf8Text(std::wstring(text, length > 0 ? length - 1 : 0));
}

}  // namespace

TEST(ExeResourcesTest, TheProgramHasItsIcon) {
    const std::wstring program = ProgramPath();
    // Index -1 without handles asks for the number of icons and extracts none.
    EXPECT_EQ(1u, ExtractIconExW(program.c_str(), -1, nullptr, nullptr, 0)) << Utf8Text(program);
    HICON large = nullptr, small = nullptr;
    // One icon in both sizes makes two handles.
    ASSERT_EQ(2u, ExtractIconExW(program.c_str(), 0, &large, &small, 1));
    for (HICON icon : {large, small}) {
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP colours{};
        // A black and white icon has no colour bitmap, and GetObjectW below needs one.
        ASSERT_NE(nullptr, info.hbmColor) << "a colour icon";
        ASSERT_NE(0, GetObjectW(info.hbmColor, sizeof colours, &colours));
        EXPECT_EQ(32, colours.bmBitsPixel);
        EXPECT_EQ(colours.bmWidth, colours.bmHeight);
        // GetIconInfo makes new bitmaps that belong to the caller, as the extracted icon does, so
        // all three are released.
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
}

TEST(ExeResourcesTest, ItsPropertiesGiveTheVersionItPrints) {
    const std::wstring program = ProgramPath();
    DWORD ignored = 0;
    // A size of 0 means that the file carries no version information.
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
    ASSERT_GT(size, 0u) << "no version information in " << Utf8Text(program);
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(program.c_str(), 0, size, info.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The pointer leads into info, which must outlive it.
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    const std::string version = ORVANEL_VERSION;  // what Orvanel --version prints after its name
    // Each DWORD packs two numbers of 16 bits: 1.1.0 has 0x00010001 in the MS half and 0 in the
    // high word of LS. The fourth number is not compared.
    const std::string numbers = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                                std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                                std::to_string(HIWORD(fixed->dwFileVersionLS));
    EXPECT_EQ(version, numbers);
    EXPECT_EQ(fixed->dwFileVersionMS, fixed->dwProductVersionMS);
    EXPECT_EQ(VFT_APP, fixed->dwFileType);
    // The strings are stored apart from the packed numbers, so each is checked on its own.
    EXPECT_EQ(version, VersionString(info, L"FileVersion"));
    EXPECT_EQ(version, VersionString(info, L"ProductVersion"));
    EXPECT_EQ("Orvanel", VersionString(info, L"ProductName"));
    EXPECT_EQ("Orvanel.exe", VersionString(info, L"OriginalFilename"));
    EXPECT_NE(std::string::npos, VersionString(info, L"FileDescription").find("Phong lighting"));
}
