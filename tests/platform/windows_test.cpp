/*
 * Checks the platform layer's Windows calls for file versions, UUIDs and debug output against
 * fixed results. The version tests share a fixture that writes a small file into a temporary
 * folder and registers a resource module under the same name; a version is found only when both
 * are there. Reading goes in a fixed order: the size query, then the block read into a buffer of
 * that size, then the query for the root value. The UUID and debug output tests need no fixture.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gsroot/Guid.hpp"
#include "platform/gsroot/Resources.hpp"
#include "platform/win/Windows.hpp"

namespace {

namespace fs = std::filesystem;

// A module file of its own: the add-on's real module may be registered in this process.
constexpr const char* ProbeName = "Version Probe.apx";

// A file on disk and a resource module under its name, holding the given 'VERS' 1 bytes.
class VersionInfo : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's own name in the path keeps the tests of this fixture out of each other's
        // folders.
        dir_ = fs::temp_directory_path() /
               ("tw_platform_version_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_ / "TarnwickTools");
        file_ = dir_ / "TarnwickTools" / ProbeName;
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // the test body starts.
        std::ofstream(file_) << "module";
    }
    void TearDown() override {
        // module_ holds just the latest handle: a test that registers a second module has to
        // unregister the first itself.
        if (module_ != InvalidResModule) RSUnregisterModule(module_);
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the teardown.
        fs::remove_all(dir_, ec);
    }
    // The module's entry points into vers_, so the bytes live in the fixture and not in a local. A
    // new call replaces them, so unregister the earlier module first. A failed ASSERT here leaves
    // this helper, not the calling test.
    void RegisterVersion(const char* name, std::vector<unsigned char> vers) {
        vers_ = std::move(vers);
        stavework::EmbeddedFile files[] = {{"VERS/1.bin", vers_.data(), vers_.size()}};
        std::string error;
        module_ = RSRegisterModule(name, files, 1, &error);
        ASSERT_NE(module_, InvalidResModule) << error;
    }
    // Builds six 32-bit words, 24 bytes: signature, structure version, then the same version pair
    // twice, for the file and for the product.
    static std::vector<unsigned char> Vers(UInt32 ms, UInt32 ls, UInt32 signature = 0xFEEF04BD) {
        std::vector<unsigned char> v;
        // Low byte first: 0xFEEF04BD becomes BD 04 EF FE.
        for (UInt32 w : {signature, 0x00010000u, ms, ls, ms, ls})
            for (int i = 0; i < 4; ++i) v.push_back(static_cast<unsigned char>(w >> (8 * i)));
        return v;
    }
    // The add-on's own reading of a file version: "a.b.c.d", or "" when any step fails.
    static std::string FileVersion(const std::string& path) {
        // Starts at 1 so that the check for 0 proves the call wrote it, also when no version is
        // found.
        DWORD handle = 1;
        DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
        EXPECT_EQ(handle, 0u);
        if (size == 0) return "";
        std::vector<unsigned char> block(size);
        if (!GetFileVersionInfoA(path.c_str(), 0, size, block.data())) return "";
        void* fixed = nullptr;
        UINT len = 0;
        // A single backslash asks for the root value, the fixed file information. The length is
        // checked before the cast, so no field is read past the value.
        if (!VerQueryValueA(block.data(), "\\", &fixed, &len) || len < sizeof(VS_FIXEDFILEINFO)) return "";
        auto* info = static_cast<VS_FIXEDFILEINFO*>(fixed);
        // Each word holds two 16-bit parts, high part first: 14 << 16 gives "14.0" and 104 << 16
        // gives "104.0".
        return std::to_string(info->dwFileVersionMS >> 16) + "." + std::to_string(info->dwFileVersionMS & 0xFFFF) +
               "." + std::to_string(info->dwFileVersionLS >> 16) + "." + std::to_string(info->dwFileVersionLS & 0xFFFF);
    }
    // The same file with backslashes as separators, as the add-on writes its paths.
    std::string AddOnPath() const {
        std::string p = file_.string();
        for (char& c : p)
            if (c == '/') c = '\\';
        return p;
    }

    fs::path dir_, file_;
    GSResModule module_ = InvalidResModule;
    std::vector<unsigned char> vers_;
};

TEST_F(VersionInfo, ReadsTheModulesVersionForNativeAndAddOnPaths) {
    RegisterVersion(ProbeName, Vers((14u << 16) | 0u, (104u << 16) | 0u));
    EXPECT_EQ(FileVersion(file_.string()), "14.0.104.0");
    EXPECT_EQ(FileVersion(AddOnPath()), "14.0.104.0");
}

TEST_F(VersionInfo, NoVersionWhenAnythingIsMissing) {
    EXPECT_EQ(FileVersion(file_.string()), "");  // no module under the name
    // From here on the module is registered, so an empty version comes from the file's side.
    RegisterVersion(ProbeName, Vers(1, 2));
    EXPECT_EQ(FileVersion((dir_ / "TarnwickTools" / "Other.apx").string()), "");  // no such file
    fs::remove(file_);
    EXPECT_EQ(FileVersion(file_.string()), "");  // the module alone is not enough
    EXPECT_EQ(GetFileVersionInfoSizeA(nullptr, nullptr), 0u);
    EXPECT_EQ(GetFileVersionInfoSizeA("", nullptr), 0u);
}

TEST_F(VersionInfo, ModuleWithoutVersionResourceOrWithABadOne) {
    // A module with one resource of another kind; 7 is the length of the text without its closing
    // null.
    stavework::EmbeddedFile none[] = {{"s.grc", reinterpret_cast<const unsigned char*>("STR# 1\n"), 7}};
    module_ = RSRegisterModule(ProbeName, none, 1);
    ASSERT_NE(module_, InvalidResModule);
    EXPECT_EQ(GetFileVersionInfoSizeA(file_.string().c_str(), nullptr), 0u);
    // module_ keeps the old handle until RegisterVersion assigns it again. A failed registration
    // sets it to InvalidResModule, so the teardown does not unregister twice.
    RSUnregisterModule(module_);
    RegisterVersion(ProbeName, Vers(1, 2, 0x12345678));  // wrong signature
    EXPECT_EQ(GetFileVersionInfoSizeA(file_.string().c_str(), nullptr), 0u);
    RSUnregisterModule(module_);
    // These four bytes are the right signature, so the length alone is at fault.
    RegisterVersion(ProbeName, {0xBD, 0x04, 0xEF, 0xFE});  // too short
    EXPECT_EQ(GetFileVersionInfoSizeA(file_.string().c_str(), nullptr), 0u);
}

TEST_F(VersionInfo, BlockReadingGuards) {
    RegisterVersion(ProbeName, Vers(3, 4));
    std::string path = file_.string();
    DWORD size = GetFileVersionInfoSizeA(path.c_str(), nullptr);
    ASSERT_GT(size, 0u);
    std::vector<unsigned char> block(size);
    EXPECT_FALSE(GetFileVersionInfoA(path.c_str(), 0, size - 1, block.data()));  // too small a buffer
    EXPECT_FALSE(GetFileVersionInfoA(path.c_str(), 0, size, nullptr));
    ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, block.data()));
    // Both outputs start out filled, so the checks below show that a failed query clears them.
    void* out = &size;
    UINT len = 99;
    EXPECT_FALSE(VerQueryValueA(block.data(), "\\StringFileInfo\\040904b0\\FileVersion", &out, &len));
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(len, 0u);
    // As long as the real block, so the refusal has to come from the content.
    std::vector<unsigned char> junk(size, 0xAB);
    EXPECT_FALSE(VerQueryValueA(junk.data(), "\\", &out, &len));  // not a version block
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", &out, &len));
    auto* info = static_cast<VS_FIXEDFILEINFO*>(out);
    EXPECT_EQ(info->dwSignature, VS_FFI_SIGNATURE);
    EXPECT_EQ(info->dwStrucVersion, VS_FFI_STRUCVERSION);
    // The file's high word and the product's low word: 3 and 4 differ, so swapped halves would
    // show.
    EXPECT_EQ(info->dwFileVersionMS, 3u);
    EXPECT_EQ(info->dwProductVersionLS, 4u);
}

TEST(Uuid, CreateAndText) {
    UUID a{}, b{};
    ASSERT_EQ(UuidCreate(&a), RPC_S_OK);
    ASSERT_EQ(UuidCreate(&b), RPC_S_OK);
    EXPECT_NE(std::memcmp(&a, &b, sizeof a), 0);
    EXPECT_EQ(UuidCreate(nullptr), RPC_S_INVALID_ARG);

    RPC_CSTR text = nullptr;
    ASSERT_EQ(UuidToStringA(&a, &text), RPC_S_OK);
    ASSERT_NE(text, nullptr);
    std::string s(reinterpret_cast<char*>(text));
    // 32 hex digits and 4 hyphens, without braces.
    EXPECT_EQ(s.size(), 36u);
    EXPECT_EQ(s.find_first_of("ABCDEF"), std::string::npos);  // lower case, as Windows gives it
    GS::Guid g;
    ASSERT_TRUE(g.ConvertFromString(s));
    EXPECT_EQ(std::memcmp(&g, &a, sizeof a), 0);  // the same 16 bytes as GS::Guid
    // Takes the address of the pointer, so that it can set it to null as well as free the text.
    ASSERT_EQ(RpcStringFreeA(&text), RPC_S_OK);
    EXPECT_EQ(text, nullptr);
}

TEST(Uuid, KnownText) {
    // The first three fields print as numbers and the last eight bytes in memory order; the digits
    // are chosen so that a swapped byte changes the text.
    UUID u{0x01234567, 0x89AB, 0xCDEF, {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10}};
    RPC_CSTR text = nullptr;
    ASSERT_EQ(UuidToStringA(&u, &text), RPC_S_OK);
    EXPECT_STREQ(reinterpret_cast<char*>(text), "01234567-89ab-cdef-fedc-ba9876543210");
    RpcStringFreeA(&text);
    EXPECT_EQ(UuidToStringA(&u, nullptr), RPC_S_INVALID_ARG);
}

TEST(DebugOutput, WritesToStandardError) {
    ::testing::internal::CaptureStderr();
    OutputDebugStringA("Abnormal add-on termination (\"x\")\n");
    // One byte, 0xE9, is "é" in the Windows code page and comes out as the two UTF-8 bytes C3 A9.
    // The null call after it adds nothing.
    OutputDebugStringA("caf\xE9");
    OutputDebugStringA(nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Abnormal add-on termination (\"x\")\ncaf\xC3\xA9");
}

}  // namespace
