// Sequences of a user's edits chosen by the fuzzer's bytes: a generated framed house (or the
// sample house) and up to a few valid steps the bytes pick on it, checked after every step as
// the property test checks them; a broken promise stops the run with the steps that broke it.
#include "fuzz/fuzz_support.h"
#include "tests/placement/edit_sequences.h"

namespace {

// Few steps an input, so that one input runs in a second or two: the fuzzer's own
// mutations, not long sequences, reach the many states.
constexpr std::size_t fewest_steps = 1, most_steps = 6;

// The choices of a sequence, read from the input: one byte a choice, two when more than 256
// answers are possible.
class byte_chooser : public edit_sequences::chooser {
public:
    explicit byte_chooser(fuzz::Bytes& bytes) : bytes_(bytes) {}
    std::uint32_t below(std::uint32_t n) override {
        std::uint32_t v = bytes_.next();
        if (n > 256) v = v << 8 | bytes_.next();
        return v % n;
    }
    bool more() const override { return !bytes_.used_up(); }

private:
    fuzz::Bytes& bytes_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    host::Host& h = fuzz::started_host();
    fuzz::Bytes bytes(data, size);
    byte_chooser pick(bytes);
    const edit_sequences::json house =
        pick.one_in(4) ? edit_sequences::sample_house() : edit_sequences::generated_house(pick);
    const std::filesystem::path folder = fuzz::scratch() / "sequence";
    std::filesystem::create_directories(folder);
    const edit_sequences::generated g = edit_sequences::run_generated(h, folder, pick, house, fewest_steps, most_steps);
    std::string steps;
    for (const edit_sequences::user_step& s : g.steps) steps += "\n  " + s.text();
    fuzz::check(!g.result.failed(), "every frame stays true to its wall",
                "after step " + std::to_string(g.result.failed_at) + ": " + g.result.failure + "steps:" + steps);
    return 0;
}
