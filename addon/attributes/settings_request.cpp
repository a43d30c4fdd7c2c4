// Answering a settings query from the store.
#include "attributes/settings_request.h"

#include <cctype>

#include "attributes/project_settings.h"
#include "services/property_tree.h"

namespace Archi_frame {

namespace {

// Only the field's letters are lowered, so "Complex" and "complexlist" both match, and text may
// follow the word.
bool begins_with_complex(const std::string& field) {
    static const std::string word = "complex";
    if (field.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(field[i])) != word[i]) return false;
    return true;
}

// The words stand in the order of the type values 0 to 6; a type outside that range gives an empty
// text.
const char* type_word(std::int32_t type) {
    static const char* const words[] = {"String", "Product", "Complex", "List", "Number", "Decimal", "Vector"};
    return type >= 0 && type <= 6 ? words[type] : "";
}

}  // namespace

Archi_settings_request::Archi_settings_request(std::string path, std::string field, std::uint32_t values_wanted)
    : path_(std::move(path)), field_(std::move(field)), values_wanted_(values_wanted) {}

void Archi_settings_request::reserve(std::uint32_t n) {
    // The arrays grow as values come: a caller's count is no reason to allocate.
    reserved_ = n;
    // Set for n = 0 too, so that room() does not raise a reservation of none to one.
    arrays_ready_ = true;
}

bool Archi_settings_request::room() {
    if (!arrays_ready_) reserve(1);
    // Numbers and texts each add one code, so the codes alone count the values kept.
    return codes_.size() < reserved_;
}

void Archi_settings_request::push_number(double value) {
    if (room()) {
        numbers_.push_back(value);
        // Taken after the push, so the first number gets code 1 and 0 is never a code.
        codes_.push_back(static_cast<std::int32_t>(numbers_.size()));
    }
    ++values_given_;
}

void Archi_settings_request::push_text(const std::string& text) {
    if (room()) {
        // Taken before the text is written, while the written size is still its start. A first
        // text gets -1; if it is "abc", it fills 5 bytes with its two zeros and the next text gets
        // -6.
        codes_.push_back(-(static_cast<std::int32_t>(texts_.written_size()) + 1));
        texts_.write_text(text).write_char('\0');
    }
    ++values_given_;
}

void Archi_settings_request::answer(const Archi_property& node, const Archi_project_settings& store) {
    const std::string& f = field_;
    if (f.empty()) {
        answer_value(node, store, true);
    } else if (f == "type") {
        push_text(type_word(node.type()));
    } else if (f == "typename") {
        push_text(node.type_name());
    } else if (f == "listname") {
        push_text(node.list_name());
    } else if (f == "unitofmeasure") {
        push_text(node.unit_of_measure());
    } else if (f == "minimum") {
        push_text(node.minimum());
    } else if (f == "maximum") {
        push_text(node.maximum());
    } else if (f == "limit2list") {
        push_number(node.limit_to_list() ? 1 : 0);
    } else if (f == "islocked") {
        push_number(node.is_locked() ? 1 : 0);
    } else if (f == "isnull") {
        push_number(node.is_null() ? 1 : 0);
    } else if (f == "list" || f == "complexlist") {
        const std::string list = node.list_name();
        // The store's own control lists come before those under GrowthPathFile. With neither, no
        // value is pushed and values_given() stays as it was.
        const Archi_property* entries = store.find_by_name_or_list("ControlLists\\" + list);
        if (!entries) entries = store.find_by_name_or_list("GrowthPathFile\\ControlLists\\" + list);
        if (entries) answer_value(*entries, store, true);
    } else {
        // A field not named above is answered with the value; "complex" arrives here and is
        // recognised again in answer_value.
        answer_value(node, store, true);
    }
}

void Archi_settings_request::answer_value(const Archi_property& node, const Archi_project_settings& store, bool top) {
    switch (node.type()) {
    case Archi_property::String:
    case Archi_property::Complex:
    case Archi_property::List: {
        std::string text = node.text_value();
        if (node.type() == Archi_property::Complex && begins_with_complex(field_)) {
            // Type name "T" with text "A" looks up "ComplexValues\T\A". Without such a node the
            // text itself is the answer.
            const std::string key = "ComplexValues\\" + node.type_name() + "\\" + text;
            if (const Archi_property* value = store.find(key)) text = value->list_name();
        }
        // Such a setting answers with a number: 1 for exactly "Yes", 0 for other texts.
        if (node.type_name() == "Yes/No")
            push_number(text == "Yes" ? 1 : 0);
        else
            push_text(text);
        break;
    }
    case Archi_property::Product: {
        // A Product answers with its node name, not its text value.
        std::string text = node.name();
        if (begins_with_complex(field_)) {
            if (const Archi_property* product = store.find("GrowthPathFile\\Products\\" + text))
                text = product->list_name();
        }
        push_text(text);
        break;
    }
    case Archi_property::Number:
    case Archi_property::Decimal: push_number(node.number()); break;
    case Archi_property::Vector: {
        // A Vector inside a list is given as its name behind a backslash and is not entered, so
        // the recursion ends one level down.
        if (!top) {
            push_text("\\" + node.name());
            break;
        }
        const Archi_property_tree* children = node.child_level();
        const std::uint32_t count = static_cast<std::uint32_t>(tree_size(children));
        // Zero becomes the child count, which values_wanted() reports from then on. With 5
        // children, a caller asking for 3 gets the first 3.
        if (values_wanted_ < 1) values_wanted_ = count;
        reserve(values_wanted_);
        for (std::uint32_t i = 0; i < count && values_given_ < values_wanted_; ++i)
            answer_value(*children->at(i), store, false);
        break;
    }
    default: break;
    }
}

}  // namespace Archi_frame
