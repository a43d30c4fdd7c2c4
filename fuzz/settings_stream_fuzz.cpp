// The settings block reader: whatever the bytes, it reads nothing outside them, and either
// refuses with the defaults left in force or gives a whole tree that writes back and reads
// again to the same tree and the same bytes. The bytes are read in both byte orders.
#include <cstring>
#include <string>

#include "services/byte_stream.h"
#include "attributes/project_data.h"
#include "attributes/project_settings.h"
#include "services/property_tree.h"
#include "attributes/settings_stream.h"
#include "core/project.h"
#include "fuzz/fuzz_support.h"

using namespace Archi_frame;

namespace {

std::string bytes_of(const Archi_byte_stream& stream) {
    return std::string(reinterpret_cast<const char*>(stream.data()), stream.written_size());
}

// Reads a whole block into a fresh tree.
bool read_fresh(const std::string& block, GSPlatformSign sign, Archi_property_tree& tree) {
    Archi_byte_stream stream;
    stream.load_bytes(block.data(), block.size(), sign);
    return read_settings_block(stream, tree);
}

// The defaults, as the loader registers them.
const Archi_property_tree& defaults() {
    static const Archi_property_tree tree = [] {
        Archi_project_settings store(project_data::data_version, false);
        Archi_settings_handle handle(&store);
        project_data().load(handle, 0);
        return *store.root();
    }();
    return tree;
}

void check_one_order(const std::uint8_t* data, std::size_t size, GSPlatformSign sign) {
    // A store holding the defaults, as the project has them when its stored block is read.
    Archi_project_settings store(project_data::data_version, false);
    store.replace_root(&defaults());

    Archi_byte_stream stream;
    stream.load_bytes(data, size, sign);
    const std::string refusal = store.read_block(stream);
    const std::string block(reinterpret_cast<const char*>(data), size);
    Archi_property_tree first;
    const bool read = read_fresh(block, sign, first);
    fuzz::check(read == refusal.empty(), "the outcome depends on the bytes alone");
    if (!read) {
        fuzz::check(*store.root() == defaults(), "a refused block leaves the defaults in force", refusal);
        fuzz::check(first.size() == 0, "a refused block leaves a fresh tree empty");
        return;
    }
    fuzz::check(stream.remaining() == 0, "a block that reads is read to its end");

    // The first read settles duplicates, Vector metadata and fractions in Numbers; from the
    // second read on, the tree and its bytes stay as they are.
    Archi_byte_stream written;
    write_settings_block(first, written);
    Archi_property_tree second;
    fuzz::check(read_fresh(bytes_of(written), GS_ACT_PLATFORM_SIGN, second), "a written tree reads again");
    Archi_byte_stream rewritten;
    write_settings_block(second, rewritten);
    Archi_property_tree third;
    fuzz::check(read_fresh(bytes_of(rewritten), GS_ACT_PLATFORM_SIGN, third), "a rewritten tree reads again");
    fuzz::check(third == second, "a tree written and read back is the same tree");
    Archi_byte_stream again;
    write_settings_block(third, again);
    fuzz::check(bytes_of(again) == bytes_of(rewritten), "a tree read back writes the same bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    check_one_order(data, size, GS_WIN_PLATFORM_SIGN);
    check_one_order(data, size, GS_MAC_PLATFORM_SIGN);
    return 0;
}
