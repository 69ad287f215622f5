// WinMain: hands over to the program's entry routine.
#include "platform/win32/win.h"
#include "shell/shell.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    ProgramMain();
    return 0;
}
