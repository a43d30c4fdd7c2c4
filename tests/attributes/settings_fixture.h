// The add-on linked into the test and started in a simulated host whose special folders
// lie in a temporary folder, with helpers to reach the project settings and to see what
// the host keeps of them.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "attributes/project_settings.h"
#include "core/application.h"
#include "app/entry_points.h"
#include "core/project.h"
#include "host/app/host.h"
#include "host/model/model.h"
#include "platform/dg/DG.hpp"
#include "services/file_test_support.h"

namespace settings_test {

namespace fs = std::filesystem;

class Settings_host : public file_test::Temp_root {
protected:
    void SetUp() override {
        Temp_root::SetUp();
        start_host();
    }
    void TearDown() override {
        stop_host();
        Temp_root::TearDown();
    }

    // A fresh host and add-on, as after a restart of the application; `empty_slot` names a
    // service the host does not offer (none for -1).
    void start_host(int empty_slot = -1) {
        Archi_frame::application().release_all();
        host_ = std::make_unique<host::Host>();
        ASSERT_TRUE(host_->set_file_root((root() / "files").string()));
        ASSERT_TRUE(host_->load_linked(&GetExportedFuncAddrs, &SetImportedFuncAddrs));
        if (empty_slot >= 0) host_->clear_slot(empty_slot);
        ASSERT_EQ(host_->start(), 0);
        DG::ClearShown();
    }
    void stop_host() {
        if (!host_) return;
        host_->unload();
        host_.reset();
        Archi_frame::application().release_all();
        DG::ClearShown();
    }

    host::Host& host() { return *host_; }
    const fs::path& folder() const { return root(); }
    Archi_frame::Archi_settings_handle settings() { return Archi_frame::application().project().settings(); }

    // The add-on's settings as the project holds them.
    void put_stored(std::int32_t version, const std::vector<std::uint8_t>& block,
                    std::uint16_t platform = GS_WIN_PLATFORM_SIGN) {
        ::host::ModuleData data;
        data.version = version;
        data.platform = platform;
        data.bytes = block;
        host().model().module_data[u""] = data;
    }
    const ::host::ModuleData* stored() {
        auto it = host().model().module_data.find(u"");
        return it == host().model().module_data.end() ? nullptr : &it->second;
    }
    // How often the add-on has stored its settings since the host started.
    long stores() const {
        return std::count_if(host_->log().begin(), host_->log().end(),
                             [](const std::string& line) { return line.rfind("module data '' stored", 0) == 0; });
    }

private:
    std::unique_ptr<host::Host> host_;
};

}  // namespace settings_test
