// Stands in for a host with one of the add-ons in use: loads a library and holds it until
// a line (or the end) arrives on its standard input.
// Usage: hold-library PATH. Prints "loaded" once the library is in, "failed" if it is not.
#include <windows.h>

#include <iostream>
#include <string>

#include "owner.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: hold-library PATH\n";
    return 2;
  }
  const win::Library library(LoadLibraryA(argv[1]));
  if (!library) {
    std::cout << "failed " << GetLastError() << std::endl;
    return 1;
  }
  std::cout << "loaded" << std::endl;
  std::string line;
  std::getline(std::cin, line);
  return 0;
}
