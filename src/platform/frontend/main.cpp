// Afterglow on a PC: the host board (a window) or the headless board, as the command line says.
#include "platform/frontend/program.h"

int main(int argc, char* argv[]) { return afterglowMain(argc, argv); }
