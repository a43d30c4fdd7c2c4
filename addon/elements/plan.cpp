// The element cursor: walks over the database or the pick list through the filters
// (fixed type, host element get, host filter flags, a factory, the command's filter),
// makes wrappers through the factory map, and writes records. A placed element that is
// written anew is created first and deleted after, so a refused create loses nothing.
#include "elements/plan.h"

#include <cstring>

#include "core/host_call.h"
#include "elements/element_set.h"
#include "elements/memo.h"
#include "elements/select.h"
#include "platform/gsroot/GSMemory.hpp"

namespace Archi_frame {

namespace hd = api::rec::header;
namespace si = api::rec::selection_info;

namespace {

// Kills its handle at the end of the scope, whether handle_of made it or the host stored it
// through &h. It is built in place, since a copy would kill the same handle a second time.
struct handle_guard {
    GSHandle h = nullptr;
    ~handle_guard() {
        if (h) BMKillHandle(&h);
    }
};

// A handle holding `n` blocks of `size` bytes back to back, each copied from `at(i)`.
template <typename At>
GSHandle handle_of(std::size_t n, std::size_t size, At at) {
    // The caller owns the handle; a null result means no memory was had, and callers then give up
    // before calling the host.
    GSHandle h = BMAllocateHandle(Int64(n * size), ALLOCATE_CLEAR, 0);
    if (!h) return nullptr;
    for (std::size_t i = 0; i < n; ++i) std::memcpy(*h + i * size, at(i), size);
    return h;
}

// The header is the first hd::Size bytes of the record. The result is a copy, so it still names
// the old element after a create has changed the record.
host_header header_of(const host_record& record) {
    host_header h;
    std::memcpy(h.data(), record.data(), hd::Size);
    return h;
}

// An index of zero marks a record that does not stand for an element in the database yet.
bool placed(const host_record& r) { return r.get<std::int32_t>(hd::Index) != 0; }
bool with_memo(const host_record& r) { return r.get<std::uint8_t>(hd::HasMemo) != 0; }

// Every byte is set, so a change made with this mask covers the whole record instead of chosen
// fields.
host_record full_mask() {
    host_record mask;
    std::memset(mask.data(), api::rec::element::FullMask, mask.size);
    return mask;
}

// Gives the host's error code, and BadParameter when no handle could be allocated, so the caller
// has a single value to compare with NoError.
api::GSErrCode delete_in_host(const host_header& header) {
    handle_guard h{handle_of(1, hd::Size, [&](std::size_t) { return header.data(); })};
    if (!h.h) return api::err::BadParameter;
    return host::call<api::fn::ElementDelete>(api::ElementDelete, h.h, std::int32_t(1));
}

// A memo the cursor fetched for a write is released after it.
struct fetched_memo {
    host_memo memo;
    // Set once the fetch has succeeded; until then the destructor leaves the memo alone.
    bool held = false;
    ~fetched_memo() {
        if (held) dispose_memo(memo);
    }
};

}  // namespace

// The factory map.

std::map<std::uint32_t, element_factory>& element_factory_map() {
    // A local static is built on the first call, so factories can be registered during static
    // initialisation whatever the order in which source files are initialised.
    static std::map<std::uint32_t, element_factory> map;
    return map;
}

// A second registration for the same type replaces the first.
void register_element_factory(std::uint32_t type, element_factory factory) { element_factory_map()[type] = factory; }

// Null means the type has no factory: seek passes such elements over and make_element returns no
// wrapper.
element_factory factory_of(std::uint32_t type) {
    const auto& map = element_factory_map();
    auto it = map.find(type);
    return it == map.end() ? nullptr : it->second;
}

namespace {
element_factory_filler the_factory_filler = nullptr;
}

void set_element_factory_filler(element_factory_filler filler) { the_factory_filler = filler; }

// Zero is the end mark in both directions: the highest type is followed by 0, and
// previous_element_type takes 1 to 0 and 0 back to the highest.
std::uint32_t next_element_type(std::uint32_t type) { return type < element_type::highest ? type + 1 : 0; }

std::uint32_t previous_element_type(std::uint32_t type) { return type == 0 ? element_type::highest : type - 1; }

// Construction.

Archi_drawing::Archi_drawing(Archi_project* owner, std::uint32_t tag, bool empty) : Archi_database(owner), tag_(tag) {
    // The map is filled here, before the first walk, because seek skips each type that has no
    // factory.
    if (element_factory_map().empty() && the_factory_filler) the_factory_filler(element_factory_map());
    // An empty drawing reads nothing from the host; the other kind ends up on the first element
    // found, as set_filter calls first(). These virtual calls run this class's versions during
    // construction, even when a subclass overrides them.
    if (empty) {
        set_position(0);
    } else {
        set_filter(0, 0, nullptr, 0);
    }
}

Archi_drawing::~Archi_drawing() { use_all(); }

// The walk.

bool Archi_drawing::first() {
    // With no fixed type the walk restarts at type 1, and clearing the cached type makes count()
    // ask again instead of returning the number kept for another type.
    if (fixed_type_ == 0) {
        current_type_ = 1;
        cached_count_type_ = 0;
    }
    // seek steps before it reads, so starting at 0 makes index 1 the first candidate.
    return seek(0, 1);
}

// Without a fixed type the backward walk starts at the highest type, so that it visits
// every type the forward walk visits.
bool Archi_drawing::last() {
    if (fixed_type_ == 0) {
        current_type_ = element_type::highest;
        cached_count_type_ = 0;
    }
    // One past the end, for the same reason: with 7 elements the start is 8 and the first
    // candidate is 7.
    return seek(std::uint32_t(count() + 1), 0);
}

bool Archi_drawing::next() { return seek(std::uint32_t(current_index_), 1); }

bool Archi_drawing::previous() { return seek(std::uint32_t(current_index_), 0); }

// A refused call gives 0 elements, the same as an empty type. seek ignores the returned bool and
// relies on n being set in both cases.
bool Archi_drawing::host_count(std::uint32_t type, std::int32_t& n) const {
    n = 0;
    if (host::call<api::fn::ElementCount>(api::ElementCount, std::int32_t(type), &n) != api::err::NoError) n = 0;
    return n > 0;
}

// Steps from `start`, which is itself not tried, to the nearest element that can be read, has a
// factory and passes the filters. The cursor's record and position change when one is found; a
// failed seek leaves them as they were, so a walk that has run out still stands on its last
// element.
bool Archi_drawing::seek(std::uint32_t start, std::uint32_t forward) {
    std::uint32_t t = current_type_;
    // Signed and wider than `start`, so that stepping back below 1 gives 0 or a negative number
    // instead of wrapping round.
    std::int64_t i = start;
    std::int32_t n = count();
    // A pick list or a fixed type ends the walk at its own limits; otherwise the walk goes on into
    // the neighbouring type.
    const bool bounded = pick_list_in_use_ || fixed_type_ != 0;
    host_record record;
    for (;;) {
        if (forward) {
            ++i;
            if (i > n) {
                if (bounded) return false;
                // Suppose type 1 has 2 elements and the cursor is at 2: i becomes 3, exceeds n,
                // and the walk goes on with type 2 at index 1. If type 2 is empty, the range test
                // below rejects index 1 and the next pass moves on to type 3.
                i = 1;
                t = next_element_type(t);
                if (t != 0) host_count(t, n);
            }
        } else {
            --i;
            if (i < 1) {
                if (bounded) return false;
                t = previous_element_type(t);
                if (t != 0) host_count(t, n);
                // Backward, the new type is entered at its last index. An empty type leaves i at
                // 0, so the next pass steps below 1 again and takes the type before it.
                i = n;
                if (i < 1) {
                    if (t == 0) return false;
                    continue;
                }
            }
        }
        if (t == 0) return false;
        if (i < 1 || i > n) continue;
        // An index that cannot be read or that the host's filter refuses is passed over and does
        // not end the walk.
        if (!read_by_index(record, std::uint32_t(i), t, false, true)) continue;
        if (!factory_of(record.get<std::uint32_t>(hd::Type))) continue;
        // The command's own filter comes last because it needs a wrapper built for each candidate.
        if (!filter_test(record)) continue;
        // The record goes in before set_position, which takes the current type from it.
        current_ = record;
        set_position(std::uint32_t(i));
        return true;
    }
}

// Type 0 stands for the fixed type or, without one, the current type. The host filter and the
// command's filter are not applied here.
bool Archi_drawing::read_at(std::uint32_t index, std::uint32_t type) {
    if (type == 0) type = fixed_type_ ? fixed_type_ : current_type_;
    if (type == 0) return false;
    host_record record;
    record.set(hd::Type, type);
    record.set(hd::Index, std::int32_t(index));
    return read_record(record);
}

// On success the cursor moves to the element read; on failure the cursor stays where it was,
// though `record` may have been passed to the host.
bool Archi_drawing::read_record(host_record& record) {
    if (host::call<api::fn::ElementGet>(api::ElementGet, record.data(), std::uint32_t(0)) != api::err::NoError)
        return false;
    current_ = record;
    set_position(std::uint32_t(record.get<std::int32_t>(hd::Index)));
    // The type just read becomes the fixed type, so a following next() or previous() stays within
    // it until set_filter chooses anew.
    fixed_type_ = current_type_;
    return true;
}

// The type comes from current_, which must therefore be assigned first. The index is handed in
// separately because, in a pick list, the position is the place in the list and not the element's
// database index.
void Archi_drawing::set_position(std::uint32_t index) {
    current_type_ = current_.get<std::uint32_t>(hd::Type);
    current_index_ = std::int32_t(index);
}

bool Archi_drawing::filter_test(const host_record& record) {
    if (!screen_) return true;
    element_factory f = factory_of(record.get<std::uint32_t>(hd::Type));
    if (!f) return false;
    // The probe is a temporary wrapper without a pick, deleted on return, so a filter must not
    // keep the pointer. If the factory declines the record, accept is called with null.
    std::unique_ptr<Archi_element> probe(f(record, this, nullptr));
    return screen_->accept(probe.get());
}

// `record` is overwritten from the start, also when the result is false. `skip_checks` leaves out
// the fixed type and the host filter; the command's own filter is not consulted in either case.
bool Archi_drawing::read_by_guid(host_record& record, const API_Guid& guid, std::uint32_t type, bool skip_checks,
                                 bool) {
    record = host_record{};
    record.set(hd::Type, type);
    record.set(hd::Guid, guid);
    if (!skip_checks) {
        if (fixed_type_ != 0 && fixed_type_ != type) return false;
        if (!host::call_bool<api::fn::ElementFilter>(api::ElementFilter, &guid, filter_flags_, variation_))
            return false;
    }
    return host::call<api::fn::ElementGet>(api::ElementGet, record.data(), std::uint32_t(0)) == api::err::NoError;
}

// With the pick list, `index` is the 1-based place in the list and `type` is ignored, since a
// selection can mix types; the entry supplies the type and GUID. Otherwise type and index name the
// element in the database.
bool Archi_drawing::read_by_index(host_record& record, std::uint32_t index, std::uint32_t type, bool header_only,
                                  bool from_pick_list) {
    record = host_record{};
    if (from_pick_list && pick_list_in_use_) {
        if (index < 1 || index > pick_list_.size()) return false;
        const host_pick& entry = pick_list_[index - 1];
        record.set(hd::Type, element_type_of_neighbour(entry.get<std::uint32_t>(api::rec::pick::NeighbourId)));
        record.set(hd::Guid, entry.get<API_Guid>(api::rec::pick::Guid));
    } else {
        record.set(hd::Type, type);
        record.set(hd::Index, std::int32_t(index));
    }
    // Here the record holds just what names the element: the host has not been asked, so neither
    // its existence nor the filters are checked.
    if (header_only) return true;
    // A pick list can hold other types than the fixed one; they are dropped before the host is
    // called.
    if (fixed_type_ != 0 && fixed_type_ != record.get<std::uint32_t>(hd::Type)) return false;
    if (host::call<api::fn::ElementGet>(api::ElementGet, record.data(), std::uint32_t(0)) != api::err::NoError)
        return false;
    // The host's filter works by GUID, which for a database index is known only after the element
    // has been read.
    const API_Guid guid = record.get<API_Guid>(hd::Guid);
    return host::call_bool<api::fn::ElementFilter>(api::ElementFilter, &guid, filter_flags_, variation_);
}

// A nonzero cached_count_ also serves as the switch for the cache. The cached number is used while
// the current type is the one it was taken for; a change of type leads to a new count.
std::int32_t Archi_drawing::count() {
    if (cached_count_ != 0 && current_type_ == cached_count_type_) return cached_count_;
    std::int32_t n = 0;
    if (pick_list_in_use_) n = std::int32_t(pick_list_.size());
    else host_count(current_type_, n);
    if (cached_count_ != 0) {
        cached_count_ = n;
        cached_count_type_ = current_type_;
    }
    return n;
}

// Wrappers.

const host_pick* Archi_drawing::current_pick() const {
    // The pointer goes into the pick list's own storage, so it must not be kept across a change to
    // the list.
    if (!pick_list_in_use_ || current_index_ < 1 || std::size_t(current_index_) > pick_list_.size()) return nullptr;
    return &pick_list_[std::size_t(current_index_) - 1];
}

// The wrapper is new and belongs to the caller; null when the type has no factory or the factory
// declines.
Archi_element* Archi_drawing::make_element(const host_record& record, const host_pick* pick) {
    element_factory f = factory_of(record.get<std::uint32_t>(hd::Type));
    return f ? f(record, this, pick) : nullptr;
}

Archi_element* Archi_drawing::element_by_guid(const API_Guid& guid, std::uint32_t type) {
    if (type == 0) type = fixed_type_ ? fixed_type_ : current_type_;
    if (type == 0) return nullptr;
    host_record record;
    // The checks are skipped, so an element outside the current filters can be fetched by its
    // GUID. The cursor does not move.
    if (!read_by_guid(record, guid, type, true)) return nullptr;
    return make_element(record, current_pick());
}

Archi_element* Archi_drawing::element_at(std::uint32_t index, std::uint32_t type) {
    if (type == 0) type = fixed_type_ ? fixed_type_ : current_type_;
    if (type == 0) return nullptr;
    host_record record;
    // Header only and past the pick list: the wrapper is made from a record with just type and
    // index, and `index` counts in the database even while a pick list is in use.
    read_by_index(record, index, type, true, false);
    return make_element(record, current_pick());
}

Archi_element* Archi_drawing::current_element() {
    // Index 0 means the cursor has not been placed, so the walk is started first. Each call makes
    // a new wrapper, which the caller must delete.
    if (current_index_ == 0 && !first()) return nullptr;
    return make_element(current_, current_pick());
}

// The holder takes over the new wrapper, so the caller has nothing to delete by hand.
void Archi_drawing::owned_element_by_guid(element_holder& out, const API_Guid& guid, std::uint32_t type) {
    out.reset(element_by_guid(guid, type));
}

void Archi_drawing::owned_element_at(element_holder& out, std::uint32_t index, std::uint32_t type) {
    out.reset(element_at(index, type));
}

// Writes.

bool Archi_drawing::fetch_memo(const host_record& record, host_memo& memo, std::uint32_t mask) {
    // The memo is emptied first, and a record without one counts as success, so true does not mean
    // that the memo holds data. A memo that was fetched is the caller's to dispose of.
    memo = host_memo{};
    if (!with_memo(record)) return true;
    if (record.get<std::uint32_t>(hd::Type) == 0 || !placed(record)) return false;
    const API_Guid guid = record.get<API_Guid>(hd::Guid);
    return host::call<api::fn::ElementMemoGet>(api::ElementMemoGet, &guid, memo.data(), mask) == api::err::NoError;
}

// The memo a write passes: the given one, or for a record that has one the element's own
// (fetched, and released by the holder); false when it is needed and cannot be had.
static bool memo_for_write(Archi_drawing& d, const host_record& record, const host_memo* given, fetched_memo& fetched,
                           const host_memo*& use) {
    // After a true result, `use` is non-null whenever the record has a memo; the writers below
    // depend on this when they call use->data(). A given memo is preferred and stays the caller's.
    use = given;
    if (given || !with_memo(record)) return true;
    // An unplaced record has no element in the database from which its memo could be fetched.
    if (!placed(record)) return false;
    if (!d.fetch_memo(record, fetched.memo, api::rec::memo::MaskAll)) return false;
    fetched.held = true;
    use = &fetched.memo;
    return true;
}

// Creates the record anew with `create` (the host's answer); a placed element is deleted
// only once its successor exists, and when it cannot be deleted the successor goes again,
// so the project keeps one of them. A refused write leaves the record's header as it was.
template <typename Create>
static bool create_then_delete(host_record& record, Create create) {
    // Both values are taken before the create, which may put the new element's header into the
    // record.
    const bool replacing = placed(record);
    const host_header old = header_of(record);
    if (create() != api::err::NoError) {
        // Without this the record could name something other than the element that is still in the
        // project.
        std::memcpy(record.data(), old.data(), hd::Size);
        return false;
    }
    if (replacing && delete_in_host(old) != api::err::NoError) {
        // The record's header now names the successor, so this removes the new element; the old
        // header is restored afterwards, in that order.
        delete_in_host(header_of(record));
        std::memcpy(record.data(), old.data(), hd::Size);
        return false;
    }
    return true;
}

bool Archi_drawing::create_record(host_record& record, const host_memo* memo) {
    fetched_memo fetched;
    const host_memo* use = nullptr;
    if (!memo_for_write(*this, record, memo, fetched, use)) return false;
    // On success the record keeps the header the create left in it, so headers or GUIDs saved from
    // the old element no longer name anything.
    return create_then_delete(record, [&] {
        return host::call<api::fn::ElementCreate>(api::ElementCreate, record.data(),
                                                  with_memo(record) ? use->data() : nullptr);
    });
}

// Changes the element in place: the header comes from `record`, the new values from
// `template_record`, and the fields to change from `mask`. Without a template the record supplies
// its own values, and without a mask all fields are written.
bool Archi_drawing::change_elements(host_record& record, const host_record* template_record, const host_memo* memo,
                                    const host_record* mask) {
    fetched_memo fetched;
    const host_memo* use = nullptr;
    if (!memo_for_write(*this, record, memo, fetched, use)) return false;
    if (!template_record) template_record = &record;
    // Declared at function level because `mask` may point to it until the host call is done.
    const host_record all = mask ? host_record{} : full_mask();
    if (!mask) mask = &all;
    const host_header header = header_of(record);
    handle_guard headers{handle_of(1, hd::Size, [&](std::size_t) { return header.data(); })};
    if (!headers.h) return false;
    return host::call<api::fn::ElementsChange>(api::ElementsChange, headers.h, std::int32_t(1), template_record->data(),
                                               with_memo(record) ? use->data() : nullptr,
                                               mask->data()) == api::err::NoError;
}

// Unlike the create functions and change_elements, this fetches no memo: without a given one the
// host gets null, even when the record is flagged as having one.
bool Archi_drawing::change_record(host_record& record, const host_memo* memo) {
    const host_record mask = full_mask();
    return host::call<api::fn::ElementChange>(api::ElementChange, record.data(), mask.data(),
                                              memo ? memo->data() : nullptr, api::rec::memo::MaskAll,
                                              true) == api::err::NoError;
}

bool Archi_drawing::create_with_marker(host_record& record, const host_memo* memo, const host_record* marker,
                                       const host_memo* marker_memo, const host_record* second,
                                       const host_memo* second_memo) {
    namespace me = api::rec::marker_entry;
    fetched_memo fetched;
    const host_memo* use = nullptr;
    if (!memo_for_write(*this, record, memo, fetched, use)) return false;
    // The block is a row of me::Entries entries that starts zeroed, so whatever is not filled in
    // below reaches the host as zero.
    std::vector<unsigned char> block(me::Entries * me::Size, 0);
    unsigned char* entry = block.data();
    const host_record mask = full_mask();
    // `second` takes precedence: when both records are given, the first entry holds `second` with
    // kind 2 and `marker` is not copied. With `marker` alone the kind is 1.
    if (second) {
        std::memcpy(entry + me::Record, second->data(), second->size);
        api::set<std::uint32_t>(entry, me::Kind, 2);
    } else if (marker) {
        std::memcpy(entry + me::Record, marker->data(), marker->size);
        api::set<std::uint32_t>(entry, me::Kind, 1);
    }
    std::memcpy(entry + me::Mask, mask.data(), mask.size);
    if (marker_memo) std::memcpy(entry + me::Memo, marker_memo->data(), marker_memo->size);
    // Offsets that start with me::Size address the second entry, which also takes second_memo;
    // marker_memo belongs to the first.
    api::set<std::uint32_t>(entry + me::Size, me::Field5884, 1);
    if (second_memo) std::memcpy(entry + me::Size + me::Memo, second_memo->data(), second_memo->size);
    // The host is told of two entries when `second` is given and flagged as having a memo;
    // otherwise it is told of one.
    const std::int32_t entries = (second && second->get<std::uint8_t>(hd::HasMemo)) ? 2 : 1;

    return create_then_delete(record, [&] {
        return host::call<api::fn::ElementCreateWithMarkers>(api::ElementCreateWithMarkers, record.data(),
                                                             with_memo(record) ? use->data() : nullptr, entries,
                                                             static_cast<void*>(block.data()));
    });
}

// Reduces the record to type and index without asking the host; everything else is cleared, the
// GUID included, and the result is true in every case.
bool Archi_drawing::read_header(host_record& record) {
    const std::uint32_t type = record.get<std::uint32_t>(hd::Type);
    const std::int32_t index = record.get<std::int32_t>(hd::Index);
    record = host_record{};
    record.set(hd::Type, type);
    record.set(hd::Index, index);
    return true;
}

// The three host calls form a bracket: OPAR for the element, GPAR to read, CPAR to end. `result`
// is cleared first, so a refused OPAR leaves it empty.
bool Archi_drawing::get_parameters(const host_record& record, param_result& result) {
    namespace po = api::rec::param_owner;
    result = param_result{};
    api::Record<po::Size> owner;
    owner.set(po::ElementType, record.get<std::int32_t>(hd::Type));
    owner.set(po::DatabaseIndex, record.get<std::int32_t>(hd::Index));
    if (host::utility(api::code::OPAR, owner.data()) != api::err::NoError) return false;
    // The outcome is kept in a variable so that CPAR follows a failed read as well.
    const bool ok = host::utility(api::code::GPAR, result.data()) == api::err::NoError;
    host::utility(api::code::CPAR);
    return ok;
}

bool Archi_drawing::delete_header(const host_header& header) { return delete_headers_in_host({header}); }

// All headers go to the host in one handle, freed on return. Neither a cursor nor a pick list is
// adjusted, so a walk may still stand on an element that has been deleted.
bool delete_headers_in_host(const std::vector<host_header>& headers) {
    handle_guard h{handle_of(headers.size(), hd::Size, [&](std::size_t i) { return headers[i].data(); })};
    if (!h.h) return false;
    return host::call<api::fn::ElementDelete>(api::ElementDelete, h.h, std::int32_t(headers.size())) ==
           api::err::NoError;
}

bool Archi_drawing::delete_headers(const std::vector<host_header>& headers) { return delete_headers_in_host(headers); }

// Picks without an element are left out, so the result can be shorter than the selection and its
// positions need not match. A null selection gives an empty list.
static std::vector<API_Guid> guids_of(const Archi_select* selection) {
    std::vector<API_Guid> guids;
    if (!selection) return guids;
    for (std::int32_t i = 0; i < selection->count(); ++i)
        if (const Archi_element* e = selection->pick_at(i)->element()) guids.push_back(e->guid());
    return guids;
}

bool Archi_drawing::release_elements(const Archi_select* selection) {
    const std::vector<API_Guid> guids = guids_of(selection);
    // With no GUID to pass, the answer is false and the host is not called.
    if (guids.empty()) return false;
    return host::call<api::fn::ElementsRelease>(api::ElementsRelease, guids.data(), std::int32_t(guids.size())) ==
           api::err::NoError;
}

bool Archi_drawing::reserve_elements(const Archi_select* selection, void* argument) {
    const std::vector<API_Guid> guids = guids_of(selection);
    if (guids.empty()) return false;
    return host::call<api::fn::ElementsReserve>(api::ElementsReserve, guids.data(), std::int32_t(guids.size()),
                                                argument) == api::err::NoError;
}

// Changes the defaults, not a placed element, so the memo is passed as given and none is fetched.
bool Archi_drawing::change_defaults(const host_record& record, const host_memo* memo) {
    const host_record mask = full_mask();
    return host::call<api::fn::ElementDefaultsChange>(api::ElementDefaultsChange, record.data(),
                                                      memo ? memo->data() : nullptr, mask.data()) == api::err::NoError;
}

std::uint32_t Archi_drawing::element_sets_of(std::vector<std::unique_ptr<Archi_element_set>>& out,
                                             const Archi_element* element) {
    // Without an element the host is asked with a default-built GUID.
    const API_Guid guid = element ? element->guid() : API_Guid();
    handle_guard sets;
    if (host::call<api::fn::ElementSetList>(api::ElementSetList, &guid, &sets.h) != api::err::NoError) return 0;
    // The number of sets follows from the handle's size: 48 bytes hold three 16-byte GUIDs.
    const std::size_t n = sets.h ? std::size_t(BMGetHandleSize(sets.h)) / sizeof(API_Guid) : 0;
    for (std::size_t i = 0; i < n; ++i)
        out.push_back(std::make_unique<Archi_element_set>(api::get<API_Guid>(*sets.h, i * sizeof(API_Guid))));
    // The sets are appended, so the result includes entries that were already in `out`: one before
    // and two found gives 3. A refused call gives 0 whatever `out` holds.
    return std::uint32_t(out.size());
}

// Filters and the pick list.

bool Archi_drawing::set_filter(std::uint32_t flags, std::uint32_t type, Screen_elem* filter, std::uint32_t variation) {
    // Type 0 means every type, with the walk starting at type 1. Filters are replaced even when
    // the result is false, and the drawing takes ownership of `filter` while the previous one is
    // deleted.
    fixed_type_ = type;
    current_type_ = type != 0 ? type : 1;
    filter_flags_ = flags;
    variation_ = variation;
    screen_.reset(filter);
    // A fixed type with nothing to walk ends here, before the cursor is moved. Otherwise the
    // result says whether some element passed, and the cursor then stands on it.
    if (fixed_type_ != 0 && count() < 1) return false;
    return first();
}

std::int32_t Archi_drawing::enable_count_cache() {
    // The 1 is a placeholder that switches the cache on; paired with type 0 it does not match a
    // walk's current type, so the count() below asks for the real number.
    cached_count_ = 1;
    cached_count_type_ = 0;
    return count();
}

void Archi_drawing::disable_count_cache() { cached_count_ = 0; }

bool host_selection_picks(std::int32_t flag, std::vector<host_pick>& out) {
    api::Record<si::Size> info;
    handle_guard picks;
    const api::GSErrCode err = host::call<api::fn::SelectionGet>(api::SelectionGet, info.data(), &picks.h, flag);
    // The host can return a second handle inside the selection info. It is guarded before the
    // error test, so both handles are freed on the early return too.
    handle_guard marquee{info.get<GSHandle>(si::Handle)};
    // SelectionRecordsLimited counts as success: the records that did arrive are used. Kind 0
    // means that nothing is selected.
    if ((err != api::err::NoError && err != api::err::SelectionRecordsLimited) || info.get<std::uint32_t>(si::Kind) == 0)
        return false;
    const std::size_t n = picks.h ? std::size_t(BMGetHandleSize(picks.h)) / api::rec::pick::Size : 0;
    out.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        std::memcpy(out[i].data(), *picks.h + i * api::rec::pick::Size, api::rec::pick::Size);
    return true;
}

bool Archi_drawing::use_selection() {
    // A list already in use is kept and not read again, so later changes to the host's selection
    // show up only after use_all().
    if (pick_list_in_use_) return true;
    pick_list_.clear();
    if (!host_selection_picks(0, pick_list_)) return false;
    // An empty list is not put in use, so walks then still cover the database although the result
    // is true.
    pick_list_in_use_ = !pick_list_.empty();
    return true;
}

void Archi_drawing::use_all() {
    if (!pick_list_in_use_) return;
    pick_list_.clear();
    pick_list_in_use_ = false;
}

bool Archi_drawing::set_selection(Archi_select* selection) {
    // A selection made on another drawing is refused before anything is cleared.
    if (!selection || selection->drawing() != this) return false;
    if (pick_list_in_use_) {
        clear_selection_list();
        use_all();
    } else {
        deselect_all();
    }
    for (std::int32_t i = selection->count() - 1; i >= 0; --i) {
        const Archi_element* e = selection->pick_at(i)->element();
        if (!e) continue;
        host_pick pick;
        e->pick_record(pick);
        pick_list_.push_back(pick);
    }
    return selection->select_all();
}

void Archi_drawing::clear_selection_list() {
    // The emptied list stays in use, so a walk finds nothing; use_all() is what returns the cursor
    // to the whole database.
    if (pick_list_in_use_) pick_list_.clear();
}

// The appended element puts the list in use, also when nothing was selected in the host:
// otherwise the next load of the host selection would drop it again.
bool Archi_drawing::add_to_selection_list(const Archi_element& element) {
    // The host's selection is loaded first, so the element is added to it instead of replacing it.
    if (!pick_list_in_use_) use_selection();
    host_pick pick;
    element.pick_record(pick);
    pick_list_.push_back(pick);
    pick_list_in_use_ = true;
    return true;
}

bool Archi_drawing::accepts(const Archi_element&) { return true; }

// Asking for the number has a side effect: a non-empty host selection is loaded as the pick list,
// and from then on walks are limited to it.
std::int32_t Archi_drawing::selection_count() {
    if (!pick_list_in_use_) use_selection();
    if (!pick_list_in_use_) return 0;
    return std::int32_t(pick_list_.size());
}

// Walks whatever the current filters and pick list allow, and leaves the cursor on the last
// element visited. True means that at least one element was found, not that the selection took it.
bool Archi_drawing::collect(Archi_select* selection) {
    if (!selection || !first()) return false;
    do {
        Archi_element* e = current_element();
        // A wrapper the selection does not take still belongs to this function and is deleted
        // here.
        if (e && !selection->add_element(e, false)) delete e;
    } while (next());
    return true;
}

void Archi_drawing::deselect_all() {
    // This clears the selection in the host; a pick list in use keeps its entries.
    host::call<api::fn::SelectionSet>(api::SelectionSet, GSHandle(nullptr), std::int32_t(0), false);
}

bool Archi_drawing::read_guid(const API_Guid& guid, std::uint32_t type) {
    if (type == 0) type = fixed_type_ ? fixed_type_ : current_type_;
    if (type == 0) return false;
    host_record record;
    record.set(hd::Type, type);
    record.set(hd::Guid, guid);
    // Goes through read_record, so unlike element_by_guid this moves the cursor and fixes the walk
    // to the element's type.
    return read_record(record);
}

double Archi_drawing::drawing_scale() {
    double scale = 0.0;
    // A scale of 0.0 tells the caller that the host could not answer.
    if (host::database(api::code::GSCL, &scale) != api::err::NoError) return 0.0;
    return scale;
}

bool Archi_drawing::set_drawing_scale(double scale) {
    return host::database(api::code::CDRS, &scale) == api::err::NoError;
}

}  // namespace Archi_frame
