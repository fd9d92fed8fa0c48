// What a path that is no regular file names, in the words of the messages
// about it: written once for what both systems have, so that the Windows
// program says of a folder or a device what the Linux one says. Each
// system's twin adds the kinds only it has (RegularFile_*.cpp).
#pragma once

constexpr const char* kKindDirectory = "a directory";
constexpr const char* kKindCharacterDevice = "a character device";
constexpr const char* kKindUnknown = "of an unknown kind";
