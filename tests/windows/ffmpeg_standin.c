/* A stand-in for ffmpeg.exe: reads its standard input to the end, then writes what it was given (each
   argument on a line of its own, in UTF-8, and the number of bytes read) into the file its last argument
   names, as ffmpeg writes its video there. */
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <wchar.h>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    _setmode(_fileno(stdin), _O_BINARY);
    static char buffer[1 << 16];
    unsigned long long total = 0;
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, stdin)) > 0) total += got;
    const wchar_t* out = argv[argc - 1];
    if (wcsncmp(out, L"file:", 5) == 0) out += 5;
    FILE* file = _wfopen(out, L"wb");
    if (!file) return 3;
    for (int i = 1; i < argc; ++i) {
        char line[4096];
        WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, line, sizeof line, NULL, NULL);
        fprintf(file, "%s\n", line);
    }
    fprintf(file, "bytes %llu\n", total);
    return fclose(file) == 0 ? 0 : 4;
}
