// Processor fault codes turned into Archi_exceptions that name the running task, and the
// per-thread installation of that translator.
#include "core/fault_translator.h"

#include <string>

#include "core/application.h"
#include "core/exceptions.h"

namespace Archi_frame {

namespace {

struct fault_entry {
    std::uint32_t code;
    const char* phrase;
};

// Each phrase ends in "in the " with its trailing space, because se_translator appends the task
// name and " tool." directly. The codes are distinct, so the order of the rows does not matter.
constexpr fault_entry fault_table[] = {
    {0xC0000005u, "An access violation error has occurred in the "},
    {0x80000001u, "A guard page error has occurred in the "},
    {0x80000002u, "A data type misalignment error has occurred in the "},
    {0xC0000008u, "An invalid handle error has occurred in the "},
    {0xC000001Du, "An illegal instruction error has occurred in the "},
    {0xC0000025u, "A noncontinuable error has occurred in the "},
    {0xC0000026u, "A disposition error has occurred in the "},
    {0xC000008Cu, "An array bounds error has occurred in the "},
    {0xC000008Du, "A float denormal operand error has occurred in the "},
    {0xC000008Eu, "A float divide by zero error has occurred in the "},
    {0xC000008Fu, "A float inexact result error has occurred in the "},
    {0xC0000090u, "A float invalid operation error has occurred in the "},
    {0xC0000091u, "A float overflow error has occurred in the "},
    {0xC0000092u, "A float stach check error has occurred in the "},
    {0xC0000093u, "A float underflow error has occurred in the "},
    {0xC0000094u, "An integer divide by zero error has occurred in the "},
    {0xC0000095u, "An integer overflow error has occurred in the "},
    {0xC00000FDu, "A stack overflow error has occurred in the "},
};

// Each thread starts with null here and sees only its own value, so installing a translator on one
// thread leaves the others as they were.
thread_local se_translator_function installed_translator = nullptr;

}  // namespace

const char* fault_phrase(std::uint32_t code) {
    for (const fault_entry& entry : fault_table)
        if (entry.code == code) return entry.phrase;
    return nullptr;
}

void se_translator(std::uint32_t code, void* /*exception_pointers*/) {
    const std::string message = "An unexpected fault has occurred in the current tool.";
    const char* phrase = fault_phrase(code);
    // Returning without a throw leaves an unknown code untranslated, and the running task is then
    // not asked for its name.
    if (!phrase) return;
    // With code 0xC0000094 and a task named "Wall" the details become "An integer divide by zero
    // error has occurred in the Wall tool." and the stored code is -1073741676.
    const std::string details = std::string(phrase) + application().current_task_name() + " tool.";
    throw Archi_exception(message, details, static_cast<std::int32_t>(code));
}

// The caller must keep the returned value and put it back, null included. Nested
// se_translator_scope objects do so in reverse order, which brings back the outermost state.
se_translator_function set_se_translator(se_translator_function translator) {
    se_translator_function previous = installed_translator;
    installed_translator = translator;
    return previous;
}

se_translator_function current_se_translator() { return installed_translator; }

}  // namespace Archi_frame
