// Parameter records as the add-on hands them to the host: a list of one to four records
// made from the input (array values in handles of their own) is read, or refused with a
// reason and nothing read; what is read is written as records and reads back the same.
#include <cstring>
#include <string>
#include <vector>

#include "api/host_records.h"
#include "fuzz/fuzz_support.h"
#include "host/model/library.h"
#include "platform/gsroot/GSMemory.hpp"

namespace {

namespace prec = api::rec::parameter;

// Equal, numbers compared by their bits (a NaN value reads back as the same NaN).
bool same(const std::vector<host::Parameter>& a, const std::vector<host::Parameter>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const host::Parameter &p = a[i], &q = b[i];
        if (p.name != q.name || p.type != q.type || p.description != q.description || p.dim1 != q.dim1 ||
            p.dim2 != q.dim2 || p.texts != q.texts || p.numbers.size() != q.numbers.size())
            return false;
        if (!p.numbers.empty() && std::memcmp(p.numbers.data(), q.numbers.data(), p.numbers.size() * sizeof(double)) != 0)
            return false;
    }
    return true;
}

std::string describe(const std::vector<host::Parameter>& list) {
    std::string s;
    for (const host::Parameter& p : list) {
        s += "[\"" + p.name + "\" type " + std::to_string(int(p.type)) + " " + std::to_string(p.dim1) + "x" +
             std::to_string(p.dim2) + " \"" + p.description + "\" " + std::to_string(p.numbers.size()) + " numbers " +
             std::to_string(p.texts.size()) + " texts]";
    }
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Bytes in(data, size);
    const std::size_t n = 1 + in.next() % 4;
    GSHandle records = BMAllocateHandle(Int64(n * prec::Size), ALLOCATE_CLEAR, 0);
    std::vector<GSHandle> values;
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char* r = reinterpret_cast<unsigned char*>(*records) + i * prec::Size;
        in.fill(r + prec::Type, 8);  // type, index, array flag
        in.fill(r + prec::Name, prec::NameSize);
        in.fill(r + prec::Description, 16);
        in.fill(r + prec::Dim1, 8);
        std::int16_t flag = 0;
        std::memcpy(&flag, r + prec::ArrayFlag, sizeof flag);
        if (flag != prec::Array) {
            in.fill(r + prec::Value, 16);
            continue;
        }
        const std::size_t bytes = std::size_t(in.next()) * 8;
        GSHandle h = BMAllocateHandle(Int64(bytes), ALLOCATE_CLEAR, 0);
        in.fill(reinterpret_cast<unsigned char*>(*h), bytes);
        std::memcpy(r + prec::Value, &h, sizeof h);
        values.push_back(h);
    }
    std::vector<host::Parameter> read;
    std::string error;
    if (host::read_parameter_handle(records, read, &error)) {
        fuzz::check(read.size() == n, "every record is read");
        char** written = host::make_parameter_handle(read);
        fuzz::check(written != nullptr, "read parameters are written as records");
        std::vector<host::Parameter> again;
        fuzz::check(host::read_parameter_handle(written, again, &error), "written records read again", error);
        fuzz::check(same(again, read), "written records read as they were written", describe(read) + " / " + describe(again));
        host::free_parameter_handle(written);
    } else {
        fuzz::check(!error.empty(), "a refused list says why");
        fuzz::check(read.empty(), "a refused list reads nothing");
    }
    for (GSHandle& h : values) BMKillHandle(&h);
    BMKillHandle(&records);
    return 0;
}
