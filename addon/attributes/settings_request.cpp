#include "attributes/settings_request.h"

#include "attributes/property_tree.h"

namespace Archi_frame {

Archi_settings_request::Archi_settings_request(std::string path, std::string field, std::uint32_t request_code)
    : path_(std::move(path)), field_(std::move(field)), code_(request_code) {}

void Archi_settings_request::push_number(double value) {
    values_.push_back(value);
    codes_.push_back(static_cast<std::int32_t>(values_.size()));
}

void Archi_settings_request::push_text(const std::string& text) {
    codes_.push_back(-(static_cast<std::int32_t>(text_.size()) + 1));
    text_.insert(text_.end(), text.begin(), text.end());
    text_.push_back('\0');
    text_.push_back('\0');
}

void Archi_settings_request::answer(const Archi_property& node) {
    if (field_ == "type") {
        static const char* const names[] = {"String", "Product", "Complex", "List", "Number", "Decimal", "Vector"};
        const std::int32_t t = node.type();
        push_text(t >= 0 && t <= 6 ? names[t] : "");
        return;
    }
    answer_value(node, true);
}

void Archi_settings_request::answer_value(const Archi_property& node, bool top) {
    std::string text;
    double number = 0;
    Archi_property_tree* children = nullptr;
    if (node.type() == Archi_property::Product) {
        push_text(node.name());
    } else if (node.get_text(text)) {
        push_text(text);
    } else if (node.get_real(number)) {
        push_number(number);
    } else if (node.get_children(children)) {
        if (!top) {
            push_text("\\" + node.name());
            return;
        }
        for (std::size_t i = 0; i < tree_size(children); ++i) answer_value(*children->at(i), false);
    }
}

}  // namespace Archi_frame
