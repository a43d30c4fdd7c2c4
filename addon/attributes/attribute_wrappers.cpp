// The attribute classes' reads of their fields from the host's attribute record, and the
// composite skin and layer-combination lists read once from the attribute's memo.
#include "attributes/attribute_wrappers.h"

#include <algorithm>
#include <cmath>

#include "core/exceptions.h"
#include "core/host_call.h"
#include "platform/gsroot/GSMemory.hpp"
#include "platform/io/Location.hpp"
#include "core/string_utils.h"

namespace Archi_frame {

namespace {

namespace ar = api::rec::attribute;

// Reads the entries of one list of an attribute's memo into `out`: as many as the record
// counts, but never more than the host's handle holds. False, with nothing read, when the
// host gives no memo or no list.
template <typename Entry>
bool read_memo_list(std::uint32_t type, std::int16_t index, std::size_t handle_offset, std::int32_t count,
                    std::vector<Entry>& out) {
    api::Record<api::rec::attribute_memo::Size> memo;
    if (host::call<api::fn::AttributeMemoGet>(api::AttributeMemoGet, std::int32_t(type), index, memo.data()) !=
        api::err::NoError)
        return false;
    GSHandle handle = memo.get<GSHandle>(handle_offset);
    if (!handle) return false;
    const std::int64_t held = BMGetHandleSize(handle) / std::int64_t(Entry::size);
    const std::int64_t n = std::min<std::int64_t>(std::max(count, 0), held);
    out.reserve(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) out.emplace_back(*handle + i * std::int64_t(Entry::size));
    BMKillHandle(&handle);
    return true;
}

// Reads a list once; a failed read leaves it empty and not loaded, so the next use tries again.
template <typename Entry, typename Read>
void load_list(bool loaded, std::vector<Entry>& list, Read read, const char* details) {
    if (loaded) return;
    list.clear();
    if (!read()) {
        list.clear();
        throw Archi_exception(std::string(), details);
    }
}

template <typename Entry>
Entry& entry_at(std::vector<Entry>& list, std::int32_t i, const char* raiser) {
    if (i < 0 || i >= static_cast<std::int32_t>(list.size())) throw Archi_except_badindex(raiser);
    return list[static_cast<std::size_t>(i)];
}

std::uint8_t colour_byte(double component) {
    // Held to the byte's range: the host's components lie between 0 and 1.
    const double scaled = component * 255.0;
    if (!(scaled > 0)) return 0;
    return scaled >= 255.0 ? 255 : static_cast<std::uint8_t>(scaled);
}

}  // namespace

// Material.

Archi_material::Archi_material() { api::set<std::uint32_t>(part_.data(), ar::Type, type_id); }

std::int16_t Archi_material::material_index() const { return api::get<std::int16_t>(part_.data(), ar::Index); }

std::string Archi_material::material_name() const {
    const char* field = reinterpret_cast<const char*>(part_.data() + ar::Name);
    return std::string(field, strnlen(field, ar::NameSize));
}

std::string Archi_material::texture_path() const {
    const auto* location = api::get<const IO::Location*>(part_.data(), ar::TextureLocation);
    if (!location) return std::string();
    GS::UniString path;
    if (location->ToPath(&path) != NoError) return std::string();
    return unicode_to_ansi(path.str());
}

void Archi_material::colour(std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) const {
    red = colour_byte(api::get<double>(part_.data(), ar::SurfaceRed));
    green = colour_byte(api::get<double>(part_.data(), ar::SurfaceGreen));
    blue = colour_byte(api::get<double>(part_.data(), ar::SurfaceBlue));
}

// Skins.

bool Archi_comp_wall_fill::is_core() const {
    return (api::get<std::int16_t>(payload_.data(), api::rec::skin::Flags) & api::rec::skin::Core) != 0;
}

double Archi_comp_wall_fill::thickness() const { return api::get<double>(payload_.data(), api::rec::skin::Thickness); }

// Layer combination.

std::int32_t Archi_layer_combo::state_count() const { return api::get<std::int16_t>(part_.data(), ar::StateCount); }

bool Archi_layer_combo::read_states() {
    return read_memo_list(type_id, index(), api::rec::attribute_memo::LayerStates, state_count(), states_);
}

bool Archi_layer_combo::load_states() {
    load_list(loaded_, states_, [this] { return read_states(); }, "Error retrieving layer combination memo data.");
    loaded_ = true;
    return true;
}

Archi_layer_state& Archi_layer_combo::layer(std::int32_t i) {
    load_states();
    return entry_at(states_, i, "Archi_layer_combo::layer");
}

// Composite.

std::int32_t Archi_comp_wall::fill_count() const { return api::get<std::int16_t>(part_.data(), ar::SkinCount); }

bool Archi_comp_wall::read_fills() {
    return read_memo_list(type_id, index(), api::rec::attribute_memo::Skins, fill_count(), fills_);
}

bool Archi_comp_wall::load_fills() {
    load_list(loaded_, fills_, [this] { return read_fills(); }, "Error retrieving composite memo data.");
    loaded_ = true;
    return true;
}

Archi_comp_wall_fill& Archi_comp_wall::fill(std::int32_t i) {
    load_fills();
    return entry_at(fills_, i, "Archi_comp_wall::fill");
}

double Archi_comp_wall::core_thickness() {
    load_fills();
    double total = 0.0;
    for (const Archi_comp_wall_fill& skin : fills_)
        if (skin.is_core()) total += skin.thickness();
    return total;
}

double Archi_comp_wall::thickness_before_core() {
    load_fills();
    double total = 0.0;
    for (const Archi_comp_wall_fill& skin : fills_) {
        if (skin.is_core()) break;
        total += skin.thickness();
    }
    return total;
}

}  // namespace Archi_frame
