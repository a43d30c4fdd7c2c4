// The string list of the placement task's titles, progress phases and messages, which the
// run, its dialogs and the editing commands read by item.
#pragma once
#include <cstdint>

constexpr std::uint16_t task_strings = 32420;
