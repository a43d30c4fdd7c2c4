/*
 * Keeps a table of dialog controls in memory and plays the host's part in talking to their
 * callbacks. Callers register a callback and attach data through ucFt, whose entries point at the
 * file-local functions here. SendRequest then packs the attached data and a buffer into a raw
 * record and calls the callback, and Populate does so twice, first for the size and then for the
 * content. A control exists while it has a callback or data.
 */
#include "platform/uc/UC.hpp"

#include <cstring>
#include <map>
#include <utility>

namespace UC {

namespace {

// Map nodes do not move, so a pointer to a control stays good until that control is erased or
// Reset runs.
std::map<std::pair<short, short>, Control>& controls() {
    static std::map<std::pair<short, short>, Control> c;
    return c;
}

Control* find(short dialogId, short item) {
    auto it = controls().find({dialogId, item});
    return it == controls().end() ? nullptr : &it->second;
}

// This creates the control when it is missing, unlike find, so callers that may leave it empty
// follow with drop_if_empty.
Control& control(short dialogId, short item) {
    Control& c = controls()[{dialogId, item}];
    c.dialogId = dialogId;
    c.item = item;
    return c;
}

// A control with neither callback nor data is forgotten.
void drop_if_empty(short dialogId, short item) {
    Control* c = find(dialogId, item);
    if (c && !c->callback && !c->data) controls().erase({dialogId, item});
}

GSErrCode set_callback(short dialogId, short item, Callback callback) {
    if (dialogId == 0 || item <= 0) return ErrParam;
    control(dialogId, item).callback = callback;
    drop_if_empty(dialogId, item);
    return NoError;
}

GSErrCode attach_data(short dialogId, short item, void* data) {
    if (dialogId == 0 || item <= 0 || !data) return ErrParam;
    Control& c = control(dialogId, item);
    // A control created just above has null data and passes, so this refusal leaves no empty
    // control behind.
    if (c.data) return ErrParam;  // the earlier data is its owner's to take back first
    c.data = data;
    return NoError;
}

void* detach_data(short dialogId, short item) {
    Control* c = find(dialogId, item);
    if (!c) return nullptr;
    // The data is taken out before drop_if_empty, which may erase the control that c points to.
    void* data = std::exchange(c->data, nullptr);
    drop_if_empty(dialogId, item);
    return data;
}

template <typename T>
void put(unsigned char* record, std::size_t offset, const T& value) {
    // Copying bytes avoids writing typed objects through a char buffer.
    std::memcpy(record + offset, &value, sizeof value);
}

}  // namespace

GSErrCode SendRequest(short dialogId, short item, UInt8 kind, void* buffer, UInt32 bufferSize, UInt32* sizeOut) {
    const Control* c = find(dialogId, item);
    if (!c || !c->callback) return ErrParam;
    alignas(8) unsigned char record[callback_record::Size] = {};
    put(record, callback_record::Request, kind);
    put(record, callback_record::Data, c->data);
    put(record, callback_record::BufferSize, bufferSize);
    put(record, callback_record::Buffer, buffer);
    const GSErrCode err = c->callback(record);
    // The callback answers in the record's size field, so that is read back; if the callback
    // leaves it alone, bufferSize returns. It is copied even when err is a failure.
    if (sizeOut) std::memcpy(sizeOut, record + callback_record::BufferSize, sizeof *sizeOut);
    return err;
}

GSErrCode Populate(short dialogId, short item, std::vector<unsigned char>& buffer) {
    buffer.clear();
    UInt32 size = 0;
    GSErrCode err = SendRequest(dialogId, item, SizeRequest, nullptr, 0, &size);
    if (err != NoError) return err;
    // If the callback answers 24, the fill request gets 24 zeroed bytes and the size 24. A failed
    // size request leaves the buffer empty.
    buffer.assign(size, 0);
    return SendRequest(dialogId, item, FillRequest, buffer.data(), size);
}

const Control* FindControl(short dialogId, short item) { return find(dialogId, item); }

std::size_t ControlCount() { return controls().size(); }

void Reset() { controls().clear(); }

}  // namespace UC

namespace {
UCFunctionTable make_table() {
    UCFunctionTable t{};
    // The table holds one generic function type, so a caller must cast an entry back to its real
    // signature, such as SetCallbackFn, before calling it. Entries not set here stay null.
    t.entry[UC::SetCallbackEntry] = reinterpret_cast<void (*)()>(&UC::set_callback);
    t.entry[UC::AttachDataEntry] = reinterpret_cast<void (*)()>(&UC::attach_data);
    t.entry[UC::DetachDataEntry] = reinterpret_cast<void (*)()>(&UC::detach_data);
    return t;
}
}  // namespace

UCFunctionTable ucFt = make_table();
