// One run of "Reference Frames" on the current story: the frames that have no marker yet
// get panel identifiers in delivery order from the truck drop-off point, a marker each at
// their middle, and every frame of the story learns the identifiers of the frames at its
// ends. The task (framing/schedules/reference_panels) reads the settings and opens the
// undo step and the progress window around it.
#pragma once
#include <cstdint>
#include <string>

namespace Archi_frame {
class Archi_progress;
}

namespace KVRFraming {

struct referencing_settings {
    std::int16_t story = 0;     // the story's index
    bool farthest_first = false;
    bool circular = false;
    std::string story_prefix;   // put in front of every identifier of the story
};

// The settings of a run on the story from the project settings.
referencing_settings read_referencing_settings(std::int16_t story);

// The steps a complete run advances the progress window by.
constexpr std::uint32_t referencing_steps = 11;

void reference_frames_run(const referencing_settings& settings, Archi_frame::Archi_progress& progress);

}  // namespace KVRFraming
