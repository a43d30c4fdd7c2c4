// A function table of fakes for tests that check the records and arguments the add-on
// hands the host: the boundary's table is swapped for an empty one while a test runs.
#pragma once
#include <gtest/gtest.h>

#include "api/host_table.h"
#include "core/host_call.h"

namespace strings_test {

class Fake_table_test : public ::testing::Test {
public:
    static constexpr api::ModuleHandle module_handle = 0x5157;

protected:
    void SetUp() override {
        saved_ = Archi_frame::host::boundary();
        Archi_frame::host::boundary() = Archi_frame::host::Boundary{};
        Archi_frame::host::boundary().received = true;
        Archi_frame::host::boundary().module_handle = module_handle;
    }
    void TearDown() override { Archi_frame::host::boundary() = saved_; }

    template <typename F>
    static void install(int slot, F* function) {
        Archi_frame::host::boundary().table.slot[slot] = reinterpret_cast<api::HostFunction>(function);
    }

private:
    Archi_frame::host::Boundary saved_;
};

}  // namespace strings_test
