// The dimension chains' look from the project's dimension settings keys.
#include "framing/members/dimension_settings.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "attributes/attribute.h"
#include "attributes/project_settings.h"
#include "attributes/specification.h"
#include "core/application.h"
#include "core/localised_strings.h"
#include "core/project.h"
#include "drafting/attribute_lookup.h"
#include "drafting/dimension.h"
#include "services/property_tree.h"

using namespace Archi_frame;

namespace {

namespace key {
// The font, font size and three pen keys serve both chain styles; only the arrowhead type and size
// come in two sets, one of which the style picks.
constexpr char font_family[] = "Dimension Font Family";
constexpr char font_size[] = "Dimension Font Size";
constexpr char font_pen[] = "Dimension Font Pen";
constexpr char arrowhead_type_1[] = "Dimension Arrowhead Type 1";
constexpr char arrowhead_size_1[] = "Dimension Arrowhead Size 1";
constexpr char arrowhead_type_2[] = "Dimension Arrowhead Type 2";
constexpr char arrowhead_size_2[] = "Dimension Arrowhead Size 2";
constexpr char arrowhead_pen[] = "Dimension Arrowhead Pen";
constexpr char reference_line_pen[] = "Dimension Reference Line Pen";
constexpr char layer[] = "Dimension Layer";
}  // namespace key

// The text size when the settings give none.
constexpr double fallback_text_size = 1.5;
constexpr std::int16_t fallback_layer = 1;
// The marker of an arrowhead value the table does not hold.
constexpr std::int32_t other_marker_type = 2;
// Host marker types of the arrowhead values 1 to 14.
constexpr std::array<std::int32_t, 14> marker_types = {8, 9, 10, 6, 1, 11, 0, 3, 4, 5, 2, 7, 12, 13};
// Every chain's dimension points take this point mode and value.
constexpr std::int32_t chain_point_mode = 1;
constexpr double chain_point_value = 0.0;

// The setting's value when the key holds one of that kind; the handle is kept while the
// node is read.
bool real_setting(const char* name, double& out) {
    // With no valid settings the pointer stays null, so absent settings, an absent key and a value
    // of another kind all end in the same false.
    Archi_settings_handle settings = application().project().settings();
    const Archi_property* p = settings.valid() ? settings->find(name) : nullptr;
    return p && p->get_real(out);
}

bool text_setting(const char* name, std::string& out) {
    Archi_settings_handle settings = application().project().settings();
    const Archi_property* p = settings.valid() ? settings->find(name) : nullptr;
    return p && p->get_text(out);
}

// Reads a numeric setting as a whole number, halves going away from zero: 2.5 gives 3. On false
// `out` is untouched, so callers load it with their default first and may ignore the result.
// Infinity and NaN are turned away before the rounding, which has no defined result for them.
bool rounded_setting(const char* name, std::int32_t& out) {
    double value = 0;
    if (!real_setting(name, value) || !std::isfinite(value)) return false;
    out = std::int32_t(std::lround(value));
    return true;
}

// Starts from the dimension's own font and pen, so a setting that can't be read hands the same
// value back to it.
void apply_text_settings(Archi_dimension& dimension) {
    std::int16_t font = dimension.text_font();
    std::string family;
    // Index 0 means that no font carries the trimmed name, and the dimension's own font then
    // stays.
    if (text_setting(key::font_family, family))
        if (const std::int16_t found = attribute_index_by_name(attribute_type::font, trim_string(family)))
            font = found;
    double size = fallback_text_size;
    // The fallback is assigned again, so that the size doesn't depend on what a failed read left
    // in the variable.
    if (!real_setting(key::font_size, size)) size = fallback_text_size;
    std::int32_t pen = dimension.text_pen();
    rounded_setting(key::font_pen, pen);
    dimension.set_text_style(std::int16_t(pen), font, size);
}

// Style 0 takes the first arrowhead set and any other value the second. Type, pen and size are
// stored in one call, so the current values are read beforehand to fill in for missing settings.
void apply_marker_settings(Archi_dimension& dimension, std::int32_t chain_style) {
    const bool second = chain_style != 0;
    std::int32_t type = dimension.marker_type();
    double size = dimension.marker_size();
    std::int32_t pen = dimension.marker_pen();
    std::int32_t setting_value = 0;
    if (rounded_setting(second ? key::arrowhead_type_2 : key::arrowhead_type_1, setting_value))
        type = arrowhead_marker_type(setting_value);
    real_setting(second ? key::arrowhead_size_2 : key::arrowhead_size_1, size);
    rounded_setting(key::arrowhead_pen, pen);
    dimension.set_marker(type, std::int16_t(pen), size);
    std::int32_t line_pen = dimension.line_pen();
    if (rounded_setting(key::reference_line_pen, line_pen)) dimension.set_line_pen_index(std::int16_t(line_pen));
}

// Gives a layer index that fits 16 bits and exists in the project, or else the fallback.
std::int16_t dimension_layer_index() {
    std::int32_t index = 0;
    // The range is tested before the narrowing cast: 70000 would otherwise wrap to 4464 and could
    // name an unrelated layer.
    if (!rounded_setting(key::layer, index) || index <= 0 || index > INT16_MAX) return fallback_layer;
    // The attribute is created only to learn whether the layer exists, and is released on return.
    const std::unique_ptr<Archi_attribute> layer(
        application().project().specification().create_attribute(std::int16_t(index), attribute_type::layer));
    return layer ? std::int16_t(index) : fallback_layer;
}

}  // namespace

std::int32_t arrowhead_marker_type(std::int32_t setting_value) {
    // Values count from 1 and the table from 0: 1 gives 8, 4 gives 6 and 14 gives 13, while 0 and
    // 15 give 2.
    if (setting_value < 1 || setting_value > std::int32_t(marker_types.size())) return other_marker_type;
    return marker_types[std::size_t(setting_value - 1)];
}

// Missing keys keep what the dimension already holds, so host defaults survive only on one not
// styled before.
void apply_dimension_settings(Archi_dimension& dimension, std::int32_t chain_style) {
    apply_text_settings(dimension);
    apply_marker_settings(dimension, chain_style);
    dimension.set_layer_index(dimension_layer_index());
    dimension.set_default_point_mode(chain_point_mode);
    dimension.set_default_point_value(chain_point_value);
}
