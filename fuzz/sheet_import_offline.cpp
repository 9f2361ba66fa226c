// The spreadsheet download, which the sheet import's fuzz target never
// reaches: the import's parsing is fuzzed, not the network. Linking these
// instead of the framework's utility library keeps the target small.
#include "framework/util/Utility.h"

namespace AFramework {

void Utility::SetSpreadsheetBaseUrl(std::string) {}

std::string Utility::GetGoogleSheetCSVData(const std::string&, const std::string&) { return {}; }

}  // namespace AFramework
