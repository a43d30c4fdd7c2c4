// The 3D model of one element as the host builds it: bodies of polygons, edges and
// vertices, read from the host on first use. The element base embeds one in every wrapper;
// the model's reading, cleaning and slicing build on this class.
#pragma once
#include <cstdint>

namespace Archi_frame {

class Archi_3d_description {
public:
    Archi_3d_description() = default;
    // A copy starts unloaded: the model is read again for the copy's own element.
    Archi_3d_description(const Archi_3d_description&) {}
    Archi_3d_description& operator=(const Archi_3d_description&) { return *this; }
    virtual ~Archi_3d_description() = default;

    bool is_loaded() const { return loaded_; }
    // Reads the model of the placed element (index, type) from the host; false leaves it
    // unloaded, so the next call tries again.
    virtual bool load(std::int32_t index, std::uint32_t type);

protected:
    bool loaded_ = false;
};

}  // namespace Archi_frame
