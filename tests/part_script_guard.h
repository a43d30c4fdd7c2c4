// A part script registered for one test: the guard puts back what was registered under the
// name before it (the host's own script, or none) when it goes, so that no test leaves
// another a changed registry.
#pragma once
#include <string>
#include <utility>

#include "host/parts/part_scripts.h"

namespace test_support {

class Part_script_guard {
public:
    Part_script_guard(std::u16string name, host::PartScript script, bool settles = false)
        : name_(std::move(name)),
          previous_(host::registered_part_script(name_)),
          previous_settles_(host::part_script_settles(name_)) {
        host::register_part_script(name_, std::move(script), settles);
    }
    Part_script_guard(const Part_script_guard&) = delete;
    Part_script_guard& operator=(const Part_script_guard&) = delete;
    ~Part_script_guard() { host::register_part_script(name_, std::move(previous_), previous_settles_); }

private:
    std::u16string name_;
    host::PartScript previous_;
    bool previous_settles_ = false;
};

}  // namespace test_support
