// What every JSON file of the host is told when it is malformed: a number beyond the range
// of a double, and arrays that would make the host fill more values than a file may ask
// for, are refused with the file, the position and the reason.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "host/app/runner.h"
#include "host/model/library.h"
#include "host/model/project_file.h"

namespace {

namespace fs = std::filesystem;

class JsonRefusals : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("stavework_json_refusals_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The error `load` throws for the file, or a failure when it throws none or another.
    static host::JsonFormatError refusal(const std::function<void()>& load) {
        try {
            load();
        } catch (const host::JsonFormatError& e) {
            return e;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "not a format error: " << e.what();
            return host::JsonFormatError("", "", "");
        }
        ADD_FAILURE() << "loaded";
        return host::JsonFormatError("", "", "");
    }

    fs::path dir_;
};

using Loader = std::function<void(const std::string& path)>;

TEST_F(JsonRefusals, ANumberBeyondTheRangeOfADoubleIsRefusedWhereItStands) {
    const struct {
        const char* what;
        std::string text;
        std::string number;
        Loader load;
    } cases[] = {
        {"project", R"({"stavework_project": 1, "stories": [{"index": 0, "level": 1e400}]})", "1e400",
         [](const std::string& p) { host::load_project(p); }},
        {"part definition", "{\"name\": \"p\",\n \"a\": 2.5e999}", "2.5e999",
         [](const std::string& p) { host::load_part_file(p); }},
        {"answers", R"({"dialogs": [{"dialog": "D", "actions": [{"item": 1, "value": -1e400}]}]})", "-1e400",
         [](const std::string& p) { host::load_answers(p); }},
        {"scenario", R"([{"command": "A"}, {"clicks": [[1E+400, 0]]}])", "1E+400",
         [](const std::string& p) { host::load_scenario(p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = write("file.json", c.text);
        const host::JsonFormatError e = refusal([&] { c.load(path); });
        // The position is the number's last character.
        const std::size_t end = c.text.find(c.number) + c.number.size();
        const std::size_t line_start = c.text.rfind('\n', end - 1);
        const std::size_t line = 1 + std::size_t(std::count(c.text.begin(), c.text.begin() + std::ptrdiff_t(end), '\n'));
        const std::size_t column = line_start == std::string::npos ? end : end - line_start - 1;
        EXPECT_EQ(e.file(), path);
        EXPECT_EQ(e.position(), "line " + std::to_string(line) + ", column " + std::to_string(column));
        EXPECT_NE(e.message().find("number overflow"), std::string::npos) << e.what();
        EXPECT_EQ(e.message().find("json.exception"), std::string::npos) << "the library's own text: " << e.what();
    }
}

// A part of `count` string-array parameters of rows x 1000 values without defaults.
std::string unfilled_part(const std::string& name, int count, int rows) {
    std::string s = "{\"name\": \"" + name + "\", \"parameters\": [";
    for (int i = 0; i < count; ++i)
        s += std::string(i ? ", " : "") + "{\"name\": \"s" + std::to_string(i) + "\", \"type\": \"string\", \"dim1\": " +
             std::to_string(rows) + ", \"dim2\": 1000}";
    return s + "]}";
}

std::string project_of(const std::string& parts) { return "{\"stavework_project\": 1, \"library\": [" + parts + "]}"; }

TEST_F(JsonRefusals, AFileMayHaveTheHostFillAMillionValuesInAll) {
    const struct {
        const char* what;
        std::string text;
        const char* position;  // empty: the file loads
        bool project;
    } cases[] = {
        {"two full arrays in a project's part", project_of(unfilled_part("p", 2, 1000)), "/library/0/parameters/1", true},
        {"two parts of a project share the allowance",
         project_of(unfilled_part("p", 1, 600) + ", " + unfilled_part("q", 1, 600)), "/library/1/parameters/0", true},
        {"two full arrays in a part file", unfilled_part("p", 2, 1000), "/parameters/1", false},
        {"64 full arrays in 3.5 KB", project_of(unfilled_part("p", 64, 1000)), "/library/0/parameters/1", true},
        {"one full array", project_of(unfilled_part("p", 1, 1000)), "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = write("file.json", c.text);
        const auto load = [&] {
            if (c.project) host::load_project(path);
            else host::load_part_file(path);
        };
        if (*c.position == 0) {
            EXPECT_NO_THROW(load());
            continue;
        }
        const host::JsonFormatError e = refusal(load);
        ASSERT_EQ(e.position(), c.position) << e.what();
        EXPECT_EQ(e.file(), path);
        EXPECT_NE(e.message().find("without defaults"), std::string::npos) << e.what();
    }
}

}  // namespace
