// The host's user-control library UC, headless. A dialog item that the host runs as one of
// its own user controls (an attribute pop-up) can be given data and a callback through
// the function table `ucFt`; the control then asks the callback for the size of the list
// it shows and for the list itself, in a callback record.
//
// Here the controls are kept in memory by (dialog id, item). What the real control does
// when it opens (a size request, then a fill request into a buffer of that size) is done
// by UC::Populate, so that the host's user and the tests can open a pop-up.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gsroot/GSTypes.hpp"

namespace UC {

// The callback record UC passes to a control's callback.
namespace callback_record {
constexpr std::size_t Size = 64;
constexpr std::size_t Request = 6;      // u8 request kind
constexpr std::size_t Data = 32;        // pointer: the data attached to the control
constexpr std::size_t BufferSize = 40;  // u32: the buffer's size; a size request answers here
constexpr std::size_t Buffer = 48;      // pointer: the buffer to fill
}  // namespace callback_record

// Request kinds: 1 and 3 ask for the size, 2 and 4 for the list.
constexpr UInt8 SizeRequest = 1;
constexpr UInt8 FillRequest = 2;
constexpr UInt8 SizeRequestAgain = 3;
constexpr UInt8 FillRequestAgain = 4;

using Callback = GSErrCode (*)(void* record);

// The entries of ucFt that the add-on uses, by number.
constexpr int SetCallbackEntry = 0;   // (dialog id, item, callback); null removes it
constexpr int AttachDataEntry = 10;   // (dialog id, item, data): refused while data is attached
constexpr int DetachDataEntry = 11;   // (dialog id, item) -> the attached data, which is taken off
using SetCallbackFn = GSErrCode (*)(short dialogId, short item, Callback callback);
using AttachDataFn = GSErrCode (*)(short dialogId, short item, void* data);
using DetachDataFn = void* (*)(short dialogId, short item);

// What the stand-in knows of one control.
struct Control {
    short dialogId = 0;
    short item = 0;
    Callback callback = nullptr;
    void* data = nullptr;
};

// Sends one request to the control's callback with a buffer of `bufferSize` bytes (may be
// null for a size request). Answers the callback's result, and the size field of the
// record afterwards in *sizeOut when given. ErrParam when the control has no callback.
GSROOT_EXPORT GSErrCode SendRequest(short dialogId, short item, UInt8 kind, void* buffer, UInt32 bufferSize,
                                    UInt32* sizeOut = nullptr);

// Opens the control as the host does: a size request, then a fill request into a buffer
// of the size answered. The buffer is left in `buffer`.
GSROOT_EXPORT GSErrCode Populate(short dialogId, short item, std::vector<unsigned char>& buffer);

// The control of an item, or null when UC knows none.
GSROOT_EXPORT const Control* FindControl(short dialogId, short item);
GSROOT_EXPORT std::size_t ControlCount();
// Forgets every control (the data attached is the add-on's and is not freed).
GSROOT_EXPORT void Reset();

}  // namespace UC

// The function table: 16 entries, of which the numbers above are served.
struct UCFunctionTable {
    void (*entry[16])();
};
extern "C" GSROOT_EXPORT UCFunctionTable ucFt;
