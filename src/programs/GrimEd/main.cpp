// The level editor's entry point.
#include "editor/ui/editor_startup.h"

int main(int argc, char** argv) { return grimed_main(argc, argv) ? 0 : 1; }
