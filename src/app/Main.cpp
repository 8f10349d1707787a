// Brikon: Zentra, the sideways brick breaker.
#include "app/Shell.h"

int main(int argc, char** argv) { return RunShell(argc, argv); }
