// What the host accepts as the content of an element it is given to create or to store:
// finite coordinates within its model space, positive sizes, a story, layer and library
// part that exist, for an opening a wall that it lies within, and for a linear dimension
// at least two points. A refusal carries the
// host's error code and the reason the host logs.
#pragma once
#include <string>

#include "api/host_codes.h"
#include "host/model/model.h"
#include "host/model/model_range.h"

namespace host {

// Lengths closer than this are equal: a wall must be longer, and an opening may reach
// this far past its wall's ends.
constexpr double kLengthTolerance = 1e-9;

// The fewest points a linear dimension measures between.
constexpr std::size_t kLeastDimensionPoints = 2;
constexpr std::size_t kLeastArcDimensionPoints = 1;

struct ElementFault {
    api::GSErrCode code = api::err::NoError;
    std::string reason;
    explicit operator bool() const { return code != api::err::NoError; }
};

// The first fault of an element's content in the model (the story, layer and part it
// names, its geometry by type); no fault when the host accepts it. `store` holds the
// element's owner (an opening's wall).
ElementFault element_fault(const Model& m, const ElementStore& store, const Element& e);

}  // namespace host
