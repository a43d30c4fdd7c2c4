// The cursor over the host's loaded libraries and the cache of library-part definitions.
// What the project context and its users need of them yet: finding a part by name.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "library/libpart_definition.h"

namespace Archi_frame {

class Archi_project;

class Archi_library {
public:
    explicit Archi_library(Archi_project* owner) : owner_(owner) {}
    virtual ~Archi_library() = default;

    // The library index of the first loaded part with that name (a name containing "." is a
    // file name, any other a document name), of that type when `type` is 11; 0 when none.
    std::int32_t find_index(const std::u16string& name, std::uint32_t type) const;
    // A new definition of the first loaded part with that name (the caller owns it), or null.
    virtual Archi_libpart_definition* definition_by_name(const std::u16string& name);

    Archi_project* owner() const { return owner_; }

protected:
    // The host's record of the part with that name; false when there is none.
    bool search(const std::u16string& name, std::uint32_t type, void* record1344) const;

private:
    Archi_project* owner_ = nullptr;
    std::u16string name_filter_;
};

// A library that keeps the definitions it made, by library index.
class Archi_lib_cache : public Archi_library {
public:
    explicit Archi_lib_cache(Archi_project* owner) : Archi_library(owner) {}

    // A new copy of the cached definition of that name (read from the host the first time).
    Archi_libpart_definition* definition_by_name(const std::u16string& name) override;
    std::size_t cached() const { return cache_.size(); }

private:
    std::map<std::int32_t, std::unique_ptr<Archi_libpart_definition>> cache_;
};

}  // namespace Archi_frame
