// Placed objects through their wrappers and the simulated host: for each of 1,000 and
// 10,000 placed objects of a part with 100 parameters, the object is read from the plan,
// its 100 parameters are read and written by name, and it is stored in place. The cost per
// object ("per_object") should stay flat as the project grows, since the host finds
// elements by GUID and the memo finds parameters through its index.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "api/host_records.h"
#include "core/application.h"
#include "app/entry_points.h"
#include "core/project.h"
#include "elements/plan.h"
#include "host/app/host.h"
#include "host/model/model.h"
#include "library/object.h"

namespace {

using namespace Archi_frame;
namespace el = api::rec::element;

constexpr std::size_t kParameters = 100;

std::string name_of(std::size_t k) { return "Frame_Parameter_" + std::to_string(k); }

::host::LibraryPart bench_part() {
    ::host::LibraryPart part;
    part.name = u"Bench Frame";
    part.unique_id = "{6A4E1F0C-0201-4C1D-9E10-0000000B0201}-{00000000-0000-0000-0000-000000000001}";
    part.parent_id = "{F938E33A-329D-4A36-BE3E-85E126820996}-{521978C3-D372-4DCF-B035-CECAF1886F27}";
    for (std::size_t k = 0; k < kParameters; ++k) {
        ::host::Parameter p;
        p.name = name_of(k);
        p.type = ::host::ParamType::Length;
        p.numbers = {double(k)};
        part.parameters.push_back(p);
    }
    return part;
}

GS::Guid guid_of(std::uint64_t n) {
    GS::Guid g;
    g.data1 = 0xC0000000u;
    for (int i = 0; i < 8; ++i) g.data4[i] = static_cast<unsigned char>(n >> (56 - 8 * i));
    return g;
}

// A started host whose project holds `n` placed objects of the part.
struct bench_host {
    std::unique_ptr<::host::Host> h = std::make_unique<::host::Host>();
    std::vector<GS::Guid> objects;

    explicit bench_host(std::size_t n) {
        application().release_all();
        if (!h->load_linked(&GetExportedFuncAddrs, &SetImportedFuncAddrs) || h->start() != 0) return;
        ::host::Model& m = h->model();
        m.layers.push_back({1, "ArchiCAD Layer"});
        m.library.push_back(bench_part());
        for (std::size_t i = 0; i < n; ++i) {
            ::host::Element e = ::host::Element::of(guid_of(i + 1), ::host::kObjectType);
            e.layer = 1;
            e.set_field<std::uint32_t>(el::ObjectLibraryIndex, 1);
            e.set_field<double>(el::ObjectPosition, double(i));
            e.set_field<double>(el::ObjectXRatio, 1.0);
            e.parameters = m.library.front().parameters;
            objects.push_back(m.elements.add(std::move(e))->guid);
        }
    }
    ~bench_host() {
        h->unload();
        h.reset();
        application().release_all();
    }
};

void ObjectParametersThroughTheHost(benchmark::State& state) {
    bench_host b(std::size_t(state.range(0)));
    if (b.objects.size() != std::size_t(state.range(0))) {
        state.SkipWithError("the host did not start");
        return;
    }
    Archi_plan& plan = application().project(0).plan();
    std::vector<std::string> names;
    for (std::size_t k = 0; k < kParameters; ++k) names.push_back(name_of((k * 37 + 11) % kParameters));
    double sum = 0;
    for (auto _ : state) {
        for (const GS::Guid& g : b.objects) {
            element_holder held;
            plan.owned_element_by_guid(held, g, element_type::object);
            auto* object = Archi_object::as_object(held.get());
            if (!object) {
                state.SkipWithError("no object");
                return;
            }
            for (const std::string& name : names) {
                sum += object->get_length(name);
                object->set_length(name, sum * 1e-9);
            }
            if (!object->store_and_refresh(nullptr, nullptr, false)) {
                state.SkipWithError("a store was refused");
                return;
            }
        }
    }
    benchmark::DoNotOptimize(sum);
    state.counters["per_object"] = benchmark::Counter(double(b.objects.size()),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}
BENCHMARK(ObjectParametersThroughTheHost)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
