// Fuzz target: the remote records' parser and checks, for every record kind
// read from the remote configuration. A record that parses writes back to a
// text that parses to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "services/ApiInfor.h"
#include "services/GameTool/FirebaseServices/RemoteRecord.h"
#include "services/GameTool/FirebaseServices/RemoteRecords.h"
#include "services/MoregameManager.h"

namespace {

using namespace Brelvo::FirebaseService;

template <class Record>
void Check(std::string_view text) {
    const std::optional<Record> parsed = ParseRecord<Record>(text);
    if (!parsed) return;
    RecordIsValid(*parsed, Record{});
    const std::string written = RecordToText(*parsed);
    const std::optional<Record> again = ParseRecord<Record>(written);
    if (!again || RecordToText(*again) != written) {
        std::fprintf(stderr, "remote_records: a parsed record does not write back to itself: %s\n", written.c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Check<BuyCharacterConfig>(text);
    Check<PowerIngame>(text);
    Check<ShopItemIngame>(text);
    Check<ApiInfor>(text);
    Check<MoregameInfor>(text);
    return 0;
}
