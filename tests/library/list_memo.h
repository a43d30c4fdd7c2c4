// A parameter memo that loads from a host list the test holds, and counts its change
// signals.
#pragma once
#include <string>

#include "library/parameter_memo.h"

namespace library_test {

class list_memo : public Archi_frame::Archi_parameter_memo {
public:
    GSHandle source = nullptr;
    int changes = 0;
    std::string part = "Tarnwick Wall Frame";

    bool load_memo() override { return is_loaded() || read_memo_from_host(); }
    bool reload_memo() override { return read_memo_from_host(); }
    bool read_memo_from_host() override {
        set_loaded(source != nullptr && read_handle(source));
        return is_loaded();
    }
    bool write_memo_to_host(Archi_frame::host_memo& memo) override { return write_memo(memo); }
    void changed() override { ++changes; }
    std::string owner_name() const override { return part; }
};

}  // namespace library_test
