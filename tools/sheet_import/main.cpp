// sheet_import: fills a stats table or the level economy table of assets/
// from its spreadsheet (see SheetImport.h).
#include <string>
#include <vector>

#include "tools/sheet_import/SheetImport.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return SheetImport::Main(args);
}
