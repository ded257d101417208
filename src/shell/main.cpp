/*
 * Installs the SDL backend before the program starts; it lives in main's frame throughout.
 */
#include "platform/sdl/sdl_backend.h"
#include "shell/shell.h"

int main() {
  zm::SdlBackend backend;
  zm::SetBackend(&backend);
  zm::RunProgram();
}
