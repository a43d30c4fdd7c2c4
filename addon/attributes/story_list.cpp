#include "attributes/story_list.h"

#include <algorithm>
#include <cstring>

#include "api/core_records.h"
#include "api/record.h"
#include "core/host_call.h"
#include "platform/gsroot/GSMemory.hpp"

namespace Archi_frame {

Archi_story_list::Archi_story_list() {
    namespace info = api::rec::story_info;
    namespace st = api::rec::story;
    api::Record<info::Size> record;
    if (host::environment(api::code::GSTO, record.data()) != api::err::NoError) return;
    GSHandle stories = record.get<GSHandle>(info::Stories);
    const std::int16_t first = record.get<std::int16_t>(info::First);
    const std::int16_t last = record.get<std::int16_t>(info::Last);
    const std::int16_t current = record.get<std::int16_t>(info::Current);
    const std::int64_t wanted = last >= first ? std::int64_t(last) - first + 1 : 0;
    // Never read beyond what the host's handle holds.
    const std::int64_t held = stories ? BMGetHandleSize(stories) / std::int64_t(st::Size) : 0;
    const std::int64_t n = std::min(wanted, held);
    for (std::int64_t i = 0; i < n; ++i) {
        const char* r = *stories + i * std::int64_t(st::Size);
        Archi_story story;
        story.index = api::get<std::int16_t>(r, st::Index);
        story.level = api::get<double>(r, st::Level);
        story.name.assign(r + st::Name, strnlen(r + st::Name, st::NameBytes));
        if (story.index == current) current_ = static_cast<std::int32_t>(stories_.size());
        stories_.push_back(std::move(story));
    }
    BMKillHandle(&stories);
}

}  // namespace Archi_frame
