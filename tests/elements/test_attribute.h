// An attribute of a type and index, as elements are given them; composites are stored
// negated. Nothing is written or read back.
#pragma once
#include <cstdint>

#include "attributes/attribute.h"
#include "elements/element.h"

namespace element_test {

class test_attribute : public Archi_frame::Archi_attribute {
public:
    test_attribute(std::uint32_t type, std::int16_t index) : Archi_attribute(type) { set_index(index); }
    bool write(Archi_frame::Archi_specification&) override { return false; }
    std::int16_t index_sign() const override {
        return type() == Archi_frame::attribute_type::composite ? -1 : 1;
    }
    Archi_attribute* clone() const override { return new test_attribute(*this); }
    bool read() override { return false; }
};

}  // namespace element_test
