// A window's width is its sashes side by side within its frame, its height a sash's within
// the frame; a door's width is its leaf within the frame, its height the leaf, the head of
// the frame and the threshold. Changing "A" or "B" sizes the sash or leaf to match, so the
// sizes always agree with the parts they are made of.
#include "host/parts/standard_scripts.h"

#include <algorithm>

#include "host/model/library.h"
#include "host/model/text.h"

namespace host {

namespace {

// The value of a single numeric parameter, or nullptr when the part has none.
double* number(std::vector<Parameter>& values, const std::string& name) {
    for (Parameter& p : values)
        if (!p.is_array() && !p.numbers.empty() && text::equal_ignoring_ascii_case(p.name, name)) return &p.numbers.front();
    return nullptr;
}

void casement_window(ScriptRun& run) {
    double* a = number(run.values, "A");
    double* b = number(run.values, "B");
    double* count = number(run.values, "sash_count");
    double* sash_w = number(run.values, "sash_width");
    double* sash_h = number(run.values, "sash_height");
    double* frame = number(run.values, "frame_width");
    if (!a || !b || !count || !sash_w || !sash_h || !frame) return;
    *count = std::max(1.0, *count);
    if (run.event == ScriptEvent::ParameterChanged && text::equal_ignoring_ascii_case(run.changed, "A"))
        *sash_w = std::max(0.0, (*a - 2 * *frame) / *count);
    if (run.event == ScriptEvent::ParameterChanged && text::equal_ignoring_ascii_case(run.changed, "B")) *sash_h = std::max(0.0, *b - 2 * *frame);
    *a = *count * *sash_w + 2 * *frame;
    *b = *sash_h + 2 * *frame;
}

void panel_door(ScriptRun& run) {
    double* a = number(run.values, "A");
    double* b = number(run.values, "B");
    double* leaf_w = number(run.values, "leaf_width");
    double* leaf_h = number(run.values, "leaf_height");
    double* frame = number(run.values, "frame_width");
    double* threshold = number(run.values, "threshold");
    if (!a || !b || !leaf_w || !leaf_h || !frame || !threshold) return;
    if (run.event == ScriptEvent::ParameterChanged && text::equal_ignoring_ascii_case(run.changed, "A")) *leaf_w = std::max(0.0, *a - 2 * *frame);
    if (run.event == ScriptEvent::ParameterChanged && text::equal_ignoring_ascii_case(run.changed, "B"))
        *leaf_h = std::max(0.0, *b - *frame - *threshold);
    *a = *leaf_w + 2 * *frame;
    *b = *leaf_h + *frame + *threshold;
}

}  // namespace

std::map<std::u16string, PartScript> standard_part_scripts() {
    return {{u"Tarnwick Casement Window", &casement_window}, {u"Tarnwick Panel Door", &panel_door}};
}

}  // namespace host
