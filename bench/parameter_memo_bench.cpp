// Named parameter access: 100 reads and 100 writes by name on a parameter memo of growing
// size (1,000 and 10,000 parameters, a tenth of them arrays). The cost per access should
// stay flat as the memo grows, since names are looked up through the memo's index.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "library/parameter_memo.h"
#include "platform/gsroot/GSMemory.hpp"

namespace {

using namespace Archi_frame;
namespace pr = api::rec::parameter;

class bench_memo : public Archi_parameter_memo {
public:
    GSHandle source = nullptr;
    bool load_memo() override { return is_loaded() || read_memo_from_host(); }
    bool reload_memo() override { return read_memo_from_host(); }
    bool read_memo_from_host() override {
        set_loaded(read_handle(source));
        return is_loaded();
    }
    bool write_memo_to_host(host_memo& memo) override { return write_memo(memo); }
    void changed() override {}
};

std::string name_of(std::size_t k) { return "Frame_Parameter_" + std::to_string(k); }

// A host list of `n` length parameters; every tenth a 4 x 3 array with a handle of its own.
struct host_list {
    GSHandle list = nullptr;
    std::vector<GSHandle> arrays;
    explicit host_list(std::size_t n) {
        list = BMAllocateHandle(Int64(n * pr::Size), ALLOCATE_CLEAR, 0);
        for (std::size_t k = 0; k < n; ++k) {
            char* r = *list + k * pr::Size;
            api::set<std::uint32_t>(r, pr::Type, 2);
            const std::string name = name_of(k);
            std::memcpy(r + pr::Name, name.data(), name.size());
            if (k % 10 != 0) {
                api::set<double>(r, pr::Value, double(k));
                continue;
            }
            GSHandle values = BMAllocateHandle(12 * sizeof(double), ALLOCATE_CLEAR, 0);
            arrays.push_back(values);
            api::set<std::int16_t>(r, pr::ArrayFlag, pr::Array);
            api::set<std::int32_t>(r, pr::Dim1, 4);
            api::set<std::int32_t>(r, pr::Dim2, 3);
            api::set<GSHandle>(r, pr::Value, values);
        }
    }
    ~host_list() {
        for (GSHandle& h : arrays) BMKillHandle(&h);
        BMKillHandle(&list);
    }
};

void NamedReadsAndWrites(benchmark::State& state) {
    const std::size_t n = std::size_t(state.range(0));
    host_list host(n);
    bench_memo memo;
    memo.source = host.list;
    memo.load_memo();
    // The names of 100 parameters spread over the whole list, as a command touches them.
    std::vector<std::string> names;
    for (std::size_t k = 0; k < 100; ++k) names.push_back(name_of((k * 7919 + 13) % n));
    double sum = 0;
    for (auto _ : state) {
        for (const std::string& name : names) {
            sum += memo.get_length(name);
            if (!memo.set_length(name, sum)) state.SkipWithError("a write was refused");
        }
    }
    benchmark::DoNotOptimize(sum);
    state.counters["per_access"] = benchmark::Counter(double(2 * names.size()),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}
BENCHMARK(NamedReadsAndWrites)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
