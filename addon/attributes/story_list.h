// The project's stories as the host reports them ('GSTO'), and the current one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Archi_frame {

struct Archi_story {
    std::int16_t index = 0;
    double level = 0;
    std::string name;
};

class Archi_story_list {
public:
    // Reads the stories from the host; empty when the host refuses.
    Archi_story_list();

    std::size_t count() const { return stories_.size(); }
    const Archi_story& at(std::size_t position) const { return stories_.at(position); }
    // Position of the host's current story; -1 when it was not among the stories read.
    std::int32_t current() const { return current_; }

private:
    std::vector<Archi_story> stories_;
    std::int32_t current_ = -1;
};

}  // namespace Archi_frame
