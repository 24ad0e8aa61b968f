// Prints the strings of a file's version resource as Explorer's file
// properties read them (GetFileVersionInfo), one "Name=value" a line.
//   version_strings.exe FILE
// Exit status 1 when the file has no version resource.
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(argv[1], &ignored);
  void* info = size ? malloc(size) : NULL;
  if (!info || !GetFileVersionInfoW(argv[1], 0, size, info)) {
    fprintf(stderr, "no version information: %lu\n", GetLastError());
    return 1;
  }
  struct {
    WORD language, codePage;
  }* translation = NULL;
  UINT length = 0;
  if (!VerQueryValueW(info, L"\\VarFileInfo\\Translation", (void**)&translation, &length) ||
      length < sizeof *translation) {
    fprintf(stderr, "no translation\n");
    return 1;
  }
  static const wchar_t* names[] = {L"CompanyName",    L"FileDescription", L"FileVersion",
                                   L"LegalCopyright", L"ProductName",     L"ProductVersion"};
  for (size_t i = 0; i < sizeof names / sizeof *names; ++i) {
    wchar_t path[128];
    swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translation->language,
             translation->codePage, names[i]);
    wchar_t* value = NULL;
    if (VerQueryValueW(info, path, (void**)&value, &length) && length > 0) {
      printf("%ls=%ls\n", names[i], value);
    }
  }
  return 0;
}
