// The program's entry point: no command-line options; the exit code is 0 however it ends.
#include "shell/Core.h"
#include "shell/core_layout.h"
#include "shell/start_up.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return runGuarded(Application, [](TApplication& application) { startUp(application, Core); });
}
