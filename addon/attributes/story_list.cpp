// Stories read from the host in one call, their lookups by position, index and name, and
// the story commands ('CSTO'), after which the list reads its stories again.
#include "attributes/story_list.h"

#include <algorithm>
#include <cstring>

#include "api/core_records.h"
#include "api/record.h"
#include "core/host_call.h"
#include "core/localised_strings.h"
#include "platform/gsroot/GSMemory.hpp"

namespace Archi_frame {

namespace {

// What the lookups answer when they find nothing; callers copy what they keep.
const Archi_story& empty_story() {
    static const Archi_story empty;
    return empty;
}

}  // namespace

// Story.

Archi_story::Archi_story(std::int16_t index, double level, std::string name)
    : valid_(true), index_(index), level_(level), name_(std::move(name)) {}

Archi_story::Archi_story(std::int16_t index, double level, std::string name, Archi_story_list* owner)
    : valid_(true), index_(index), level_(level), name_(std::move(name)), owner_(owner) {}

Archi_story::Archi_story(const Archi_story& other, bool without_owner) : Archi_story(other) {
    if (without_owner) owner_ = nullptr;
}

bool Archi_story::command_0() { return send(0, nullptr, nullptr); }

bool Archi_story::command_1() { return !is_empty() && send(1, nullptr, nullptr); }

bool Archi_story::command_2(const Archi_story& templ) { return !is_empty() && send(2, &templ, nullptr); }

bool Archi_story::command_3(const Archi_story& templ) { return !is_empty() && send(3, &templ, nullptr); }

bool Archi_story::set_level(double level) {
    if (is_empty() || index_ < 0) return false;
    return send(api::rec::story_command::SetLevel, nullptr, &level);
}

bool Archi_story::send(std::uint32_t action, const Archi_story* templ, const double* level) {
    namespace sc = api::rec::story_command;
    api::Record<sc::Size> command;
    command.set<std::uint32_t>(sc::Action, action);
    command.set<std::int16_t>(sc::Index, index_);
    if (templ) {
        command.set<double>(sc::Level, templ->level_);
        const std::size_t n = std::min(templ->name_.size(), sc::NameBytes - 1);
        std::memcpy(api::at(command.data(), sc::Name), templ->name_.data(), n);
    }
    if (level) command.set<double>(sc::Level, *level);
    if (host::environment(api::code::CSTO, command.data()) != api::err::NoError) return false;
    // This story's own fields are written before the owner reloads: the reload replaces
    // the list's stories, and this one may be among them.
    if (level) level_ = *level;
    if (Archi_story_list* owner = owner_) owner->reload();
    return true;
}

// Story list.

Archi_story_list::Archi_story_list() { reload(); }

bool Archi_story_list::reload() {
    namespace info = api::rec::story_info;
    namespace st = api::rec::story;
    // The new stories are built apart and then take the old ones' place.
    std::vector<Archi_story> stories;
    api::Record<info::Size> record;
    if (host::environment(api::code::GSTO, record.data()) != api::err::NoError) {
        stories_ = std::move(stories);
        return false;
    }
    GSHandle handle = record.get<GSHandle>(info::Stories);
    const std::int16_t first = record.get<std::int16_t>(info::First);
    const std::int16_t last = record.get<std::int16_t>(info::Last);
    const std::int16_t current = record.get<std::int16_t>(info::Current);
    const std::int64_t wanted = last >= first ? std::int64_t(last) - first + 1 : 0;
    // Never read beyond what the host's handle holds.
    const std::int64_t held = handle ? BMGetHandleSize(handle) / std::int64_t(st::Size) : 0;
    const std::int64_t n = std::min(wanted, held);
    stories.reserve(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) {
        const char* r = *handle + i * std::int64_t(st::Size);
        const auto index = api::get<std::int16_t>(r, st::Index);
        if (index == current) current_position_ = static_cast<std::int32_t>(stories.size());
        stories.emplace_back(index, api::get<double>(r, st::Level), std::string(r + st::Name, strnlen(r + st::Name, st::NameBytes)),
                             this);
    }
    if (handle) BMKillHandle(&handle);
    stories_ = std::move(stories);
    return true;
}

const Archi_story& Archi_story_list::at(std::int32_t position) const {
    if (position < 0 || position >= count()) return empty_story();
    return stories_[static_cast<std::size_t>(position)];
}

const Archi_story& Archi_story_list::find_by_index(std::int32_t index) const {
    for (const Archi_story& s : stories_)
        if (s.index() == index) return s;
    return empty_story();
}

const Archi_story& Archi_story_list::find_by_name(const std::string& name) const {
    const std::string wanted = make_upper(name);
    for (const Archi_story& s : stories_)
        if (make_upper(s.name()) == wanted) return s;
    return empty_story();
}

}  // namespace Archi_frame
