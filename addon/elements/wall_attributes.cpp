// Composite skins, attribute walks and story levels for the walls, through the host.
#include "elements/wall_attributes.h"

#include "api/host_records.h"
#include "api/host_table.h"
#include "api/record.h"
#include "attributes/story_list.h"
#include "core/application.h"
#include "core/host_call.h"
#include "core/project.h"
#include "elements/element.h"
#include "platform/gsroot/GSMemory.hpp"

namespace Archi_frame {

namespace {

// The attribute memo (200 bytes): a composite's skins at +88, 24 bytes each, with the
// flags at +6 (0x2: a core skin) and the thickness at +16.
constexpr std::size_t attribute_memo_size = 200;
constexpr std::size_t memo_skins = 88;
constexpr std::size_t skin_size = 24;
constexpr std::size_t skin_flags = 6;
constexpr std::size_t skin_thickness = 16;
constexpr std::int16_t skin_core = 0x2;

}  // namespace

// Adds up skin thicknesses in the order the memo holds them. Plain skins count towards before_core
// until the first core skin turns up; plain skins after that go into neither sum. Skins of 0.02,
// 0.01, 0.10 (core) and 0.03 give before_core 0.03 and core 0.10. With no core skin at all,
// before_core is the whole thickness and core stays 0, so a result can be present and still have
// no core.
std::optional<Archi_core_figures> composite_core_figures(std::int16_t composite_index) {
    api::Record<attribute_memo_size> memo;
    if (host::call<api::fn::AttributeMemoGet>(api::AttributeMemoGet, std::int32_t(attribute_type::composite),
                                              composite_index, memo.data()) != api::err::NoError)
        return std::nullopt;
    GSHandle skins = memo.get<GSHandle>(memo_skins);
    if (!skins || !*skins) return std::nullopt;
    // The number of skins follows from the handle's size, 24 bytes each; the division drops an
    // incomplete entry at the end, so the loop stays inside the block.
    std::size_t count = std::size_t(BMGetHandleSize(skins)) / skin_size;
    Archi_core_figures f;
    bool in_core = false;
    for (std::size_t i = 0; i < count; ++i) {
        const char* skin = *skins + i * skin_size;
        bool core = (api::get<std::int16_t>(skin, skin_flags) & skin_core) != 0;
        double t = api::get<double>(skin, skin_thickness);
        if (core) {
            in_core = true;
            f.core += t;
        } else if (!in_core) {
            f.before_core += t;
        }
    }
    // The skins handle belongs to this function once the host has filled the memo, so it is
    // released after the last read through it.
    BMKillHandle(&skins);
    return f;
}

// Tries the indexes from 1 up to the host's count and keeps those the host can return. An index
// that fails is skipped without ending the walk: with a count of 5, no attribute at 2 and 3
// wanted, the result is 1, 3, 4. The result may be shorter than wanted, and is empty when the
// count itself fails.
std::vector<std::int16_t> first_attributes(std::uint32_t type, std::size_t wanted) {
    std::vector<std::int16_t> found;
    std::int32_t count = 0;
    if (host::call<api::fn::AttributeCount>(api::AttributeCount, std::int32_t(type), &count) != api::err::NoError)
        return found;
    for (std::int32_t i = 1; i <= count && found.size() < wanted; ++i) {
        api::Record<api::rec::Attribute> rec;
        rec.set<std::uint32_t>(api::rec::attribute_header::Type, type);
        rec.set<std::int16_t>(api::rec::attribute_header::Index, std::int16_t(i));
        if (host::call<api::fn::AttributeGet>(api::AttributeGet, rec.data()) == api::err::NoError)
            found.push_back(std::int16_t(i));
    }
    return found;
}

// Compares the story's own index field, not its position in the list, so the two need not agree. A
// story can itself lie at level 0, so a caller can't tell that case from a missing story by the
// result.
double story_level(std::int16_t story_index) {
    const Archi_story_list& stories = application().project(0).stories();
    for (std::size_t i = 0; i < stories.count(); ++i)
        if (stories.at(i).index == story_index) return stories.at(i).level;
    return 0.0;
}

}  // namespace Archi_frame
