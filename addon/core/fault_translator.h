// Processor faults (access violations, divisions by zero, stack overflows ...) reach the
// user as Archi_exceptions that name the task that was running. se_translator turns a
// fault code into that exception. Every host callback installs it for its thread while
// it runs and puts the previous translator back when it returns, so that faults in the
// host's own code are never turned into add-on exceptions.
//
// The per-thread hook stands in for the language runtime's translator hook of the host's
// platform: it records which translator is installed; faults are not raised from signals.
#pragma once
#include <cstdint>

namespace Archi_frame {

using se_translator_function = void (*)(std::uint32_t code, void* exception_pointers);

// Throws Archi_exception("An unexpected fault has occurred in the current tool.", details,
// code) for the eighteen fault codes it knows; returns for any other code.
void se_translator(std::uint32_t code, void* exception_pointers);

// The phrase that starts the details of a known fault code; null for an unknown code.
const char* fault_phrase(std::uint32_t code);

// The calling thread's translator hook: installs `translator` and answers the previous one.
se_translator_function set_se_translator(se_translator_function translator);
se_translator_function current_se_translator();

// Installs se_translator for the life of the scope and restores the previous translator.
class se_translator_scope {
public:
    se_translator_scope() : previous_(set_se_translator(&se_translator)) {}
    ~se_translator_scope() { set_se_translator(previous_); }
    se_translator_scope(const se_translator_scope&) = delete;
    se_translator_scope& operator=(const se_translator_scope&) = delete;

private:
    se_translator_function previous_;
};

}  // namespace Archi_frame
