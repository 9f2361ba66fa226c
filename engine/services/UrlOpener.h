#pragma once
// Opening an address outside the game: the platform hands it to the
// application the user chose for it (a browser, the store). The engine only
// carries the address; which addresses the game may open is the game's
// rule, checked before `Open` is called.
//
// `Open` returns at once: true when the platform took the address, false
// when it refused it or has nothing that opens it. Nothing is ever run
// through a shell. Main thread only.
//
// The recording form (the headless default) keeps every address it was
// given, in order, for tests, and answers true unless told to refuse.
#include <string>
#include <string_view>
#include <vector>

namespace engine::services {

class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    virtual bool Open(std::string_view url) = 0;
};

class RecordingUrlOpener : public IUrlOpener {
public:
    bool Open(std::string_view url) override;

    // Script: every later `Open` answers false (the address is still recorded).
    void SetRefuses(bool refuses) { refuses_ = refuses; }
    // Every address given, in order.
    const std::vector<std::string>& opened() const { return opened_; }

private:
    bool refuses_ = false;
    std::vector<std::string> opened_;
};

}  // namespace engine::services
